#include "platform/desktop/window_renderer.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace keyhole::desktop {

namespace {

// Without a device node of a graphics card, the only GL there is draws in software.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidia0"}) {
        if (std::filesystem::exists(node, ec)) return true;
    }
    return false;
#else
    return true;
#endif
}

// The GL driver's own name of itself; "" when the renderer is not GL's.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (std::string_view(info.name).substr(0, 6) != "opengl") return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's software renderer draws into the window's surface, which SDL would otherwise
// hand to a GL renderer of its own to show: the GL that was just avoided.
RendererHandle softwareRenderer(SDL_Window* window) {
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return RendererHandle(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

std::string nameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

}  // namespace

bool isSoftwareGl(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe",
                                                           "Software Rasterizer", "SWR"};
    for (std::string_view name : kSoftware) {
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

WindowRenderer openWindowRenderer(SDL_Window* window) {
    WindowRenderer out;
    const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!asked && !hasGraphicsDevice()) {
        out.renderer = softwareRenderer(window);
        out.description = "software (no graphics device)";
        return out;
    }
    out.renderer.reset(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (out.renderer) {
        const std::string gl = glRendererOf(out.renderer.get());
        if (asked || !isSoftwareGl(gl)) {
            out.description = nameOf(out.renderer.get()) + (gl.empty() ? "" : " (" + gl + ")");
            return out;
        }
        out.renderer.reset();
        out.renderer = softwareRenderer(window);
        out.description = "software (the graphics driver, " + gl + ", draws in software)";
        return out;
    }
    out.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    out.description = "software (no accelerated renderer)";
    return out;
}

}  // namespace keyhole::desktop
