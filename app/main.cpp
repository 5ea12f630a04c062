#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/file_store.h"
#include "platform/headless/headless_main.h"
#include "shell/game_content.h"

namespace {

constexpr const char* kUsage =
    "usage: keyhole --headless [--data-dir DIR] [--seed N] [--settings FILE] [--network]\n"
    "               [SCRIPT]\n"
    "  --headless       play without a window: commands from SCRIPT or standard input\n"
    "  --data-dir DIR   keep saved progress in DIR\n"
    "  --seed N         fix the random source\n"
    "  --settings FILE  read the settings from FILE instead of DIR/settings.conf\n"
    "  --network        reach the real network (the promotion page)\n";

}  // namespace

int main(int argc, char** argv) {
    keyhole::HeadlessOptions options;
    options.assets = keyhole::defaultAssetDirectory();
    options.dataDir = keyhole::userDataDirectory();
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "keyhole: " << arg << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--settings") {
            options.settings = value();
        } else if (arg == "--network") {
            options.network = true;
        } else if (arg == "--seed") {
            const char* text = value();
            auto [end, ec] = std::from_chars(text, text + std::strlen(text), options.seed);
            if (ec != std::errc{} || *end) {
                std::cerr << "keyhole: --seed takes a whole number\n";
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::cerr << "keyhole: unknown option " << arg << '\n' << kUsage;
            return 2;
        } else {
            options.script = arg;
        }
    }
    // Until a window front end is built in, the game is played through the headless
    // driver on standard input.
    (void)headless;
    return keyhole::runHeadless(options, std::cin, std::cout, std::cerr);
}
