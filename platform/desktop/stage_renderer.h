#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/art_styles.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/joined_picture.h"
#include "platform/desktop/picture_cache.h"
#include "platform/desktop/received_pictures.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/text_cache.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// Draws the stage's current frame: the view's background and caption, then every shown
// object in drawing order with its run-time state, scaled into the output with bars.
//
// Each object's look (its style drawn with its tint, turn, frame, text and size on
// screen) is painted once on a canvas and kept as a texture; a frame is then only the
// copying of textures, with each object's opacity applied to it as a whole.
class StageRenderer {
public:
    StageRenderer(SDL_Renderer* renderer, const FontFiles& fonts,
                  const std::filesystem::path& assets, const DrawStyle& style = defaultDrawStyle(),
                  std::ostream& warnings = std::cerr);

    // Draws over the whole output; the caller presents.
    void draw(const Stage& stage);
    // A short note over the view's top right corner, after `draw`.
    void drawNote(std::string_view note);
    // How the stage fits the renderer's output as it is now.
    Letterbox letterbox(const Content& content) const;
    // The renderer lost its textures: everything is made again when next needed.
    void dropTextures();
    // Pictures the game received are decoded off this thread; `wakeUp` is called there
    // when one is ready to be drawn.
    void setWakeUp(std::function<void()> wakeUp) { received_.setWakeUp(std::move(wakeUp)); }
    // Waits for the pictures still being decoded; true when there were any.
    bool awaitPictures();

private:
    struct Look {
        TextureHandle texture;
        SDL_Rect at{};  // output pixels
        std::uint64_t lastUsed = 0;
    };

    void drawBackdrop(const Content& content, const std::map<std::string, std::string>& art);
    void drawCaption(std::string_view caption);
    // A line of text on a rounded band at the top of the view, centred or at the right.
    void drawBand(std::string_view kind, std::string_view text, double size, double widest,
                  bool right);
    void drawObject(const Stage& stage, ObjectId id, const DrawContext& base);
    // The look under the key, painted by `paint` over the extent (stage units, turned
    // by `turn`) when it is not kept yet.
    const Look* lookFor(const std::string& key, const Rect& extent, const Affine& turn,
                        const std::function<void(Painter&)>& paint);

    SDL_Renderer* renderer_;
    const DrawStyle& style_;
    TextCache text_;
    PictureCache pictures_;
    ReceivedPictures received_;
    JoinedPicture joined_;
    Painter painter_;
    Letterbox box_;
    std::vector<Ink> inks_;  // per object, for the children of clips
    std::unordered_map<std::string, Look> looks_;
    std::string key_;
    std::uint64_t frame_ = 0;
};

}  // namespace keyhole::desktop
