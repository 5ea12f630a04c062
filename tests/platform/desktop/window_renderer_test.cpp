#include "platform/desktop/window_renderer.h"

#include <gtest/gtest.h>

#include "support/offscreen_sdl.h"

namespace keyhole {
namespace {

TEST(WindowRendererTest, GlDriversThatDrawInSoftwareAreKnownByName) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa GLX Software Rasterizer", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
    }
}

TEST(WindowRendererTest, AWindowGetsARendererThatSaysWhatItIs) {
    test::offscreenSdl();
    desktop::WindowHandle window(SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window) << SDL_GetError();
    const desktop::WindowRenderer opened = desktop::openWindowRenderer(window.get());
    ASSERT_TRUE(opened.renderer) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(opened.renderer.get(), &info), 0);
    EXPECT_EQ(opened.description.substr(0, std::string_view(info.name).size()), info.name);
}

}  // namespace
}  // namespace keyhole
