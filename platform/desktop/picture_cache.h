#pragma once

#include <SDL.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// Picture files of the asset package (assets/pictures/), loaded on first use as
// ARGB8888. A name that leaves the folder or names no readable picture gives nothing,
// and the generated art is drawn instead; a file that is there but cannot be drawn is
// reported on `warnings`, once, by its path.
class PictureCache {
public:
    PictureCache(std::filesystem::path folder, std::ostream& warnings)
        : folder_(std::move(folder)), warnings_(warnings) {}

    const SDL_Surface* get(std::string_view name);
    void clear() { pictures_.clear(); }

    // The file a picture name stands for, or "" when the name is not a plain relative
    // path inside the folder.
    static std::filesystem::path resolve(const std::filesystem::path& folder,
                                         std::string_view name);

private:
    std::filesystem::path folder_;
    std::ostream& warnings_;
    std::unordered_map<std::string, SurfaceHandle> pictures_;
};

}  // namespace keyhole::desktop
