#pragma once

#include <SDL.h>

#include <string>

#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// The renderer a window draws with, and why it was chosen.
struct WindowRenderer {
    RendererHandle renderer;
    std::string description;  // "software (no graphics device)", "opengl", ...
};

// Opens the window's renderer. A graphics driver that draws in software itself (a GL
// without a graphics device behind it) is slower and far bigger than SDL's own software
// renderer, so that one is taken instead; SDL_RENDER_DRIVER still decides when set.
// Null renderer on failure, with SDL's error set.
WindowRenderer openWindowRenderer(SDL_Window* window);

// Whether a GL renderer's driver rasterizes on the processor, from its renderer string.
bool isSoftwareGl(std::string_view glRenderer);

}  // namespace keyhole::desktop
