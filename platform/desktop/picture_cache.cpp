#include "platform/desktop/picture_cache.h"

#include <SDL_image.h>

namespace keyhole::desktop {

std::filesystem::path PictureCache::resolve(const std::filesystem::path& folder,
                                            std::string_view name) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return folder / relative;
}

const SDL_Surface* PictureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string key(name);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second.get();
    SurfaceHandle picture;
    const auto file = resolve(folder_, name);
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        SurfaceHandle loaded(IMG_Load(file.c_str()));
        if (loaded)
            picture.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return pictures_.emplace(key, std::move(picture)).first->second.get();
}

}  // namespace keyhole::desktop
