/*
 * Command-line entry of the checker: it turns the arguments into options, loads the content, runs
 * the check and prints the report. The exit status keeps two kinds of failure apart, 2 for a run
 * that could not start and 1 for content that was checked and found wrong.
 */
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "shell/game_content.h"
#include "tools/check/check.h"

namespace {

constexpr const char* kUsage =
    "usage: keyhole-check [--assets DIR] [--room NN]... [--static-only] [--playthroughs]\n"
    "                     [--exhaustive | --compare] [--max-states N] [--seed N] [--threads N]\n"
    "  Checks the shipped content: the frames, names and counts it declares, and that every\n"
    "  level can be finished from its entry frame. Exit status 0 when all is well, 1 when the\n"
    "  content has problems, 2 when it cannot be loaded or the command line is wrong.\n"
    "  Each level is searched from rest (no item selected, no close-up open) with whole\n"
    "  moves; --exhaustive searches it move by move instead, and --compare does both and\n"
    "  reports where they disagree. The levels are searched side by side on --threads\n"
    "  threads, by default one per core the process may run on.\n";

// Accepts only a whole unsigned decimal: "12" passes, while "", "-1", "12x" and a number too large
// for 64 bits fail. On "12x" the output is already set to 12, so it counts only when the result is
// true.
bool parseCount(const char* text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
    return ec == std::errc{} && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    keyhole::check::CheckOptions options;
    std::filesystem::path assets = keyhole::defaultAssetDirectory();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves the loop's index past it, so call it once per option.
        // A missing value ends the process with status 2.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "keyhole-check: " << arg << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        std::uint64_t number = 0;
        if (arg == "--assets") {
            assets = value();
        } else if (arg == "--room") {
            // Each use adds a room to the list instead of replacing the last one.
            options.rooms.emplace_back(value());
        } else if (arg == "--static-only") {
            options.solve = false;
        } else if (arg == "--playthroughs") {
            options.playthroughs = true;
        } else if (arg == "--exhaustive") {
            options.solver.exhaustive = true;
        } else if (arg == "--compare") {
            options.compare = true;
        } else if (arg == "--threads" && parseCount(value(), number) && number > 0) {
            // A value of 0 or one that does not parse fails the condition and ends in the last
            // branch, which reports the option as unusable. The seed, in contrast, may be 0.
            options.solver.threads = number;
        } else if (arg == "--max-states" && parseCount(value(), number) && number > 0) {
            options.solver.maxStates = number;
        } else if (arg == "--seed" && parseCount(value(), number)) {
            options.solver.seed = number;
        } else if (arg == "--help" || arg == "-h") {
            // Help ends the run at once, so arguments after it are not looked at.
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "keyhole-check: cannot use " << arg << '\n' << kUsage;
            return 2;
        }
    }
    const keyhole::GameLoad game = keyhole::loadGame(assets);
    if (!game.content) {
        for (const std::string& error : game.errors) std::cerr << error << '\n';
        std::cerr << "keyhole-check: the content in " << assets.string() << " cannot be built\n";
        return 2;
    }
    // Set after the loop, so that it follows the directory given with --assets wherever that
    // option stands.
    options.pictures = assets / "pictures";
    const keyhole::check::CheckReport report = keyhole::check::runCheck(game.content, options);
    keyhole::check::printReport(*game.content, report, options, std::cout);
    return report.ok() ? 0 : 1;
}
