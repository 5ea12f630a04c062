#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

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
    Transform transform;
};

enum class Align : std::uint8_t { Centre, Left, Top };

struct TextSpec {
    Face face = Face::Regular;
    double size = 18;     // stage units; shrunk to fit the box
    bool wrap = false;    // break lines at the box's width
    Align align = Align::Centre;
    bool shadow = false;  // a soft dark copy behind, for text over pictures
};

enum class Direction : std::uint8_t { Up, Down, Left, Right };

// Draws in stage coordinates onto the output through the letterbox, with antialiased
// edges. Paths are closed outlines that are star-shaped about their centroid.
class Painter {
public:
    Painter(SDL_Renderer* renderer, TextCache& text);

    SDL_Renderer* renderer() const { return renderer_; }
    void setLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }
    void setInk(const Ink& ink) { ink_ = ink; }
    const Ink& ink() const { return ink_; }

    void fill(std::span<const Point> path, Colour colour);
    void stroke(std::span<const Point> path, double width, Colour colour, bool closed = true);
    // Shrinks the size until the text fits the box.
    void text(std::string_view text, const Rect& box, const TextSpec& spec, Colour colour);
    // The size the text takes at the spec's size, in stage units.
    Point measure(std::string_view text, const TextSpec& spec);
    // The texture's region (or all of it) into the box, turned with the ink.
    void texture(SDL_Texture* texture, const SDL_Rect* source, const Rect& box);
    // Untransformed, unclipped: a plain rectangle in output pixels.
    void fillPixels(const SDL_Rect& rect, Colour colour);

    // Outlines, with as many segments as their size on screen needs.
    std::vector<Point> rect(const Rect& r) const;
    std::vector<Point> roundRect(const Rect& r, double radius) const;
    std::vector<Point> ellipse(const Rect& r) const;
    std::vector<Point> arc(Point centre, double radius, double fromDeg, double toDeg) const;
    std::vector<Point> star(const Rect& r, int points) const;
    std::vector<Point> arrow(const Rect& r, Direction direction) const;

private:
    Colour paint(Colour colour) const;
    std::vector<SDL_FPoint> toPixels(std::span<const Point> path) const;
    int segmentsFor(double radius) const;

    SDL_Renderer* renderer_;
    TextCache& textCache_;
    Letterbox box_;
    Ink ink_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace keyhole::desktop
