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
// scene script. Each iteration is two real taps that each move the stage: the main
// menu's options button to the options page, and that page's menu button back.
void BM_TapThatMovesTheStage(benchmark::State& state) {
    Stage stage(content(), {}, 1);
    stage.launch();
    stage.advanceTime(3000);
    const Rect options = stage.boundsOf(stage.find("options_btn"));
    stage.tapAt(options.x + options.w / 2, options.y + options.h / 2);
    const Rect back = stage.boundsOf(stage.find("backmm_btn"));
    stage.tapAt(back.x + back.w / 2, back.y + back.h / 2);
    if (stage.frameLabel() != "mm") {
        state.SkipWithError("the options page's menu button does not lead back to the menu");
        return;
    }
    for (auto _ : state) {
        stage.tapAt(options.x + options.w / 2, options.y + options.h / 2);
        stage.tapAt(back.x + back.w / 2, back.y + back.h / 2);
    }
    state.counters["standing"] = static_cast<double>(stage.drawList().size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_TapThatMovesTheStage)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace keyhole
