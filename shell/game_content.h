#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/content.h"

namespace keyhole {

// Every content module of the game: the generic actions, the shell and the rooms.
std::vector<const ContentModule*> gameModules();

struct GameLoad {
    std::shared_ptr<const Content> content;  // null when errors were found
    std::vector<std::string> errors;
};

// Reads the asset package and builds the game's content from it.
GameLoad loadGame(const std::filesystem::path& assetDirectory);

// Where the asset package is: $KEYHOLE_ASSETS, else beside an installed game
// (<prefix>/share/keyhole/assets), else the source tree the game was built from.
std::filesystem::path defaultAssetDirectory();

// Where the walkthrough pages are: beside an installed game
// (<prefix>/share/keyhole/walkthroughs), else the build tree that generated them.
std::filesystem::path defaultWalkthroughDirectory();

}  // namespace keyhole
