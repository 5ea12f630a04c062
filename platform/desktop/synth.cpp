#include "platform/desktop/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <set>
#include <string_view>

namespace keyhole::desktop {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kLongestMs = 60000;

enum class Wave { Sine, Square, Triangle, Saw };

struct Note {
    std::vector<double> hertz;  // empty: a rest
    double beats = 1;
};

struct Params {
    std::string recipe;
    Wave wave = Wave::Sine;
    std::vector<double> pitch;
    double length = 150;
    std::optional<double> decay;
    double volume = 0.7;
    std::optional<double> noise;
    int repeat = 1;
    std::optional<double> tempo;
    std::vector<Note> notes;
};

// A small, fixed noise source, so that a recipe always gives the same sound.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1;
    }
    double between(double low, double high) { return low + (next() + 1) / 2 * (high - low); }

private:
    std::uint32_t state_ = 0x9e3779b9u;
};

bool parseNumber(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

std::optional<double> noteHertz(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    int octave = 0;
    auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    if (ec != std::errc{} || end != name.data() + name.size() || octave < 0 || octave > 9) {
        return std::nullopt;
    }
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool parseNotes(std::string_view text, std::vector<Note>& out, std::string& problem) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', i), text.size());
        std::string_view token = text.substr(i, end - i);
        i = end;
        Note note;
        if (const auto star = token.find('*'); star != std::string_view::npos) {
            if (!parseNumber(token.substr(star + 1), note.beats) || note.beats <= 0) {
                problem = "bad note length in '" + std::string(token) + "'";
                return false;
            }
            token = token.substr(0, star);
        }
        if (token != "-") {
            while (!token.empty()) {
                const std::size_t plus = std::min(token.find('+'), token.size());
                const auto hertz = noteHertz(token.substr(0, plus));
                if (!hertz) {
                    problem = "bad note '" + std::string(token.substr(0, plus)) + "'";
                    return false;
                }
                note.hertz.push_back(*hertz);
                token = plus < token.size() ? token.substr(plus + 1) : std::string_view{};
            }
        }
        out.push_back(std::move(note));
    }
    if (out.empty()) problem = "no notes";
    return !out.empty();
}

std::optional<Params> parse(const std::map<std::string, std::string>& recipe, std::string& problem) {
    static const std::set<std::string, std::less<>> kRecipes = {
        "tone", "chime", "click", "noise", "knock", "bubbles", "melody"};
    Params p;
    auto number = [&](const std::string& key, const std::string& value, double low, double high,
                      double& out) {
        if (!parseNumber(value, out) || out < low || out > high) {
            problem = "'" + key + "' has a bad value '" + value + "'";
            return false;
        }
        return true;
    };
    for (const auto& [key, value] : recipe) {
        double n = 0;
        if (key == "recipe") {
            if (!kRecipes.count(value)) {
                problem = "unknown recipe '" + value + "'";
                return std::nullopt;
            }
            p.recipe = value;
        } else if (key == "wave") {
            if (value == "sine") {
                p.wave = Wave::Sine;
            } else if (value == "square") {
                p.wave = Wave::Square;
            } else if (value == "triangle") {
                p.wave = Wave::Triangle;
            } else if (value == "saw") {
                p.wave = Wave::Saw;
            } else {
                problem = "unknown wave '" + value + "'";
                return std::nullopt;
            }
        } else if (key == "pitch") {
            std::string_view rest = value;
            while (true) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                if (!number(key, std::string(rest.substr(0, comma)), 20, 20000, n)) return std::nullopt;
                p.pitch.push_back(n);
                if (comma == rest.size()) break;
                rest.remove_prefix(comma + 1);
            }
        } else if (key == "length") {
            if (!number(key, value, 1, kLongestMs, p.length)) return std::nullopt;
        } else if (key == "decay") {
            if (!number(key, value, 1, kLongestMs, n)) return std::nullopt;
            p.decay = n;
        } else if (key == "volume") {
            if (!number(key, value, 0.01, 1, p.volume)) return std::nullopt;
        } else if (key == "noise") {
            if (!number(key, value, 0, 1, n)) return std::nullopt;
            p.noise = n;
        } else if (key == "repeat") {
            if (!number(key, value, 1, 64, n) || n != std::floor(n)) {
                problem = "'repeat' has a bad value '" + value + "'";
                return std::nullopt;
            }
            p.repeat = static_cast<int>(n);
        } else if (key == "tempo") {
            if (!number(key, value, 10, 5000, n)) return std::nullopt;
            p.tempo = n;
        } else if (key == "notes") {
            if (!parseNotes(value, p.notes, problem)) return std::nullopt;
        } else {
            problem = "unknown attribute '" + key + "'";
            return std::nullopt;
        }
    }
    if (p.recipe.empty()) {
        problem = "no recipe";
        return std::nullopt;
    }
    if (!p.notes.empty() && p.recipe != "chime" && p.recipe != "melody") {
        problem = "notes are for a chime or a melody";
        return std::nullopt;
    }
    if (p.recipe == "melody" && p.notes.empty()) {
        problem = "a melody needs notes";
        return std::nullopt;
    }
    return p;
}

double oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5 ? 0.8 : -0.8;
        case Wave::Triangle: return 4 * std::fabs(phase - 0.5) - 1;
        case Wave::Saw: return 2 * phase - 1;
    }
    return 0;
}

// The pitch at a point 0..1 through the sound: glides through the listed values.
double pitchAt(const std::vector<double>& pitch, double fallback, double t) {
    if (pitch.empty()) return fallback;
    if (pitch.size() == 1) return pitch[0];
    const double at = std::clamp(t, 0.0, 1.0) * static_cast<double>(pitch.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(at), pitch.size() - 2);
    return pitch[i] * std::pow(pitch[i + 1] / pitch[i], at - static_cast<double>(i));
}

class Synth {
public:
    Synth(const Params& p, int rate) : p_(p), rate_(rate) {}

    std::vector<float> render() {
        if (p_.recipe == "melody") return repeated(melody(), msOf(melodyLength()));
        if (!p_.notes.empty()) return repeated(struckNotes(), msOf(notesLength()));
        return repeated(strike(p_.pitch, samples(p_.length)), p_.tempo.value_or(p_.length));
    }

private:
    std::size_t samples(double ms) const {
        return static_cast<std::size_t>(std::max(1.0, ms * rate_ / 1000));
    }
    double msOf(std::size_t count) const { return count * 1000.0 / rate_; }
    double beatMs() const { return p_.tempo.value_or(160); }
    double decayMs(double fallback) const { return p_.decay.value_or(fallback); }

    // Rises over a few ms, falls away exponentially and fades out at the very end, so
    // that no sound starts or stops with a click.
    double envelope(std::size_t i, std::size_t n, double attackMs, double decay) const {
        const double t = msOf(i);
        const double rise = std::min(1.0, t / std::max(attackMs, 0.1));
        const double tail = std::min(1.0, msOf(n - i) / 8);
        return rise * std::exp(-t / decay) * tail;
    }

    std::vector<float> strike(const std::vector<double>& pitch, std::size_t n) {
        std::vector<float> out(n);
        const std::string& r = p_.recipe;
        const double lengthMs = msOf(n);
        double phase = 0, low = 0, band = 0, previous = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            const double ms = msOf(i);
            double s = 0;
            if (r == "tone") {
                const double mix = p_.noise.value_or(0);
                phase = std::fmod(phase + pitchAt(pitch, 440, t) / rate_, 1.0);
                s = (1 - mix) * oscillator(p_.wave, phase) + mix * noise_.next();
                s *= envelope(i, n, 3, decayMs(lengthMs / 3));
            } else if (r == "chime") {
                s = bell(pitchAt(pitch, 880, t), ms) * std::min(1.0, msOf(n - i) / 8);
            } else if (r == "click") {
                const double white = noise_.next();
                const double edge = white - previous;  // keeps only the bright part
                previous = white;
                const double decay = decayMs(4);
                s = (0.7 * edge + 0.6 * std::sin(kTwoPi * pitchAt(pitch, 2500, t) * ms / 1000)) *
                    envelope(i, n, 0.3, decay);
            } else if (r == "noise") {
                // A state-variable band-pass following the pitch.
                const double cutoff = std::min(pitchAt(pitch, 800, t), rate_ * 0.2);
                const double f = 2 * std::sin(std::numbers::pi * cutoff / rate_);
                const double high = noise_.next() - low - 0.9 * band;
                band += f * high;
                low += f * band;
                s = (band + 0.25 * low) * envelope(i, n, std::min(25.0, lengthMs / 5),
                                                   decayMs(lengthMs));
            } else if (r == "knock") {
                const double base = pitchAt(pitch, 110, t);
                phase = std::fmod(phase + base * (1 + 1.2 * std::exp(-ms / 10)) / rate_, 1.0);
                s = std::sin(kTwoPi * phase) * envelope(i, n, 0.5, decayMs(45)) +
                    p_.noise.value_or(0.25) * noise_.next() * std::exp(-ms / 6);
            } else if (r == "bubbles") {
                s = p_.noise.value_or(0) * 0.3 * noise_.next() * envelope(i, n, 20, decayMs(lengthMs));
            }
            out[i] = static_cast<float>(s);
        }
        if (r == "bubbles") addBubbles(out, pitch);
        return out;
    }

    double bell(double hertz, double ms) const {
        static constexpr double kRatio[] = {1, 2.01, 3.9, 5.4};
        static constexpr double kLevel[] = {1, 0.55, 0.3, 0.15};
        static constexpr double kLife[] = {1, 0.6, 0.35, 0.2};
        const double decay = decayMs(300);
        double s = 0;
        for (int k = 0; k < 4; ++k) {
            s += kLevel[k] * std::sin(kTwoPi * hertz * kRatio[k] * ms / 1000) *
                 std::exp(-ms / (decay * kLife[k]));
        }
        return s * std::min(1.0, ms / 1.5);
    }

    void addBubbles(std::vector<float>& out, const std::vector<double>& pitch) {
        const double gap = p_.tempo.value_or(55);
        for (double start = 0; start < msOf(out.size()); start += gap * noise_.between(0.6, 1.4)) {
            const double life = noise_.between(25, 45);
            const double hertz = pitchAt(pitch, 600, start / msOf(out.size())) * noise_.between(0.7, 1.5);
            const double level = noise_.between(0.5, 1);
            const std::size_t first = samples(start), count = samples(life);
            double phase = 0;
            for (std::size_t j = 0; j < count && first + j < out.size(); ++j) {
                const double t = static_cast<double>(j) / count;
                phase += hertz * (1 + 0.8 * t) / rate_;
                out[first + j] += static_cast<float>(level * std::sin(kTwoPi * phase) *
                                                     std::sin(std::numbers::pi * t));
            }
        }
    }

    std::size_t notesLength() const {
        double beats = 0;
        for (const Note& note : p_.notes) beats += note.beats;
        const double last = p_.recipe == "chime" ? decayMs(300) * 3 : 0;
        return samples(beats * beatMs() + last);
    }
    std::size_t melodyLength() const { return notesLength(); }

    // A chime with notes: each note struck in turn, ringing on under the next.
    std::vector<float> struckNotes() {
        std::vector<float> out(notesLength());
        double at = 0;
        for (const Note& note : p_.notes) {
            const std::size_t first = samples(at);
            for (double hertz : note.hertz) {
                for (std::size_t j = 0; first + j < out.size(); ++j) {
                    out[first + j] += static_cast<float>(bell(hertz, msOf(j)) * std::min(1.0, msOf(out.size() - first - j) / 8));
                }
            }
            at += note.beats * beatMs();
        }
        return out;
    }

    std::vector<float> melody() {
        std::vector<float> out(melodyLength());
        double at = 0;
        for (const Note& note : p_.notes) {
            const std::size_t first = samples(at), count = samples(note.beats * beatMs());
            const double level = note.hertz.empty() ? 0 : 1 / std::sqrt(static_cast<double>(note.hertz.size()));
            for (double hertz : note.hertz) {
                double phase = 0;
                for (std::size_t j = 0; j < count && first + j < out.size(); ++j) {
                    phase = std::fmod(phase + hertz / rate_, 1.0);
                    out[first + j] += static_cast<float>(
                        level * oscillator(p_.wave, phase) *
                        envelope(j, count, 6, decayMs(beatMs() * 1.2)));
                }
            }
            at += note.beats * beatMs();
        }
        return out;
    }

    std::vector<float> repeated(std::vector<float> once, double everyMs) const {
        if (p_.repeat <= 1) return once;
        const std::size_t step = samples(everyMs);
        std::vector<float> out(step * static_cast<std::size_t>(p_.repeat - 1) + once.size());
        for (int k = 0; k < p_.repeat; ++k) {
            for (std::size_t j = 0; j < once.size(); ++j) out[step * static_cast<std::size_t>(k) + j] += once[j];
        }
        return out;
    }

    const Params& p_;
    int rate_;
    Noise noise_;
};

}  // namespace

SynthResult synthesize(const std::map<std::string, std::string>& recipe, int sampleRate) {
    SynthResult result;
    const auto params = parse(recipe, result.problem);
    if (!params) return result;
    result.samples = Synth(*params, sampleRate).render();
    if (result.samples.size() > static_cast<std::size_t>(kLongestMs / 1000 * sampleRate)) {
        result.samples.clear();
        result.problem = "longer than a minute";
        return result;
    }
    float peak = 0;
    for (float s : result.samples) peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        const auto gain = static_cast<float>(params->volume / peak);
        for (float& s : result.samples) s *= gain;
    }
    return result;
}

}  // namespace keyhole::desktop
