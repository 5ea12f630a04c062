// The game exactly as `keyhole` starts it, through the window's module, reporting when
// its first frame is shown and, with "menu", how much memory it holds once the main menu
// has been shown for a while (the views one tap away painted ahead), or with "idle" how
// many microseconds of processor time it then takes over the next two seconds; then it
// ends, the way the system ends it.

#include <pthread.h>
#include <unistd.h>
#include <chrono>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "bench_report.h"
#include "platform/front_ends/front_ends.h"
#include "shell/game_content.h"

int main(int argc, char** argv) {
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    const bool untilMenu = idle || (argc > 1 && std::strcmp(argv[1], "menu") == 0);
    keyhole::desktop::DesktopOptions options;
    options.assets = keyhole::defaultAssetDirectory();
    options.dataDir = std::filesystem::temp_directory_path() / "keyhole-startup-probe";
    long long firstFrame = 0;
    std::thread settled;
    options.afterFrame = [&](const keyhole::Stage& stage) {
        if (firstFrame == 0) firstFrame = keyhole::bench::monotonicNs();
        if (!untilMenu) {
            keyhole::bench::report(firstFrame, keyhole::bench::residentKb());
            return false;
        }
        if (stage.frameLabel() == "mm" && !settled.joinable()) {
            settled = std::thread([&] {
                // The signal must wake the game's own thread, where the window waits.
                sigset_t term;
                sigemptyset(&term);
                sigaddset(&term, SIGTERM);
                pthread_sigmask(SIG_BLOCK, &term, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                if (idle) {
                    const long long before = keyhole::bench::processCpuNs();
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    keyhole::bench::report(firstFrame,
                                           (keyhole::bench::processCpuNs() - before) / 1000);
                } else {
                    keyhole::bench::report(firstFrame, keyhole::bench::residentKb());
                }
                kill(getpid(), SIGTERM);
            });
        }
        return true;
    };
    keyhole::prepareWindowRun(options);
    std::string problem;
    const keyhole::WindowFrontEnd* window = keyhole::windowFrontEnd(problem);
    if (!window) {
        std::cerr << problem << '\n';
        return 2;
    }
    const int status = window->runWindow(options);
    if (settled.joinable()) settled.join();
    return status;
}
