#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop/draw_style.h"
#include "platform/desktop/font_memory.h"
#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// The font files of the three faces, found among the system's fonts.
struct FontFiles {
    std::array<std::filesystem::path, 3> byFace;  // indexed by Face
};

// Looks the style's fonts up in the usual font folders; on failure says which is missing.
std::optional<FontFiles> findFonts(const DrawStyle& style, std::string& problem);

// Rendered texts, kept white with their coverage in alpha and coloured when drawn, so
// each text is rasterized once per size however often and in whatever colour it shows.
class TextCache {
public:
    struct Text {
        const SDL_Surface* surface = nullptr;  // ARGB8888
        int width = 0, height = 0;
    };

    explicit TextCache(const FontFiles& files);

    // `wrapWidth` 0: one line (line breaks in the text still break).
    Text get(Face face, int pixels, std::string_view text, int wrapWidth);
    // Forgets texts that have not been drawn for a while.
    void endFrame();
    void clear();

private:
    struct Entry {
        SurfaceHandle surface;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* font(Face face, int pixels);

    FontFiles files_;
    std::array<FontMemory, 3> memory_;  // indexed by Face
    std::map<std::pair<int, int>, FontHandle> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    std::uint64_t frame_ = 0;
};

}  // namespace keyhole::desktop
