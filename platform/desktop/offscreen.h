#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/desktop/author_sheet.h"
#include "platform/desktop/effects.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/text_cache.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// SDL on its offscreen driver with the font library, for the tools that draw the game
// into files; ends both when it goes. Null fonts when they could not be started, with
// what went wrong written to `err` under the tool's name.
class OffscreenSession {
public:
    OffscreenSession(const char* tool, std::ostream& err);
    ~OffscreenSession();
    OffscreenSession(const OffscreenSession&) = delete;
    OffscreenSession& operator=(const OffscreenSession&) = delete;
    const FontFiles* fonts() const { return fonts_ ? &*fonts_ : nullptr; }

private:
    std::optional<FontFiles> fonts_;
};

// The stage's current view drawn into memory at the given output size, the way the
// window draws it, with the software renderer. SDL's video must be started (the
// offscreen driver will do). Null on failure, with SDL's error set.
SurfaceHandle drawOffscreen(const Stage& stage, const FontFiles& fonts,
                            const std::filesystem::path& assets, int width, int height,
                            const Effects& effects = {},
                            const std::optional<AuthorSheet>& author = std::nullopt);

// The same at the stage's own size, written as a PNG; "" or what went wrong.
std::string writeScreenshot(const Stage& stage, const FontFiles& fonts,
                            const std::filesystem::path& assets, const std::filesystem::path& out,
                            const std::optional<AuthorSheet>& author = std::nullopt);

}  // namespace keyhole::desktop
