#pragma once

#include <optional>
#include <string_view>

namespace keyhole {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a PNG, JPEG, GIF or WebP picture declares in its header, read before anything
// is decoded, so that a small file cannot unpack into a huge picture unnoticed; nothing
// for bytes that do not begin as one of those pictures does.
std::optional<PictureSize> declaredPictureSize(std::string_view bytes);

}  // namespace keyhole
