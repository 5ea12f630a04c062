#include <benchmark/benchmark.h>

#include "runtime/stage.h"
#include "shell/game_content.h"

namespace keyhole {
namespace {

std::shared_ptr<const Content> content() {
    static const auto loaded = loadGame(KEYHOLE_BENCH_ASSETS).content;
    return loaded;
}

// Start-up to the main menu on the virtual clock: frame 1's script, the loading bar's
// ticks and the move to the menu.
void BM_StartUpToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        Stage stage(content(), {}, 1);
        stage.launch();
        stage.advanceTime(3000);
        benchmark::DoNotOptimize(stage.frame());
    }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMicrosecond);

// One tap end to end: dispatch by position, the action, the move and the new frame's
// scene script. The main menu's play button moves to the level select and its back
// button moves back, so each iteration is two taps that each move the stage.
void BM_TapThatMovesTheStage(benchmark::State& state) {
    Stage stage(content(), {}, 1);
    stage.launch();
    stage.advanceTime(3000);
    const int menu = stage.frame();
    const Rect play = stage.boundsOf(stage.find("play_btn"));
    for (auto _ : state) {
        stage.tapAt(play.x + play.w / 2, play.y + play.h / 2);
        state.PauseTiming();
        stage.goToFrame(menu);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapThatMovesTheStage)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace keyhole
