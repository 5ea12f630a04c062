#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_report.h"

namespace keyhole {
namespace {

struct Probe {
    double startUpMs = 0;   // from starting the program to its first frame shown
    double exitMs = 0;      // from starting it to its end
    double residentMb = 0;  // what "first" and "menu" report
    double idleCpuMs = 0;   // what "idle" reports
    bool ok = false;
};

// Starts the program and reads its report: the time to its first frame and its resident
// memory when it reported; and the time until it ended.
Probe probe(const std::string& command) {
    Probe out;
    const long long started = bench::monotonicNs();
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    long long shown = 0;
    long long resident = 0;  // or processor microseconds
    out.ok = std::fscanf(pipe, "probe %lld %lld", &shown, &resident) == 2;
    const int status = pclose(pipe);
    out.ok = out.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.exitMs = static_cast<double>(bench::monotonicNs() - started) / 1e6;
    out.startUpMs = static_cast<double>(shown - started) / 1e6;
    out.residentMb = static_cast<double>(resident) / 1024.0;
    out.idleCpuMs = static_cast<double>(resident) / 1000.0;
    return out;
}

// The middle of the runs' figures: on a shared machine, a run that waited for a core
// moves an average but not the median.
double median(std::vector<double> figures) {
    if (figures.empty()) return 0;
    const auto middle = figures.begin() + static_cast<long>(figures.size() / 2);
    std::nth_element(figures.begin(), middle, figures.end());
    return *middle;
}

// Where the window draws: the environment given to both programs.
const char* environmentOf(int mode) {
    switch (mode) {
        case 0:
            return "";  // the default renderer of the display
        case 1:
            return "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0";
        default:
            return "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
                   "SDL_FRAMEBUFFER_ACCELERATION=0";
    }
}

const char* nameOf(int mode) {
    switch (mode) {
        case 0:
            return "default renderer";
        case 1:
            return "software renderer";
        default:
            return "offscreen driver";
    }
}

// Each figure of the game beside the same figure of a bare SDL2 window, both measured in
// this run, one after the other, in the same environment.
void compare(benchmark::State& state, const char* gameMode) {
    const int mode = static_cast<int>(state.range(0));
    const std::string env = std::string("env ") + environmentOf(mode) + " ";
    std::vector<Probe> games, bares;
    for (auto _ : state) {
        const Probe g = probe(env + "'" KEYHOLE_STARTUP_PROBE "' " + gameMode);
        const Probe b = probe(env + "'" KEYHOLE_BARE_WINDOW "'");
        if (!g.ok || !b.ok) {
            state.SkipWithError("a probe did not report (is there a display or SDL_VIDEODRIVER?)");
            return;
        }
        games.push_back(g);
        bares.push_back(b);
        state.SetIterationTime((g.exitMs + b.exitMs) / 1000);
    }
    state.SetLabel(nameOf(mode));
    const bool menu = std::string(gameMode) == "menu";
    auto put = [&](const char* name, double Probe::*field) {
        auto middleOf = [&](const std::vector<Probe>& runs) {
            std::vector<double> figures;
            for (const Probe& run : runs) figures.push_back(run.*field);
            return median(figures);
        };
        const double game = middleOf(games), bare = middleOf(bares);
        state.counters[std::string("game_") + name] = game;
        state.counters[std::string("bare_") + name] = bare;
        state.counters[std::string("ratio_") + name] = game / bare;
    };
    if (menu) {
        put("MB", &Probe::residentMb);
    } else {
        put("first_ms", &Probe::startUpMs);
        put("exit_ms", &Probe::exitMs);
    }
}

// Launch to the first drawn frame (the loading screen), and launch to the end of the
// process just after it.
void BM_StartUp(benchmark::State& state) { compare(state, "first"); }
BENCHMARK(BM_StartUp)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// Resident memory with the main menu shown (after the 3 s start-up delay, music playing),
// against the bare window after its one frame.
void BM_MemoryAtMainMenu(benchmark::State& state) { compare(state, "menu"); }
BENCHMARK(BM_MemoryAtMainMenu)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Processor time of the game idle on the main menu with no sound device, over two
// seconds: the window waits for events and mixes nothing.
void BM_IdleAtMainMenu(benchmark::State& state) {
    const std::string env =
        std::string("env SDL_AUDIODRIVER=no-such-driver ") + environmentOf(1) + " ";
    double cpuMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const Probe g = probe(env + "'" KEYHOLE_STARTUP_PROBE "' idle");
        if (!g.ok) {
            state.SkipWithError("the probe did not report (is there a display?)");
            return;
        }
        cpuMs += g.idleCpuMs;
        ++runs;
        state.SetIterationTime(g.exitMs / 1000);
    }
    state.counters["cpu_ms_in_2s"] = cpuMs / runs;
    state.counters["cpu_percent"] = cpuMs / runs / 2000 * 100;
}
BENCHMARK(BM_IdleAtMainMenu)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

double runMs(const std::string& command) {
    const long long started = bench::monotonicNs();
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? static_cast<double>(bench::monotonicNs() - started) / 1e6
               : -1;
}

// A headless run through start-up to the main menu, launch to exit, beside a bare
// process that only starts and ends.
void BM_HeadlessRun(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "keyhole-headless-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "boot.khs") << "wait 3000\nexpect frame 5\n";
    const std::string game = "'" KEYHOLE_BINARY "' --headless --data-dir '" + dir.string() + "' '" +
                             (dir / "boot.khs").string() + "'";
    std::vector<double> gameMs, bareMs;
    for (auto _ : state) {
        const double g = runMs(game);
        const double b = runMs("'" KEYHOLE_BARE_PROCESS "'");
        if (g < 0 || b < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        gameMs.push_back(g);
        bareMs.push_back(b);
        state.SetIterationTime((g + b) / 1000);
    }
    state.counters["game_exit_ms"] = median(gameMs);
    state.counters["bare_exit_ms"] = median(bareMs);
    state.counters["ratio_exit_ms"] = median(gameMs) / median(bareMs);
}
BENCHMARK(BM_HeadlessRun)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
