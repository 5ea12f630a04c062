// The game exactly as `keyhole` starts it, reporting when its first frame is shown and,
// with "menu", how much memory it holds once the main menu is drawn.

#include <cstring>
#include <filesystem>

#include "bench_report.h"
#include "platform/desktop/desktop_main.h"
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
    return keyhole::desktop::runWindow(options);
}
