/*
 * Puts the game's content together from two sources, the modules compiled into the program and the
 * asset package on disk, and finds the folders the game reads from. loadGame works on both sources
 * side by side where threads are available, and joins them in buildContent once the package has
 * been read without errors.
 */
#include "shell/game_content.h"

#include <unistd.h>

#include <cstdlib>
#include <future>

#include "actions/modules.h"
#include "puzzles/modules.h"
#include "rooms/rooms.h"
#include "runtime/content_builder.h"
#include "runtime/threads.h"
#include "shell/modules.h"

namespace keyhole {

std::vector<const ContentModule*> gameModules() {
    std::vector<const ContentModule*> modules = {
        &navigationModule(),     &scriptOpsModule(), &resetsModule(),    &containersModule(),
        &inventoryModule(),      &closeUpModule(),   &clipPagesModule(), &itemsModule(),
        &shellVariablesModule(), &bootModule(),      &soundModule(),     &progressionModule(),
        &levelSelectModule(),    &screensModule(),   &promotionModule(), &tutorialModule(),
    };
    for (const ContentModule* puzzle : puzzleModules()) modules.push_back(puzzle);
    for (const ContentModule* room : roomModules()) modules.push_back(room);
    return modules;
}

GameLoad loadGame(const std::filesystem::path& assetDirectory) {
    // The rooms' tables are made into modules while the package is read.
    auto making = std::async(kThreads ? std::launch::async : std::launch::deferred, gameModules);
    // With kThreads false the modules are not made here but inside making.get(), on this thread.
    // Errors in the package end the load before buildContent sees it.
    AssetLoadResult assets = loadAssetPackage(assetDirectory);
    const auto modules = making.get();
    if (!assets.errors.empty()) return {nullptr, std::move(assets.errors)};
    BuildResult built = buildContent(std::move(assets.package), modules);
    return {std::move(built.content), std::move(built.errors)};
}

namespace {

// The folder of that name beside an installed game, or "" when the game is not installed.
std::filesystem::path installedFolder(const char* name) {
    // The error codes keep a failed lookup from throwing; it gives an empty path instead. A
    // program at /opt/k/bin/game looks in /opt/k/share/keyhole.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto installed = exe.parent_path().parent_path() / "share" / "keyhole" / name;
    return std::filesystem::is_directory(installed, ec) ? installed : std::filesystem::path{};
}

}  // namespace

// An empty KEYHOLE_ASSETS counts as unset. One with a value is taken as it is, without a look at
// whether the folder exists.
std::filesystem::path defaultAssetDirectory() {
    if (const char* env = std::getenv("KEYHOLE_ASSETS"); env && *env) return env;
    if (auto installed = installedFolder("assets"); !installed.empty()) return installed;
    return KEYHOLE_SOURCE_ASSETS;
}

std::filesystem::path defaultWalkthroughDirectory() {
    if (auto installed = installedFolder("walkthroughs"); !installed.empty()) return installed;
    return KEYHOLE_BUILD_WALKTHROUGHS;
}

}  // namespace keyhole
