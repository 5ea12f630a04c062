#include "platform/desktop/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

#include "support/fixture.h"

namespace keyhole {
namespace {

using desktop::synthesize;

constexpr int kRate = 44100;

// What a player tells two sounds apart by: how long they last, their pitch, their
// colour (energy in half-octave bands) and how their loudness moves.
struct Profile {
    double seconds = 0;
    double pitch = 0;                  // Hz of the strongest partial
    std::array<double, 16> bands{};    // share of the energy from 80 Hz up, half an octave each
    std::array<double, 8> envelope{};  // loudness through eight parts, the loudest 1
};

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step =
            std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

Profile profile(const std::vector<float>& s) {
    constexpr std::size_t kWindow = 4096;
    Profile p;
    p.seconds = static_cast<double>(s.size()) / kRate;
    std::vector<double> spectrum(kWindow / 2);
    for (std::size_t start = 0; start < s.size(); start += kWindow) {
        std::vector<std::complex<double>> frame(kWindow);
        for (std::size_t i = 0; i < kWindow && start + i < s.size(); ++i) frame[i] = s[start + i];
        fft(frame);
        for (std::size_t k = 0; k < spectrum.size(); ++k) spectrum[k] += std::norm(frame[k]);
    }
    const auto peak = std::max_element(spectrum.begin() + 1, spectrum.end());
    p.pitch = static_cast<double>(peak - spectrum.begin()) * kRate / kWindow;
    double total = 0;
    for (std::size_t k = 1; k < spectrum.size(); ++k) {
        const double hz = static_cast<double>(k) * kRate / kWindow;
        const int band =
            std::clamp(static_cast<int>(2 * std::log2(std::max(hz, 80.0) / 80)), 0, 15);
        p.bands[static_cast<std::size_t>(band)] += spectrum[k];
        total += spectrum[k];
    }
    for (double& b : p.bands) b /= total;
    double loudest = 0;
    for (std::size_t part = 0; part < p.envelope.size(); ++part) {
        const std::size_t from = s.size() * part / 8, to = s.size() * (part + 1) / 8;
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
        p.envelope[part] =
            std::sqrt(sum / static_cast<double>(std::max<std::size_t>(to - from, 1)));
        loudest = std::max(loudest, p.envelope[part]);
    }
    for (double& e : p.envelope) e /= loudest;
    return p;
}

bool alike(const Profile& a, const Profile& b) {
    auto ratio = [](double x, double y) { return std::max(x, y) / std::min(x, y); };
    double colour = 0, shape = 0;
    for (std::size_t i = 0; i < a.bands.size(); ++i) colour += std::fabs(a.bands[i] - b.bands[i]);
    for (std::size_t i = 0; i < a.envelope.size(); ++i)
        shape += std::fabs(a.envelope[i] - b.envelope[i]);
    return ratio(a.seconds, b.seconds) < 1.2 && ratio(a.pitch, b.pitch) < 1.06 && colour < 0.5 &&
           shape / 8 < 0.15;
}

TEST(SynthTest, EveryShippedSoundHasARecipeThatMakesADistinctSound) {
    const auto& sounds = test::shippedContent()->sounds;
    ASSERT_EQ(sounds.size(), 55u);
    std::vector<Profile> profiles;
    for (const SoundDecl& sound : sounds) {
        const auto made = synthesize(sound.recipe, kRate);
        ASSERT_EQ(made.problem, "") << sound.name << " at " << sound.recipePlace.describe();
        const Profile p = profile(made.samples);
        EXPECT_GT(p.seconds, 0.015) << sound.name;
        EXPECT_LT(p.seconds, sound.name == "Music" ? 60 : 3) << sound.name;
        const float peak =
            std::accumulate(made.samples.begin(), made.samples.end(), 0.0f,
                            [](float m, float s) { return std::max(m, std::fabs(s)); });
        EXPECT_TRUE(std::all_of(made.samples.begin(), made.samples.end(), [](float s) {
            return std::isfinite(s);
        })) << sound.name;
        EXPECT_GT(peak, 0.1f) << sound.name << " is silent";
        EXPECT_LE(peak, 1.0f) << sound.name << " clips";
        for (std::size_t other = 0; other < profiles.size(); ++other) {
            EXPECT_FALSE(alike(p, profiles[other]))
                << sound.name << " sounds like " << sounds[other].name;
        }
        profiles.push_back(p);
    }
    // The music is a loop to listen to, not a jingle.
    EXPECT_GT(profiles.front().seconds, 5);
}

TEST(SynthTest, RecipesAreRenderedTheSameEachTime) {
    const std::map<std::string, std::string> recipe = {{"recipe", "noise"}, {"pitch", "400,900"}};
    EXPECT_EQ(synthesize(recipe, kRate).samples, synthesize(recipe, kRate).samples);
}

TEST(SynthTest, LengthRepeatAndNotesSetHowLongASoundLasts) {
    struct Case {
        std::map<std::string, std::string> recipe;
        double seconds;
    };
    const Case cases[] = {
        {{{"recipe", "tone"}, {"length", "200"}}, 0.2},
        {{{"recipe", "knock"}, {"length", "100"}, {"repeat", "3"}, {"tempo", "150"}}, 0.4},
        {{{"recipe", "melody"}, {"notes", "C4 - E4*2"}, {"tempo", "100"}}, 0.4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(synthesize(c.recipe, kRate).samples.size() / double(kRate), c.seconds, 0.002);
    }
}

TEST(SynthTest, BadRecipesSayWhatIsWrong) {
    struct Case {
        std::map<std::string, std::string> recipe;
        const char* problem;
    };
    const Case cases[] = {
        {{{"pitch", "440"}}, "no recipe"},
        {{{"recipe", "whistle"}}, "unknown recipe 'whistle'"},
        {{{"recipe", "tone"}, {"wave", "round"}}, "unknown wave 'round'"},
        {{{"recipe", "tone"}, {"pitch", "440,high"}}, "'pitch' has a bad value 'high'"},
        {{{"recipe", "tone"}, {"length", "-5"}}, "'length' has a bad value '-5'"},
        {{{"recipe", "tone"}, {"repeat", "1.5"}}, "'repeat' has a bad value '1.5'"},
        {{{"recipe", "melody"}}, "a melody needs notes"},
        {{{"recipe", "melody"}, {"notes", "C4 H4"}}, "bad note 'H4'"},
        {{{"recipe", "tone"}, {"notes", "C4"}}, "notes are for a chime or a melody"},
        {{{"recipe", "tone"}, {"caption", "x"}}, "unknown attribute 'caption'"},
        {{{"recipe", "melody"}, {"notes", "C4*1e300"}}, "longer than a minute"},
        {{{"recipe", "chime"}, {"notes", "C4*400 E4"}, {"tempo", "200"}}, "longer than a minute"},
    };
    for (const Case& c : cases) {
        const auto made = synthesize(c.recipe, kRate);
        EXPECT_EQ(made.problem, c.problem);
        EXPECT_TRUE(made.samples.empty());
    }
}

}  // namespace
}  // namespace keyhole
