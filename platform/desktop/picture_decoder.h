#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// The widest or highest picture drawn, in pixels, as its header declares it.
constexpr int kWidestPicture = 8192;

// Decodes a PNG, JPEG, GIF or WebP file's bytes into an ARGB8888 surface; safe on any
// thread. Null, with `problem` saying why in words of its own, for bytes that are no such
// picture, are broken, or declare more than `widest` pixels across or down. Nothing is
// written to the terminal by the decoding libraries.
SurfaceHandle decodePicture(std::string_view bytes, std::string& problem,
                            int widest = kWidestPicture);

}  // namespace keyhole::desktop
