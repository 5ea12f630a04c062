/*
 * Finds changed files by comparing whole snapshots of sizes and write times. A look that differs
 * from settled_ is parked in moving_, and only when the next look equals it are the differences
 * reported and the look made the new settled_.
 */
#include "platform/desktop/asset_watch.h"

#include <algorithm>

namespace keyhole::desktop {

namespace fs = std::filesystem;

AssetWatch::AssetWatch(fs::path folder) : folder_(std::move(folder)), settled_(look()) {}

AssetWatch::Snapshot AssetWatch::look() const {
    Snapshot files;
    std::error_code ec;
    // The error_code overloads end the walk on a failure instead of throwing, as when a folder
    // vanishes while it is read.
    for (auto it = fs::recursive_directory_iterator(folder_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code statError;
        if (!it->is_regular_file(statError)) continue;
        const auto written = it->last_write_time(statError);
        const auto size = it->file_size(statError);
        // An editor's file of the moment (swap files, backups) is no asset.
        const std::string name = it->path().filename().string();
        if (statError || name.starts_with('.') || name.ends_with('~')) continue;
        files[it->path().lexically_relative(folder_)] = {written, size};
    }
    return files;
}

std::vector<fs::path> AssetWatch::changes() {
    Snapshot now = look();
    if (now == settled_) {
        moving_.reset();
        return {};
    }
    // Still being written, or seen for the first time: the wait starts again from this look.
    if (!moving_ || *moving_ != now) {
        moving_ = std::move(now);
        return {};
    }
    std::vector<fs::path> changed;
    for (const auto& [file, stamp] : now) {
        auto was = settled_.find(file);
        if (was == settled_.end() || !(was->second == stamp)) changed.push_back(file);
    }
    for (const auto& [file, stamp] : settled_) {
        if (!now.count(file)) changed.push_back(file);
    }
    // Removed files were appended after the changed ones, so the two runs are merged into one
    // order.
    std::sort(changed.begin(), changed.end());
    settled_ = std::move(now);
    moving_.reset();
    return changed;
}

}  // namespace keyhole::desktop
