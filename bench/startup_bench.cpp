#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_report.h"

namespace keyhole {
namespace {

struct Probe {
    double startUpMs = 0;
    double residentMb = 0;
    bool ok = false;
};

// Starts the program and reads its report: the time from starting it to its first frame
// shown, and its resident memory when it reported.
Probe probe(const std::string& command) {
    Probe out;
    const long long started = bench::monotonicNs();
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    long long shown = 0;
    long resident = 0;
    out.ok = std::fscanf(pipe, "probe %lld %ld", &shown, &resident) == 2;
    pclose(pipe);
    out.startUpMs = static_cast<double>(shown - started) / 1e6;
    out.residentMb = static_cast<double>(resident) / 1024.0;
    return out;
}

// Each figure of the game beside the same figure of a bare SDL2 window, both measured in
// this run and in the same environment (video driver, display).
void compare(benchmark::State& state, const char* gameMode, bool memory) {
    double game = 0, bare = 0;
    int runs = 0;
    for (auto _ : state) {
        const Probe g = probe(std::string("'" KEYHOLE_STARTUP_PROBE "' ") + gameMode);
        const Probe b = probe("'" KEYHOLE_BARE_WINDOW "'");
        if (!g.ok || !b.ok) {
            state.SkipWithError("a probe did not report (is there a display or SDL_VIDEODRIVER?)");
            return;
        }
        game += memory ? g.residentMb : g.startUpMs;
        bare += memory ? b.residentMb : b.startUpMs;
        ++runs;
        state.SetIterationTime((g.startUpMs + b.startUpMs) / 1000);
    }
    const char* unit = memory ? "_MB" : "_ms";
    state.counters[std::string("game") + unit] = game / runs;
    state.counters[std::string("bare") + unit] = bare / runs;
    state.counters["ratio"] = game / bare;
}

// Launch to the first drawn frame (the loading screen).
void BM_StartUpToFirstFrame(benchmark::State& state) { compare(state, "first", false); }
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Resident memory with the main menu shown (after the 3 s start-up delay, music playing),
// against the bare window after its one frame.
void BM_MemoryAtMainMenu(benchmark::State& state) { compare(state, "menu", true); }
BENCHMARK(BM_MemoryAtMainMenu)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
