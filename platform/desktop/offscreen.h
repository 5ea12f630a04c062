#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/effects.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/text_cache.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// The stage's current view drawn into memory at the given output size, the way the
// window draws it, with the software renderer. SDL's video must be started (the
// offscreen driver will do). Null on failure, with SDL's error set.
SurfaceHandle drawOffscreen(const Stage& stage, const FontFiles& fonts,
                            const std::filesystem::path& assets, int width, int height,
                            const Effects& effects = {});

// The same at the stage's own size, written as a PNG; "" or what went wrong.
std::string writeScreenshot(const Stage& stage, const FontFiles& fonts,
                            const std::filesystem::path& assets, const std::filesystem::path& out);

}  // namespace keyhole::desktop
