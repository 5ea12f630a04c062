#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/asset_package.h"

namespace keyhole {

// The walkthrough pages shipped with the game: one HTML page per play position, made
// from the walkthrough text of the room whose entry frame carries the position's label.
// A room's text (walkthroughs/roomNN.txt) is its title on the first line, then one step a
// line.
struct WalkthroughPage {
    std::string fileName;  // "07.html"
    std::string html;
};

struct WalkthroughPages {
    std::vector<WalkthroughPage> pages;
    std::vector<std::string> errors;
};

WalkthroughPages makeWalkthroughPages(const AssetPackage& package,
                                      const std::filesystem::path& textFolder);

// The page of one play position; no text yet gives a page that says so.
std::string walkthroughHtml(int position, const std::optional<std::string>& text);

}  // namespace keyhole
