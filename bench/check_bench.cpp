#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "shell/game_content.h"
#include "tools/check/game_state.h"
#include "tools/check/play_support.h"
#include "tools/check/solver.h"
#include "tools/check/static_checks.h"

namespace keyhole {
namespace {

std::shared_ptr<const Content> content() {
    static const auto loaded = loadGame(KEYHOLE_BENCH_ASSETS).content;
    return loaded;
}

// The content checker's costs: the identity of one game state, and the whole search of
// each shipped level (its states and the shortest playthrough).
void BM_StateKey(benchmark::State& state) {
    const auto rooms = check::shippedRooms(*content());
    if (rooms.empty()) {
        state.SkipWithError("no room is shipped");
        return;
    }
    const Stage stage = check::startLevel(content(), *rooms.front(), {}, 1);
    for (auto _ : state) benchmark::DoNotOptimize(check::stateKey(stage));
}
BENCHMARK(BM_StateKey)->Unit(benchmark::kMicrosecond);

void BM_SolveLevel(benchmark::State& state) {
    const auto rooms = check::shippedRooms(*content());
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= rooms.size()) {
        state.SkipWithError("no such room is shipped");
        return;
    }
    std::size_t states = 0;
    for (auto _ : state) states = check::solveLevel(content(), *rooms[index]).states;
    state.counters["states"] = static_cast<double>(states);
    state.counters["threads"] = std::max(1u, std::thread::hardware_concurrency());
    state.SetLabel("room " + std::string(rooms[index]->number));
}
// The search runs on every core: its cost is the wall time, not the CPU time of the
// thread that waits for it.
BENCHMARK(BM_SolveLevel)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
