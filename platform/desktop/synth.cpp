/*
 * Turns a sound recipe, a map of attribute names to text values, into a list of float samples.
 * parse() checks the text and fills a Params, Synth renders that into raw samples of any height,
 * and synthesize() scales the result so that its loudest sample equals the volume asked for.
 * Inside Synth, melodies and chimes with notes are laid out beat by beat, while the other sounds
 * are one strike of a given length; both then go through repeated(). Glide, Sine, Decay and Noise
 * are small generators that move on by one sample at each next(), so each must be called exactly
 * once per sample.
 */
#include "platform/desktop/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <set>
#include <string_view>

#include "runtime/number_text.h"

namespace keyhole::desktop {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Bounds a single length or decay, the notes of a recipe taken together, and the finished sound
// with its repeats.
constexpr double kLongestMs = 60000;
constexpr double kBeatMs = 160;  // when no tempo is given

enum class Wave { Sine, Square, Triangle, Saw };

// The pitches of one note sound together, as a chord.
struct Note {
    std::vector<double> hertz;  // empty: a rest
    double beats = 1;
};

// The optional fields stay unset when the recipe leaves them out, because their default depends on
// the sound: noise, for example, is 0 for a tone but 0.25 for a knock.
struct Params {
    std::string recipe;
    Wave wave = Wave::Sine;
    // In hertz, each from 20 to 20000 once parsed. Glide divides one by another, so a zero must
    // not get in.
    std::vector<double> pitch;
    double length = 150;
    std::optional<double> decay;
    double volume = 0.7;
    std::optional<double> noise;
    int repeat = 1;
    // In milliseconds, not beats per minute: the length of a beat where there are notes, otherwise
    // the spacing of repeats, and for bubbles also the average gap between them.
    std::optional<double> tempo;
    std::vector<Note> notes;
};

// A small, fixed noise source, so that a recipe always gives the same sound.
class Noise {
public:
    // An xorshift generator, which needs exactly 32 bits and a state other than zero, as zero
    // would stay zero for good. The result lies between -1 and 1.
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

// `out` is overwritten even by a number that is not finite, so it may be used only when this
// returns true.
bool parseNumber(std::string_view text, double& out) {
    const auto number = readNumber(text);
    if (number) out = *number;
    return number && std::isfinite(*number);
}

// Reads a letter, an optional # or b, and an octave from 0 to 9. A4 gives 12 * 5 + 9 = 69 and so
// 440 Hz; C4 gives 60, about 261.6 Hz.
std::optional<double> noteHertz(std::string_view name) {
    // Semitones above C, as octaves are counted from C, not from A.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        // May reach -1, which correctly lands in the octave below: Cb4 becomes 59, the same as B3.
        --semitone, ++i;
    }
    int octave = 0;
    auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    // The octave must use up the rest of the name, so a name with nothing after its sharp, or with
    // stray characters after the digit, is refused.
    if (ec != std::errc{} || end != name.data() + name.size() || octave < 0 || octave > 9) {
        return std::nullopt;
    }
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Notes are separated by spaces. "C4+E4*2 -" gives a chord of two pitches lasting 2 beats, then a
// rest of 1 beat. On failure `out` may already hold the notes before the bad one.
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
        // The length is cut off before the pitches are split, so it applies to the whole chord.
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
    // Text of nothing but spaces is refused too, so in a parsed Params an empty note list means
    // that no notes were given.
    if (out.empty()) problem = "no notes";
    return !out.empty();
}

// Stops at the first problem and describes it; `problem` is left untouched on success, which
// recipeProblem() relies on.
std::optional<Params> parse(const std::map<std::string, std::string>& recipe,
                            std::string& problem) {
    static const std::set<std::string, std::less<>> kRecipes = {
        "tone", "chime", "click", "noise", "knock", "bubbles", "melody"};
    Params p;
    // Both limits are allowed values. `out` may be changed on failure, which does no harm because
    // the callers then give up the whole recipe.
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
                if (!number(key, std::string(rest.substr(0, comma)), 20, 20000, n))
                    return std::nullopt;
                p.pitch.push_back(n);
                // Tested after the piece was read, so the last value is kept, and a trailing comma
                // still sends its empty piece through the number check.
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
    // Rules that join several attributes wait until here: the map is walked in key order, so
    // "notes" is met before "recipe" is known.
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
    // Refused before anything is made of it: a note may last any number of beats.
    double beats = 0;
    // With the default beat, 375 beats are exactly a minute and 400 beats (64000 ms) are refused.
    // Repeats and the ringing tail of a chime are not counted here; synthesize() measures those on
    // the finished samples.
    for (const Note& note : p.notes) beats += note.beats;
    if (beats * p.tempo.value_or(kBeatMs) > kLongestMs) {
        problem = "longer than a minute";
        return std::nullopt;
    }
    return p;
}

// `phase` is in turns, from 0 up to but not including 1. Callers must wrap it, since the square,
// triangle and saw shapes do not repeat by themselves.
double oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5 ? 0.8 : -0.8;
        case Wave::Triangle:
            return 4 * std::fabs(phase - 0.5) - 1;
        case Wave::Saw:
            return 2 * phase - 1;
    }
    return 0;
}

// The pitch through a sound, gliding through the listed values in equal parts of its
// length: a constant ratio from one sample to the next within each part.
class Glide {
public:
    Glide(const std::vector<double>& pitch, double fallback, std::size_t samples)
        : pitch_(pitch.empty() ? std::vector<double>{fallback} : pitch), samples_(samples) {
        start(0);
    }
    // Returns the pitch before moving on, so the first call gives the first listed value. Each new
    // part starts again from its listed value, which drops the rounding gathered in the part
    // before.
    double next() {
        const double now = hertz_;
        hertz_ *= step_;
        if (++at_ >= end_ && part_ + 2 < pitch_.size()) start(part_ + 1);
        return now;
    }

private:
    void start(std::size_t part) {
        part_ = part;
        hertz_ = pitch_[part];
        if (pitch_.size() < 2) {
            step_ = 1;
            end_ = samples_;
            return;
        }
        const std::size_t parts = pitch_.size() - 1;
        // Worked out from the whole length each time, so the parts cannot drift: 100 samples in 3
        // parts end at 33, 66 and 100.
        end_ = samples_ * (part + 1) / parts;
        const double length = std::max<double>(1, static_cast<double>(end_ - at_));
        // Going from 880 to 440 over 100 samples multiplies by 0.5 to the power 0.01, about 0.993,
        // at each step.
        step_ = std::pow(pitch_[part + 1] / pitch_[part], 1 / length);
    }

    std::vector<double> pitch_;
    std::size_t samples_, at_ = 0, end_ = 0, part_ = 0;
    double hertz_ = 0, step_ = 1;
};

// A sine at a fixed pitch as a turning phasor: two multiplications a sample.
class Sine {
public:
    Sine(double hertz, int rate)
        : stepCos_(std::cos(kTwoPi * hertz / rate)), stepSin_(std::sin(kTwoPi * hertz / rate)) {}
    double next() {
        const double now = sin_;
        // Held aside because the next line still needs the old cosine.
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = cos_ * stepSin_ + sin_ * stepCos_;
        cos_ = c;
        if ((++count_ & 1023) == 0) {  // keeps rounding from changing its size
            const double size = std::hypot(cos_, sin_);
            cos_ /= size, sin_ /= size;
        }
        return now;
    }

private:
    double stepCos_, stepSin_, cos_ = 1, sin_ = 0;
    unsigned count_ = 0;
};

// Falls to 1/e over `ms`: one multiplication a sample.
class Decay {
public:
    // At 1000 samples a second and 4 ms the factor is exp(-0.25), so four steps reach 1/e. The
    // first value returned is 1.
    Decay(double ms, int rate) : step_(std::exp(-1000.0 / (std::max(ms, 0.01) * rate))) {}
    double next() {
        const double now = level_;
        level_ *= step_;
        return now;
    }

private:
    double step_, level_ = 1;
};

// Keeps a reference to the Params, which must outlive it. The noise source is shared by all steps
// of a sound, so changing the number or order of draws changes everything that follows.
class Synth {
public:
    Synth(const Params& p, int rate) : p_(p), rate_(rate) {}

    std::vector<float> render() {
        if (p_.recipe == "melody") return repeated(melody(), msOf(notesLength()));
        if (!p_.notes.empty()) return repeated(struckNotes(), msOf(notesLength()));
        // A tempo shorter than the length makes the repeats overlap; without one they follow end
        // to end.
        return repeated(strike(samples(p_.length)), p_.tempo.value_or(p_.length));
    }

private:
    // Rounds down but never below one, so buffers are never empty; a start at 0 ms therefore falls
    // on index 1.
    std::size_t samples(double ms) const {
        return static_cast<std::size_t>(std::max(1.0, ms * rate_ / 1000));
    }
    double msOf(std::size_t count) const { return static_cast<double>(count) * 1000.0 / rate_; }
    double beatMs() const { return p_.tempo.value_or(kBeatMs); }
    double decayMs(double fallback) const { return p_.decay.value_or(fallback); }

    // Rises over a few ms and fades out over the last few, so that no sound starts or
    // stops with a click.
    double edges(std::size_t i, std::size_t n, double attackMs) const {
        // With an attack of 3 ms, the sample at 1.5 ms is at half level. `i` must not pass `n`, as
        // the subtraction below is unsigned.
        const double rise = std::min(1.0, msOf(i) / std::max(attackMs, 0.1));
        return rise * std::min(1.0, msOf(n - i) / 8);
    }

    std::vector<float> strike(std::size_t n) {
        std::vector<float> out(n);
        const std::string& r = p_.recipe;
        const double lengthMs = msOf(n);
        if (r == "bubbles") {
            Decay decay(decayMs(lengthMs), rate_);
            const double hiss = p_.noise.value_or(0) * 0.3;
            for (std::size_t i = 0; i < n; ++i) {
                // Assigns, so the hiss has to be laid down before addBubbles() adds to it. The
                // noise is drawn even when the hiss is 0, which keeps the bubbles the same.
                out[i] = static_cast<float>(hiss * noise_.next() * decay.next() * edges(i, n, 20));
            }
            addBubbles(out);
            return out;
        }
        if (r == "chime") {
            Glide glide(p_.pitch, 880, n);
            // Only the first listed pitch counts, since the partials of a bell are held at fixed
            // pitches.
            ring(out, 0, glide.next());
            return out;
        }
        const double fallback = r == "click" ? 2500 : r == "noise" ? 800 : r == "knock" ? 110 : 440;
        Glide glide(p_.pitch, fallback, n);
        if (r == "tone") {
            const double mix = p_.noise.value_or(0);
            Decay decay(decayMs(lengthMs / 3), rate_);
            double phase = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // Adding up the phase, rather than computing it from time and pitch, keeps the
                // wave unbroken while the pitch glides.
                phase = std::fmod(phase + glide.next() / rate_, 1.0);
                const double s = (1 - mix) * oscillator(p_.wave, phase) + mix * noise_.next();
                out[i] = static_cast<float>(s * decay.next() * edges(i, n, 3));
            }
        } else if (r == "click") {
            Decay decay(decayMs(4), rate_);
            double previous = 0, phase = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double white = noise_.next();
                const double bright = white - previous;  // keeps only the bright part
                previous = white;
                phase = std::fmod(phase + glide.next() / rate_, 1.0);
                out[i] = static_cast<float>((0.7 * bright + 0.6 * std::sin(kTwoPi * phase)) *
                                            decay.next() * edges(i, n, 0.3));
            }
        } else if (r == "noise") {
            // A state-variable band-pass whose centre follows the pitch.
            Decay decay(decayMs(lengthMs), rate_);
            double low = 0, band = 0, f = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // The filter feeds back into itself and would grow without limit if its
                // coefficient became too large; this cap holds it below about 1.18.
                const double cutoff = std::min(glide.next(), rate_ * 0.2);
                // The sine is costly, so it is renewed every 16 samples, while the glide above
                // still moves at every sample to stay in time.
                if (i % 16 == 0) f = 2 * std::sin(std::numbers::pi * cutoff / rate_);
                const double high = noise_.next() - low - 0.9 * band;
                band += f * high;
                low += f * band;
                out[i] = static_cast<float>((band + 0.25 * low) * decay.next() *
                                            edges(i, n, std::min(25.0, lengthMs / 5)));
            }
        } else if (r == "knock") {
            // A thump: the pitch falls from above onto its own, with a little noise.
            Decay body(decayMs(45), rate_), drop(10, rate_), crack(6, rate_);
            const double mix = p_.noise.value_or(0.25);
            double phase = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // Starts at 2.2 times the pitch, 242 Hz for the default 110, and is down to about
                // 1.44 times after 10 ms.
                phase = std::fmod(phase + glide.next() * (1 + 1.2 * drop.next()) / rate_, 1.0);
                out[i] =
                    static_cast<float>(std::sin(kTwoPi * phase) * body.next() * edges(i, n, 0.5) +
                                       mix * noise_.next() * crack.next());
            }
        }
        return out;
    }

    // A struck bell from `first` on, ringing to the end of `out`.
    void ring(std::vector<float>& out, std::size_t first, double hertz) const {
        // The upper partials are not whole multiples, which gives the metallic sound; they are
        // also weaker and die sooner, the last in a fifth of the decay.
        static constexpr double kRatio[] = {1, 2.01, 3.9, 5.4};
        static constexpr double kLevel[] = {1, 0.55, 0.3, 0.15};
        static constexpr double kLife[] = {1, 0.6, 0.35, 0.2};
        const double decay = decayMs(300);
        const std::size_t n = out.size() - first;
        for (int k = 0; k < 4; ++k) {
            // A partial at or above half the sample rate would fold back to a wrong, lower pitch.
            // At 44100 a bell of 5000 Hz keeps 19500 and drops 27000.
            if (hertz * kRatio[k] >= rate_ / 2.0) continue;
            Sine partial(hertz * kRatio[k], rate_);
            Decay fade(decay * kLife[k], rate_);
            for (std::size_t j = 0; j < n; ++j) {
                const double strike = std::min(1.0, msOf(j) / 1.5) * std::min(1.0, msOf(n - j) / 8);
                out[first + j] +=
                    static_cast<float>(kLevel[k] * partial.next() * fade.next() * strike);
            }
        }
    }

    void addBubbles(std::vector<float>& out) {
        const double gap = p_.tempo.value_or(55);
        const double total = msOf(out.size());
        Glide glide(p_.pitch, 600, out.size());
        double pitchNow = glide.next();
        // Counts the glide values already taken, the one just above included.
        std::size_t walked = 1;
        for (double start = 0; start < total;) {
            // Brings the glide up to the moment this bubble starts, so that bubbles follow the
            // listed pitches over the whole sound.
            for (; walked < samples(start) && walked < out.size(); ++walked)
                pitchNow = glide.next();
            const double life = noise_.between(25, 45);
            const double hertz = pitchNow * noise_.between(0.7, 1.5);
            const double level = noise_.between(0.5, 1);
            const std::size_t first = samples(start), count = samples(life);
            double phase = 0;
            for (std::size_t j = 0; j < count && first + j < out.size(); ++j) {
                const double t = static_cast<double>(j) / static_cast<double>(count);
                // Each bubble rises to nearly 1.8 times its first pitch, while the half sine below
                // swells it from silence and back.
                phase += hertz * (1 + 0.8 * t) / rate_;
                out[first + j] += static_cast<float>(level * std::sin(kTwoPi * phase) *
                                                     std::sin(std::numbers::pi * t));
            }
            // With the default gap the next bubble starts 33 to 77 ms later. The tempo is at least
            // 10, so the start always advances and the loop ends.
            start += gap * noise_.between(0.6, 1.4);
        }
    }

    std::size_t notesLength() const {
        double beats = 0;
        for (const Note& note : p_.notes) beats += note.beats;
        // Leaves room for the last bell to ring: after three decay times its lowest partial is
        // down to about 5 percent.
        const double tail = p_.recipe == "chime" ? decayMs(300) * 3 : 0;
        return samples(beats * beatMs() + tail);
    }

    // A chime with notes: each note struck in turn, ringing on under the next.
    std::vector<float> struckNotes() {
        std::vector<float> out(notesLength());
        double at = 0;
        for (const Note& note : p_.notes) {
            // The clamp keeps the start within the buffer, as ring() requires.
            for (double hertz : note.hertz) ring(out, std::min(samples(at), out.size()), hertz);
            at += note.beats * beatMs();
        }
        return out;
    }

    std::vector<float> melody() {
        std::vector<float> out(notesLength());
        double at = 0;
        for (const Note& note : p_.notes) {
            const std::size_t first = samples(at), count = samples(note.beats * beatMs());
            // Dividing by the square root keeps a chord about as loud as a single note: two
            // pitches get 0.71 each. A rest is set apart to avoid dividing by zero.
            const double level =
                note.hertz.empty() ? 0 : 1 / std::sqrt(static_cast<double>(note.hertz.size()));
            for (double hertz : note.hertz) {
                Decay decay(decayMs(beatMs() * 1.2), rate_);
                double phase = 0;
                for (std::size_t j = 0; j < count && first + j < out.size(); ++j) {
                    phase += hertz / rate_;
                    if (phase >= 1) phase -= 1;
                    // The edges are those of the note, not of the tune, so each note fades out
                    // before the next begins.
                    out[first + j] += static_cast<float>(level * oscillator(p_.wave, phase) *
                                                         decay.next() * edges(j, count, 6));
                }
            }
            at += note.beats * beatMs();
        }
        return out;
    }

    // Adds copies of one rendering, so the noise in them is identical too. A sound of 150 samples,
    // repeated 3 times every 100, fills 350 samples and overlaps by 50.
    std::vector<float> repeated(std::vector<float> once, double everyMs) const {
        if (p_.repeat <= 1) return once;
        const std::size_t step = samples(everyMs);
        std::vector<float> out(step * static_cast<std::size_t>(p_.repeat - 1) + once.size());
        for (int k = 0; k < p_.repeat; ++k) {
            for (std::size_t j = 0; j < once.size(); ++j) {
                out[step * static_cast<std::size_t>(k) + j] += once[j];
            }
        }
        return out;
    }

    const Params& p_;
    int rate_;
    Noise noise_;
};

}  // namespace

// Empty when parse() accepts the recipe. Nothing is rendered, so the length with repeats is not
// judged here.
std::string recipeProblem(const std::map<std::string, std::string>& recipe) {
    std::string problem;
    parse(recipe, problem);
    return problem;
}

// On failure the samples are empty and `problem` says why.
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
    // Overlapping sounds may add up to well over 1, so levels inside Synth matter only relative to
    // each other. A peak of 2.5 at volume 0.7 gives a gain of 0.28.
    for (float s : result.samples) peak = std::max(peak, std::fabs(s));
    // A melody of rests alone is silent and has no peak to divide by.
    if (peak > 0) {
        const auto gain = static_cast<float>(params->volume / peak);
        for (float& s : result.samples) s *= gain;
    }
    return result;
}

}  // namespace keyhole::desktop
