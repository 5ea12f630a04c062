#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/desktop/canvas.h"
#include "platform/desktop/colour.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/geometry.h"
#include "platform/desktop/text_cache.h"

namespace keyhole::desktop {

// What every stroke of one object is drawn with: its opacity, its tint (which paints
// every part in that one colour and keeps each part's own alpha) and its turn.
struct Ink {
    double opacity = 1;
    std::optional<Colour> tint;
    Affine transform;
};

enum class Align : std::uint8_t { Centre, Left, Top };

struct TextSpec {
    Face face = Face::Regular;
    double size = 18;   // stage units; shrunk to fit the box
    bool wrap = false;  // break lines at the box's width
    Align align = Align::Centre;
    bool shadow = false;  // a soft dark copy behind, for text over pictures
};

enum class Direction : std::uint8_t { Up, Down, Left, Right };

// Draws in stage coordinates onto a canvas through the letterbox, with antialiased
// edges.
class Painter {
public:
    explicit Painter(TextCache& text) : textCache_(text) {}

    void setCanvas(Canvas* canvas) { canvas_ = canvas; }
    Canvas* canvas() const { return canvas_; }
    void setLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }
    void setInk(const Ink& ink) { ink_ = ink; }
    const Ink& ink() const { return ink_; }
    TextCache& texts() const { return textCache_; }

    void fill(std::span<const Point> path, Colour colour);
    void stroke(std::span<const Point> path, double width, Colour colour, bool closed = true);
    // Shrinks the size until the text fits the box.
    void text(std::string_view text, const Rect& box, const TextSpec& textSpec, Colour colour);
    // The room the text takes at that text size, in stage units.
    Point measure(std::string_view text, const TextSpec& textSpec);
    // The image's region (or all of it) into the box, turned with the ink; a tint shows
    // the image's shape in the tint's colour.
    void image(const SDL_Surface* image, const SDL_Rect* region, const Rect& box);
    // The whole picture into the box in its own proportions, centred; where those differ
    // from the box's by less than the rounding of a raster to whole pixels, it fills
    // the box.
    void picture(const SDL_Surface* picture, const Rect& box);

    // Outlines, with as many segments as their size on screen needs.
    std::vector<Point> rect(const Rect& r) const;
    std::vector<Point> roundRect(const Rect& r, double radius) const;
    std::vector<Point> ellipse(const Rect& r) const;
    std::vector<Point> arc(Point centre, double radius, double fromDeg, double toDeg) const;
    std::vector<Point> star(const Rect& r, int points) const;
    std::vector<Point> arrow(const Rect& r, Direction direction) const;

private:
    Colour paint(Colour colour) const;
    Affine toCanvas() const { return ink_.transform.then(box_.toPixels()); }
    std::vector<Point> toPixels(std::span<const Point> path) const;
    int segmentsFor(double radius) const;

    TextCache& textCache_;
    Canvas* canvas_ = nullptr;
    Letterbox box_;
    Ink ink_;
};

}  // namespace keyhole::desktop
