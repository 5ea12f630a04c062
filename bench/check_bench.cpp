#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "bench_report.h"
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
// the thread that waits for it.
void BM_SolveLevel(benchmark::State& state) { solve(state, false); }
BENCHMARK(BM_SolveLevel)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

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

// keyhole-check over the shipped game, bound to the first two cores this process may
// use: its wall time and its peak resident memory.
Run checkOnTwoCores() {
    Run run;
    const long long started = bench::monotonicNs();
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        cpu_set_t allowed, two;
        CPU_ZERO(&two);
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
            for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
                if (CPU_ISSET(cpu, &allowed)) {
                    CPU_SET(cpu, &two);
                    ++taken;
                }
            }
            sched_setaffinity(0, sizeof(two), &two);
        }
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execl(KEYHOLE_CHECK_BINARY, "keyhole-check", "--assets", KEYHOLE_BENCH_ASSETS, nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = static_cast<double>(bench::monotonicNs() - started) / 1e9;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void BM_CheckShippedGameOnTwoCores(benchmark::State& state) {
    Run last;
    for (auto _ : state) {
        last = checkOnTwoCores();
        if (!last.ok) {
            state.SkipWithError("keyhole-check did not pass over the shipped game");
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    state.counters["wall_s"] = last.seconds;
    state.counters["peak_MB"] = last.peakMb;
    state.SetLabel("budget: 10 s, 200 MB");
}
BENCHMARK(BM_CheckShippedGameOnTwoCores)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
