#include "platform/desktop/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keyhole::desktop {

Transform Transform::rotation(double degrees, Point centre) {
    Transform t;
    const double radians = degrees * std::numbers::pi / 180;
    t.cos_ = std::cos(radians);
    t.sin_ = std::sin(radians);
    // p' = c + R (p - c)
    t.dx_ = centre.x - (t.cos_ * centre.x - t.sin_ * centre.y);
    t.dy_ = centre.y - (t.sin_ * centre.x + t.cos_ * centre.y);
    t.degrees_ = degrees;
    return t;
}

Transform Transform::then(const Transform& outer) const {
    Transform t;
    t.cos_ = outer.cos_ * cos_ - outer.sin_ * sin_;
    t.sin_ = outer.sin_ * cos_ + outer.cos_ * sin_;
    t.dx_ = outer.cos_ * dx_ - outer.sin_ * dy_ + outer.dx_;
    t.dy_ = outer.sin_ * dx_ + outer.cos_ * dy_ + outer.dy_;
    t.degrees_ = degrees_ + outer.degrees_;
    return t;
}

Point Transform::apply(Point p) const {
    return {cos_ * p.x - sin_ * p.y + dx_, sin_ * p.x + cos_ * p.y + dy_};
}

Letterbox Letterbox::fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight) {
    Letterbox box;
    box.stageWidth = stageWidth;
    box.stageHeight = stageHeight;
    box.outputWidth = outputWidth;
    box.outputHeight = outputHeight;
    if (stageWidth <= 0 || stageHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        box.scale = 0;
        return box;
    }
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
    if (stage.x < 0 || stage.y < 0 || stage.x >= stageWidth || stage.y >= stageHeight) {
        return std::nullopt;
    }
    return stage;
}

}  // namespace keyhole::desktop
