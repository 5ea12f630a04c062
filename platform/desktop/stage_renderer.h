#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/art_styles.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/joined_picture.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/picture_cache.h"
#include "platform/desktop/text_cache.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// Draws the stage's current frame: the view's background and caption, then every shown
// object in drawing order with its run-time state, scaled into the output with bars.
class StageRenderer {
public:
    StageRenderer(SDL_Renderer* renderer, const FontFiles& fonts,
                  const std::filesystem::path& assets, const DrawStyle& style = defaultDrawStyle());

    // Draws over the whole output; the caller presents.
    void draw(const Stage& stage);
    // How the stage fits the renderer's output as it is now.
    Letterbox letterbox(const Content& content) const;
    // The renderer lost its textures: everything is made again when next needed.
    void dropTextures();

private:
    void drawBackdrop(const Stage& stage, const std::map<std::string, std::string>& art);
    void drawCaption(std::string_view caption);
    void drawObject(const Stage& stage, ObjectId id, DrawContext& ctx);

    SDL_Renderer* renderer_;
    const DrawStyle& style_;
    TextCache text_;
    PictureCache pictures_;
    JoinedPicture joined_;
    Painter painter_;
    std::vector<Ink> inks_;  // per object, for the children of clips

    struct Backdrop {
        Colour palette;
        std::string picture;
        int width = 0, height = 0;
        TextureHandle texture;
    };
    Backdrop backdrop_;
};

}  // namespace keyhole::desktop
