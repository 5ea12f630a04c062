#include <benchmark/benchmark.h>

#include "platform/desktop/synth.h"
#include "shell/game_content.h"

namespace keyhole {
namespace {

const Content& content() {
    static const auto loaded = loadGame(KEYHOLE_BENCH_ASSETS).content;
    return *loaded;
}

// What the first play of a sound costs: its synthesis from the recipe. The music is
// made once, when it first starts; each effect when it is first played.
void BM_SynthesizeSound(benchmark::State& state, const char* name) {
    const SoundDecl* sound = content().findSound(name);
    if (!sound) {
        state.SkipWithError("no such sound");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(desktop::synthesize(sound->recipe, 44100));
}
BENCHMARK_CAPTURE(BM_SynthesizeSound, Music, "Music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeSound, Btn, "Btn")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeSound, Getitem, "Getitem")->Unit(benchmark::kMillisecond);

// Every effect of the registry, one after the other: what making them all at start-up
// cost.
void BM_SynthesizeEveryEffect(benchmark::State& state) {
    for (auto _ : state) {
        for (const SoundDecl& sound : content().sounds) {
            if (sound.name != "Music" && !sound.recipe.empty()) {
                benchmark::DoNotOptimize(desktop::synthesize(sound.recipe, 44100));
            }
        }
    }
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
