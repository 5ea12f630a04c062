/*
 * Renders texts through SDL_ttf and keeps the surfaces, so drawing the same text again costs only
 * a map lookup. findFonts() locates a file for each face, and a TextCache is constructed from its
 * result. get() looks a text up by face, size, wrap width and content; on a miss it renders with a
 * font that font() opens or reuses. endFrame() advances the counter that get() stamps on entries,
 * so it has to be called once a frame for unused texts to go.
 */
#include "platform/desktop/text_cache.h"

#include <algorithm>
#include <cstdlib>

namespace keyhole::desktop {

namespace {

// Counted in endFrame() calls and checked only at multiples of 128: a text last used at frame 10
// is still kept at 512 and goes at 640, the first sweep past 610.
constexpr std::uint64_t kKeepFrames = 600;
constexpr int kMinPixels = 6;
constexpr int kMaxPixels = 400;
constexpr std::size_t kMaxFonts = 48;

std::vector<std::filesystem::path> fontFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* env = std::getenv("KEYHOLE_FONTS"); env && *env) folders.emplace_back(env);
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    folders.emplace_back("/usr/local/share/fonts");
    folders.emplace_back("/usr/share/fonts");
    return folders;
}

std::optional<std::filesystem::path> findFont(const std::string& file) {
    std::error_code ec;
    for (const auto& folder : fontFolders()) {
        if (std::filesystem::is_regular_file(folder / file, ec)) return folder / file;
    }
    // Distributions differ in where they put a family: look one level further down.
    for (const auto& folder : fontFolders()) {
        // A folder that cannot be opened sets ec and is skipped. The increment overwrites ec, so a
        // failed check of one entry does not end the walk.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory(ec) && std::filesystem::is_regular_file(it->path() / file, ec)) {
                return it->path() / file;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FontFiles> findFonts(const DrawStyle& style, std::string& problem) {
    FontFiles files;
    // byFace is indexed by Face, so these names have to stand in the order of Face's values.
    const char* names[] = {style.regularFont, style.boldFont, style.monoFont};
    for (std::size_t face = 0; face < files.byFace.size(); ++face) {
        auto path = findFont(names[face]);
        if (!path) {
            problem = std::string("font ") + names[face] +
                      " not found (install fonts-dejavu-core, or set KEYHOLE_FONTS to its folder)";
            return std::nullopt;
        }
        files.byFace[face] = *path;
    }
    return files;
}

TextCache::TextCache(const FontFiles& files) : files_(files) {}

TTF_Font* TextCache::font(Face face, int pixels) {
    const auto key = std::make_pair(static_cast<int>(face), pixels);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    // Texts shrunk to fit and new window sizes keep asking for other sizes, so now and
    // then all are closed and the ones in use open again.
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    // Every size reads the face's one copy in memory, not the file.
    FontMemory& memory = memory_[static_cast<std::size_t>(face)];
    if (!memory.load(files_.byFace[static_cast<std::size_t>(face)])) return nullptr;
    // An open font goes on reading this memory, so memory_ has to outlive fonts_: it is declared
    // first and thus destroyed later. The 1 makes SDL_ttf close the stream with the font.
    TTF_Font* opened = TTF_OpenFontRW(
        SDL_RWFromConstMem(memory.data(), static_cast<int>(memory.size())), 1, pixels);
    if (opened) {
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        TTF_SetFontWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
    }
    return fonts_.emplace(key, FontHandle(opened)).first->second.get();
}

// The cache keeps ownership of the surface; a later endFrame() or clear() may free it.
TextCache::Text TextCache::get(Face face, int pixels, std::string_view text, int wrapWidth) {
    if (text.empty()) return {};
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    // Face 1 at 24 pixels, unwrapped, with the text Menu gives "124/0/Menu". The face is one digit
    // and the text comes last, so slashes in a text cannot make two keys alike.
    key_.clear();
    key_ += static_cast<char>('0' + static_cast<int>(face));
    key_ += std::to_string(pixels);
    key_ += '/';
    key_ += std::to_string(wrapWidth);
    key_ += '/';
    key_ += text;
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        // Stored even when rendering fails, with no surface and size 0, so a failing text is not
        // tried again each frame.
        Entry entry;
        if (TTF_Font* f = font(face, pixels)) {
            const std::string line(text);
            const SDL_Color white{255, 255, 255, 255};
            // Only the wrapped call breaks at '\n', and with width 0 it breaks nowhere else. The
            // max() keeps a negative width from turning into a huge unsigned one.
            SurfaceHandle surface(
                wrapWidth > 0 || line.find('\n') != std::string::npos
                    ? TTF_RenderUTF8_Blended_Wrapped(f, line.c_str(), white,
                                                     static_cast<Uint32>(std::max(wrapWidth, 0)))
                    : TTF_RenderUTF8_Blended(f, line.c_str(), white));
            if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
                surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            }
            if (surface) {
                entry.width = surface->w;
                entry.height = surface->h;
                entry.surface = std::move(surface);
            }
        }
        it = entries_.emplace(key_, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.surface.get(), it->second.width, it->second.height};
}

void TextCache::endFrame() {
    if (++frame_ % 128 != 0) return;
    std::erase_if(entries_,
                  [&](const auto& entry) { return entry.second.lastUsed + kKeepFrames < frame_; });
}

void TextCache::clear() { entries_.clear(); }

}  // namespace keyhole::desktop
