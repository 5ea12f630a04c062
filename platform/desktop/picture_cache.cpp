#include "platform/desktop/picture_cache.h"

#include <SDL_image.h>

namespace keyhole::desktop {

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

std::filesystem::path PictureCache::resolve(const std::filesystem::path& folder,
                                            std::string_view name) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return folder / relative;
}

SDL_Texture* PictureCache::get(std::string_view name) { return load(name, false); }
SDL_Texture* PictureCache::silhouette(std::string_view name) { return load(name, true); }

SDL_Texture* PictureCache::load(std::string_view name, bool white) {
    std::string key = (white ? "1" : "0") + std::string(name);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    TextureHandle texture;
    const auto file = resolve(folder_, name);
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        SurfaceHandle loaded(IMG_Load(file.c_str()));
        SurfaceHandle surface;
        if (loaded) surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (surface && white && SDL_LockSurface(surface.get()) == 0) {
            for (int y = 0; y < surface->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface->pitch);
                for (int x = 0; x < surface->w; ++x) row[x] |= 0x00ffffffu;
            }
            SDL_UnlockSurface(surface.get());
        }
        if (surface) {
            texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        }
    }
    return textures_.emplace(std::move(key), std::move(texture)).first->second.get();
}

void PictureCache::clear() { textures_.clear(); }

}  // namespace keyhole::desktop
