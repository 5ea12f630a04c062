/*
 * Starts SDL and its font library without a screen or sound device, and finds the fonts for the
 * default draw style. The work sits in a static's initialiser, so it runs on the first call and
 * later calls share the result.
 */
#include "support/offscreen_sdl.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace keyhole::test {

const desktop::FontFiles& offscreenSdl() {
    static const desktop::FontFiles fonts = [] {
        // SDL reads the driver hints while a subsystem starts, so they are set before SDL_Init.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Windows drawn by the software renderer straight into memory, with no GL
        // library loaded behind them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        EXPECT_EQ(TTF_Init(), 0) << TTF_GetError();
        std::atexit([] {
            // Shut down in the reverse order of starting.
            TTF_Quit();
            SDL_Quit();
        });
        std::string problem;
        auto found = desktop::findFonts(desktop::defaultDrawStyle(), problem);
        EXPECT_TRUE(found) << problem;
        return found.value_or(desktop::FontFiles{});
    }();
    return fonts;
}

}  // namespace keyhole::test
