/*
 * Reads the command line, checks that the options fit together and hands over to a headless run,
 * an off-screen screenshot or a window. Parsing fills two option sets side by side, because the
 * mode is known only after the last argument; assets, data directory, settings and seed go to
 * both. The combinations are checked after the loop, so the order of the options does not matter.
 * A refused command line ends with status 2 before any run starts, and otherwise the chosen run
 * gives the exit status.
 */
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/file_store.h"
#include "platform/front_ends/front_ends.h"
#include "platform/headless/headless_main.h"
#include "shell/game_content.h"

namespace {

// Printed to standard output for --help and to standard error after a usage error. A new option
// needs a line here, a branch in the loop and a place in the mode checks.
constexpr const char* kUsage =
    "usage: keyhole [--fullscreen] [--data-dir DIR] [--seed N] [--settings FILE]\n"
    "       keyhole --author [--goto FRAME] [--state SCRIPT] [--fullscreen] [--data-dir DIR]\n"
    "               [--seed N] [--settings FILE]\n"
    "       keyhole --headless [--data-dir DIR] [--seed N] [--settings FILE] [--network]\n"
    "               [SCRIPT]\n"
    "       keyhole [--author [--goto FRAME]] --script SCRIPT --screenshot OUT.png\n"
    "               [--data-dir DIR] [--seed N]\n"
    "  (no mode)       play in a window\n"
    "  --fullscreen    start in full screen (F11 switches)\n"
    "  --author        for whoever makes the rooms: an overlay of what each view is made of\n"
    "                  (O shows and hides it, Ctrl+click prints where a thing is placed),\n"
    "                  and edits of the assets come into the running game\n"
    "  --goto FRAME    author: start on that frame (or label), its level's entry done\n"
    "  --state SCRIPT  author: play a headless script first, then hand over to the window\n"
    "  --headless      play without a window: commands from SCRIPT or standard input\n"
    "  --script SCRIPT --screenshot OUT.png\n"
    "                  play a headless script off screen and save the last view (with\n"
    "                  --author and --goto the script may be left out)\n"
    "  --data-dir DIR  keep saved progress in DIR\n"
    "  --seed N        fix the random source\n"
    "  --settings FILE read the settings from FILE instead of DIR/settings.conf\n"
    "  --network       headless: reach the real network (the promotion page)\n"
    "  --help, --version\n";

int usageError(const std::string& what) {
    std::cerr << "keyhole: " << what << '\n' << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    keyhole::HeadlessOptions headlessOptions;
    keyhole::desktop::DesktopOptions options;
    // Defaults go in before parsing, so --data-dir simply overwrites one.
    options.assets = headlessOptions.assets = keyhole::defaultAssetDirectory();
    options.dataDir = headlessOptions.dataDir = keyhole::userDataDirectory();
    bool headless = false;
    std::string positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word as the option's value, whatever it looks like, and moves i onto it.
        // For "--seed 7" it returns "7", and the loop's own step then goes past it.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "keyhole: " << arg << " needs a value\n" << kUsage;
                // A return here would only leave the lambda, so the process is ended directly.
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--data-dir") {
            options.dataDir = headlessOptions.dataDir = value();
        } else if (arg == "--settings") {
            options.settings = headlessOptions.settings = value();
        } else if (arg == "--network") {
            headlessOptions.network = true;
        } else if (arg == "--seed") {
            const char* text = value();
            auto [end, ec] = std::from_chars(text, text + std::strlen(text), headlessOptions.seed);
            // Parsing has to stop at the terminating zero: "12x" stops at the x and is refused, as
            // are an empty value and a number too large for the seed's type.
            if (ec != std::errc{} || *end) {
                std::cerr << "keyhole: --seed takes a whole number\n";
                return 2;
            }
            options.seed = headlessOptions.seed;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--author") {
            options.author = true;
        } else if (arg == "--goto") {
            options.startFrame = value();
        } else if (arg == "--state") {
            options.state = value();
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "keyhole " << KEYHOLE_VERSION << '\n';
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            // A lone "-" does not come here; it is kept as the positional word below.
            return usageError("unknown option " + arg);
        } else {
            // Only one word is held, so a later one replaces an earlier one. Whether it is allowed
            // depends on the mode, checked after the loop.
            positional = arg;
        }
    }
    // Either option alone counts as asking for a screenshot, so that half a pair is caught below
    // instead of opening a window.
    const bool screenshot = !options.script.empty() || !options.screenshot.empty();
    const bool authoring = !options.startFrame.empty() || !options.state.empty();
    if (authoring && !options.author) return usageError("--goto and --state go with --author");
    if (headless) {
        // --goto and --state need no mention: the check above lets them through only with
        // --author, which is refused here.
        if (screenshot || options.fullscreen || options.author) {
            return usageError(
                "--headless takes no --script, --screenshot, --fullscreen or --author");
        }
        headlessOptions.script = positional;
        // Set with or without --network; that choice travels separately in the network field.
        headlessOptions.openNetwork = keyhole::openNetwork;
        headlessOptions.addressParser = keyhole::addressParser;
        return keyhole::runHeadless(headlessOptions, std::cin, std::cout, std::cerr);
    }
    if (!positional.empty()) return usageError("a SCRIPT is played with --headless or --script");
    // An author's start frame already gives a view to save, so the script may then be missing.
    const bool startsWithoutScript = options.author && !options.startFrame.empty();
    // --screenshot alone passes only with --author and --goto, while --script alone is refused in
    // every case.
    if (screenshot &&
        (options.screenshot.empty() || (options.script.empty() && !startsWithoutScript))) {
        return usageError("--script and --screenshot go together");
    }
    if (screenshot && !options.state.empty()) {
        return usageError("a screenshot plays its --script; --state is for the window");
    }
    // Comes after all the checks, so a refused command line never gets this far.
    keyhole::prepareWindowRun(options);
    std::string problem;
    const keyhole::WindowFrontEnd* window = keyhole::windowFrontEnd(problem);
    // Without a front end there is nothing to run, and problem carries the reason for the message.
    if (!window) {
        std::cerr << "keyhole: cannot draw the game: " << problem << '\n';
        return 2;
    }
    return screenshot ? window->runScreenshot(options) : window->runWindow(options);
}
