#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace keyhole::desktop {

// The files under a folder, watched by their sizes and times of change: cheap enough to
// look at a few times a second while someone edits them, and blind to how an editor
// saves (in place, or a new file renamed over the old).
class AssetWatch {
public:
    explicit AssetWatch(std::filesystem::path folder);

    // The files changed, added or removed since the last changes reported, once they have
    // stood still for one look, so that a save made in several steps is reported once;
    // relative to the folder, in order.
    std::vector<std::filesystem::path> changes();

private:
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Snapshot = std::map<std::filesystem::path, Stamp>;
    Snapshot look() const;

    std::filesystem::path folder_;
    Snapshot settled_;
    std::optional<Snapshot> moving_;
};

}  // namespace keyhole::desktop
