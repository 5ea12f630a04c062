#pragma once

#include <optional>

#include "runtime/content.h"

namespace keyhole::desktop {

struct Point {
    double x = 0, y = 0;
};

inline Point centreOf(const Rect& rect) { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }

// The largest rectangle of the proportions width : height centred in the box, or the box
// itself where that rectangle falls short of it by less than `slack` both ways: a raster
// rounds its sides to whole pixels.
Rect keepingShape(double width, double height, const Rect& box, double slack = 0);

// A map of the plane: p' = (a x + b y + e, c x + d y + f). Objects turn about their
// centres and children turn with their clips; pictures are also scaled into place.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // Clockwise on the screen, whose y grows downward.
    static Affine rotation(double degrees, Point centre);
    static Affine scaling(double sx, double sy, Point shift) {
        return {sx, 0, 0, sy, shift.x, shift.y};
    }

    Point apply(Point p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    Affine inverse() const;
    // This map applied first, then `outer`.
    Affine then(const Affine& outer) const;
    bool operator==(const Affine&) const = default;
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
    Affine toPixels() const { return Affine::scaling(scale, scale, {offsetX, offsetY}); }
    // The stage point under an output pixel, or nothing over the bars.
    std::optional<Point> toStage(Point pixel) const;
};

}  // namespace keyhole::desktop
