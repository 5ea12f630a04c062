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

// The proportions an SVG picture's root element states: the width and height of its
// viewBox, else its width and height attributes (in whatever units they give); nothing
// when it states neither, or states a size that is not positive.
struct VectorShape {
    double width = 0;
    double height = 0;
};
std::optional<VectorShape> declaredVectorShape(std::string_view svg);

}  // namespace keyhole
