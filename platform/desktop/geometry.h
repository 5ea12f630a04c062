#pragma once

#include <optional>

#include "runtime/content.h"

namespace keyhole::desktop {

struct Point {
    double x = 0, y = 0;
};

inline Point centreOf(const Rect& rect) { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }

// A turn about a point, possibly composed with the turns of enclosing clips: always a
// rotation followed by a shift, so text and pictures can follow it with one angle.
class Transform {
public:
    static Transform rotation(double degrees, Point centre);

    // This transform applied first, then `outer`.
    Transform then(const Transform& outer) const;
    Point apply(Point p) const;
    double degrees() const { return degrees_; }
    bool turns() const { return degrees_ != 0; }

private:
    double cos_ = 1, sin_ = 0, dx_ = 0, dy_ = 0, degrees_ = 0;
};

// How the logical stage sits in the output: scaled to fit, centred, bars around it.
struct Letterbox {
    double scale = 1;
    double offsetX = 0, offsetY = 0;
    int outputWidth = 0, outputHeight = 0;
    int stageWidth = 0, stageHeight = 0;

    static Letterbox fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight);

    Point toPixels(Point stage) const {
        return {offsetX + stage.x * scale, offsetY + stage.y * scale};
    }
    // The stage point under an output pixel, or nothing over the bars.
    std::optional<Point> toStage(Point pixel) const;
};

}  // namespace keyhole::desktop
