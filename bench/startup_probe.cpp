// The game exactly as `keyhole` starts it, through the window's module, reporting when
// its first frame is shown and, with "menu", how much memory it holds once the main menu
// is drawn.

#include <cstring>
#include <filesystem>
#include <iostream>

#include "bench_report.h"
#include "platform/front_ends/front_ends.h"
#include "shell/game_content.h"

int main(int argc, char** argv) {
    const bool untilMenu = argc > 1 && std::strcmp(argv[1], "menu") == 0;
    keyhole::desktop::DesktopOptions options;
    options.assets = keyhole::defaultAssetDirectory();
    options.dataDir = std::filesystem::temp_directory_path() / "keyhole-startup-probe";
    long long firstFrame = 0;
    options.afterFrame = [&](const keyhole::Stage& stage) {
        if (firstFrame == 0) firstFrame = keyhole::bench::monotonicNs();
        if (untilMenu && stage.frameLabel() != "mm") return true;
        keyhole::bench::report(firstFrame, keyhole::bench::residentKb());
        return false;
    };
    std::string problem;
    const keyhole::WindowFrontEnd* window = keyhole::windowFrontEnd(problem);
    if (!window) {
        std::cerr << problem << '\n';
        return 2;
    }
    return window->runWindow(options);
}
