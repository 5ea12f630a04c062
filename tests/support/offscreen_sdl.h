#pragma once

#include "platform/desktop/text_cache.h"

namespace keyhole::test {

// SDL on its offscreen video and silent audio drivers, with the font library, started
// once for the test program; the game's fonts.
const desktop::FontFiles& offscreenSdl();

}  // namespace keyhole::test
