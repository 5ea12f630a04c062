/*
 * Draws a stage into memory without a window and can save the result as a PNG. A session comes
 * first: it starts SDL and the font library and holds the fonts that the drawing functions take.
 * Drawing goes through a software renderer onto a plain surface, which is handed to the caller;
 * the screenshot writer only adds the stage's own size and the encoding.
 */
#include "platform/desktop/offscreen.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/desktop/draw_style.h"
#include "platform/desktop/stage_renderer.h"

namespace keyhole::desktop {

OffscreenSession::OffscreenSession(const char* tool, std::ostream& err) {
    // SDL reads the hint while video starts, so it has to be set before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string problem;
    fonts_ = findFonts(defaultDrawStyle(), problem);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !fonts_ || TTF_Init() != 0) {
        err << tool << ": cannot draw: " << (fonts_ ? SDL_GetError() : problem) << '\n';
        // Null fonts are the one sign of failure, also when they were found and SDL did not start.
        fonts_.reset();
    }
}

OffscreenSession::~OffscreenSession() {
    // TTF_Init is skipped when an earlier step failed, so there may be nothing to end here.
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

SurfaceHandle drawOffscreen(const Stage& stage, const FontFiles& fonts,
                            const std::filesystem::path& assets, int width, int height,
                            const Effects& effects, const std::optional<AuthorSheet>& author) {
    SurfaceHandle target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return nullptr;
    RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) return nullptr;
    {
        StageRenderer view(renderer.get(), fonts, assets);
        view.setEffects(effects);
        view.setAuthorSheet(author);
        view.draw(stage);
        // Drawn once: the pictures the game received are waited for.
        if (view.awaitPictures()) view.draw(stage);
        // Flushes the draw commands the renderer still holds, so that the surface is complete when
        // it is returned.
        SDL_RenderPresent(renderer.get());
    }
    return target;
}

std::string writeScreenshot(const Stage& stage, const FontFiles& fonts,
                            const std::filesystem::path& assets, const std::filesystem::path& out,
                            const std::optional<AuthorSheet>& author) {
    const Content& content = stage.content();
    SurfaceHandle picture =
        drawOffscreen(stage, fonts, assets, content.stageWidth, content.stageHeight, {}, author);
    if (!picture || IMG_SavePNG(picture.get(), out.c_str()) != 0) {
        return out.string() + ": cannot be written (" + SDL_GetError() + ")";
    }
    return {};
}

}  // namespace keyhole::desktop
