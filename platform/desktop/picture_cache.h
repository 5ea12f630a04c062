#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// Picture files of the asset package (assets/pictures/), loaded on first use. A name
// that leaves the folder or names no readable picture gives nothing, and the generated
// art is drawn instead.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::filesystem::path folder);

    SDL_Texture* get(std::string_view name);
    // The picture's shape in white, for drawing it in one tint colour.
    SDL_Texture* silhouette(std::string_view name);
    void clear();

    // The file a picture name stands for, or "" when the name is not a plain relative
    // path inside the folder.
    static std::filesystem::path resolve(const std::filesystem::path& folder,
                                         std::string_view name);

private:
    SDL_Texture* load(std::string_view name, bool white);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::unordered_map<std::string, TextureHandle> textures_;
};

}  // namespace keyhole::desktop
