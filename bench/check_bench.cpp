#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "shell/game_content.h"
#include "tools/check/game_state.h"
#include "tools/check/level_scope.h"
#include "tools/check/play_support.h"
#include "tools/check/solver.h"
#include "tools/check/static_checks.h"
#include "tools/check/threads.h"

namespace keyhole {
namespace {

std::shared_ptr<const Content> content() {
    static const auto loaded = loadGame(KEYHOLE_BENCH_ASSETS).content;
    return loaded;
}

// The content checker's costs: the identity of one game state, the search of each
// shipped level from rest and move by move, and the whole check of the shipped game as
// its budget is set: on two cores, under 10 s and 200 MB.
void BM_StateKey(benchmark::State& state) {
    const auto rooms = check::shippedRooms(*content());
    if (rooms.empty()) {
        state.SkipWithError("no room is shipped");
        return;
    }
    const Stage stage = check::startLevel(content(), *rooms.front(), {}, 1);
    const check::LevelScope scope(stage, *rooms.front());
    std::vector<ObjectId> buffer;
    for (auto _ : state) benchmark::DoNotOptimize(check::stateKey(stage, scope, buffer));
}
BENCHMARK(BM_StateKey)->Unit(benchmark::kMicrosecond);

void solve(benchmark::State& state, bool exhaustive) {
    const auto rooms = check::shippedRooms(*content());
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= rooms.size()) {
        state.SkipWithError("no such room is shipped");
        return;
    }
    std::size_t states = 0;
    for (auto _ : state) {
        states = check::solveLevel(content(), *rooms[index], {.exhaustive = exhaustive}).states;
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["threads"] = static_cast<double>(check::usableCores());
    state.SetLabel("room " + std::string(rooms[index]->number));
}

// The search runs on every usable core: its cost is the wall time, not the CPU time of
// the thread that waits for it. One run for each of the game's twenty levels.
void BM_SolveLevel(benchmark::State& state) { solve(state, false); }
BENCHMARK(BM_SolveLevel)->DenseRange(0, 19)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SolveLevelMoveByMove(benchmark::State& state) { solve(state, true); }
BENCHMARK(BM_SolveLevelMoveByMove)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

struct Run {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

// keyhole-check over the shipped game (or over one room of it: `room`, "" for all) on
// two cores, run by a small program of its own so that its peak memory is its own.
Run checkOnTwoCores(const std::string& room) {
    Run run;
    const std::string command = "'" KEYHOLE_TWO_CORES "' '" KEYHOLE_CHECK_BINARY
                                "' --assets '" KEYHOLE_BENCH_ASSETS "'" +
                                (room.empty() ? "" : " --room " + room);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
    const bool read = std::fscanf(pipe, "%lf %ld %d", &seconds, &peakKb, &status) == 3;
    pclose(pipe);
    run.seconds = seconds;
    run.peakMb = static_cast<double>(peakKb) / 1024.0;
    run.ok = read && status == 0;
    return run;
}

void measureCheck(benchmark::State& state, const std::string& room) {
    Run last;
    for (auto _ : state) {
        last = checkOnTwoCores(room);
        if (!last.ok) {
            state.SkipWithError("keyhole-check did not pass");
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    state.counters["wall_s"] = last.seconds;
    state.counters["peak_MB"] = last.peakMb;
}

void BM_CheckShippedGameOnTwoCores(benchmark::State& state) {
    measureCheck(state, "");
    state.SetLabel("budget: 10 s, 200 MB");
}
BENCHMARK(BM_CheckShippedGameOnTwoCores)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Each level's whole check on its own, for its share of the game's time and memory.
void BM_CheckLevelOnTwoCores(benchmark::State& state) {
    const auto rooms = check::shippedRooms(*content());
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= rooms.size()) {
        state.SkipWithError("no such room is shipped");
        return;
    }
    const std::string room(rooms[index]->number);
    measureCheck(state, room);
    state.SetLabel("room " + room);
}
BENCHMARK(BM_CheckLevelOnTwoCores)
    ->DenseRange(0, 19)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
