#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/asset_package.h"
#include "runtime/content.h"

namespace keyhole {

struct BuildResult {
    std::shared_ptr<const Content> content;  // null when errors were found
    std::vector<std::string> errors;
};

// Joins the asset package with the code's content modules and checks them against each
// other: every object's frames, every clip, every label, every action named by a step
// and the kinds of its fixed arguments. All problems are reported, not just the first.
// The package is taken over: what it places moves into the content.
BuildResult buildContent(AssetPackage package, std::span<const ContentModule* const> modules);

}  // namespace keyhole
