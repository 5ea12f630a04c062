/*
 * Works out where things land on the screen: pictures fitted into boxes, points turned and scaled,
 * the stage centred in its output. Affine maps chain through then() and are undone by inverse().
 * Letterbox::fit() settles one scale and offset, which toPixels() and toStage() apply in opposite
 * directions.
 */
#include "platform/desktop/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keyhole::desktop {

Rect keepingShape(double width, double height, const Rect& box, double slack) {
    if (width <= 0 || height <= 0) return box;
    const double scale = std::min(box.w / width, box.h / height);
    const double w = width * scale, h = height * scale;
    // A 3 by 2 picture in a 100 by 67 box scales by 33.33 to a height of 66.67; the gap of 0.33 is
    // under a slack of 1, so the whole box is used.
    if (box.w - w < slack && box.h - h < slack) return box;
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

Affine Affine::rotation(double degrees, Point centre) {
    const double radians = degrees * std::numbers::pi / 180;
    const double cos = std::cos(radians), sin = std::sin(radians);
    // p' = c + R (p - c)
    return {cos,
            -sin,
            sin,
            cos,
            centre.x - (cos * centre.x - sin * centre.y),
            centre.y - (sin * centre.x + cos * centre.y)};
}

Affine Affine::inverse() const {
    const double det = a * d - b * c;
    // A map that flattens the plane cannot be undone; the zero map sends each point to the origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    Affine inv{d / det, -b / det, -c / det, a / det, 0, 0};
    // From p' = M p + t follows p = M^-1 p' - M^-1 t, so the shift also goes through the inverted
    // matrix.
    inv.e = -(inv.a * e + inv.b * f);
    inv.f = -(inv.c * e + inv.d * f);
    return inv;
}

Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.b * c, o.a * b + o.b * d,       o.c * a + o.d * c,
            o.c * b + o.d * d, o.a * e + o.b * f + o.e, o.c * e + o.d * f + o.f};
}

Letterbox Letterbox::fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight) {
    Letterbox box;
    box.stageWidth = stageWidth;
    box.stageHeight = stageHeight;
    box.outputWidth = outputWidth;
    box.outputHeight = outputHeight;
    if (stageWidth <= 0 || stageHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        // Scale 0 makes toStage() answer nothing instead of dividing by it.
        box.scale = 0;
        return box;
    }
    // An 800 by 600 stage in a 1920 by 1080 output gets min(2.4, 1.8) = 1.8: it is 1440 pixels
    // wide, with offsetX 240 and offsetY 0.
    box.scale = std::min(static_cast<double>(outputWidth) / stageWidth,
                         static_cast<double>(outputHeight) / stageHeight);
    // Whole-pixel offsets keep the stage's edges crisp.
    box.offsetX = std::floor((outputWidth - stageWidth * box.scale) / 2);
    box.offsetY = std::floor((outputHeight - stageHeight * box.scale) / 2);
    return box;
}

std::optional<Point> Letterbox::toStage(Point pixel) const {
    if (scale <= 0) return std::nullopt;
    const Point stage{(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale};
    // The far edges are excluded, so a result lies within 0 <= x < stageWidth, and likewise for y.
    if (stage.x < 0 || stage.y < 0 || stage.x >= stageWidth || stage.y >= stageHeight) {
        return std::nullopt;
    }
    return stage;
}

}  // namespace keyhole::desktop
