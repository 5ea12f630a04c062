#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop/colour.h"
#include "platform/desktop/geometry.h"
#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// Where the colours of an image go: kept (multiplied by the ink), or replaced by the
// ink's colour so that the image shows its shape in one colour.
enum class ImageInk : std::uint8_t { Multiply, Replace };

// Pixels in memory with premultiplied alpha, and the two ways art is put on them: an
// outline filled with antialiased edges, and an image mapped onto them. Blending is
// exact, so translucent parts drawn over each other compose as they would on screen.
class Canvas {
public:
    Canvas(int width, int height);

    // Clears the canvas to a new size, keeping its storage: one canvas serves every look.
    void reset(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Fills inside the contours, in canvas pixels; where contours nest with opposite
    // turning they cut holes (a stroke is its outer edge and its inner edge).
    void fill(std::span<const std::vector<Point>> contours, Colour colour);
    // Draws an image (straight-alpha ARGB8888) through a map from the image's pixels to
    // the canvas's, sampled bilinearly unless the map is a whole-pixel shift.
    void image(const SDL_Surface* source, const SDL_Rect& region, const Affine& toCanvas,
               Colour ink, ImageInk use);
    // Rows from top to bottom going from one colour to another; no blending.
    void gradient(int top, int bottom, Colour from, Colour to);
    // Darkens towards the corners by up to `strength`.
    void vignette(int bottom, double strength);

    // The smallest rectangle holding every pixel painted (empty when none is).
    SDL_Rect paintedBounds() const;
    // The pixels of the rectangle as a straight-alpha ARGB8888 surface, for a texture.
    SurfaceHandle toSurface(const SDL_Rect& part) const;
    SurfaceHandle toSurface() const { return toSurface({0, 0, width_, height_}); }
    // Turns the rectangle's pixels into straight alpha in place, for a texture to copy
    // them from; its first pixel, rows `width()` pixels apart. Painting on afterwards
    // would go wrong: the canvas is done with.
    const std::uint32_t* straighten(const SDL_Rect& part);
    // The premultiplied pixel at (x, y), for checks.
    std::uint32_t pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

private:
    void blend(std::uint32_t& dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
               std::uint32_t a) const;

    int width_, height_;
    std::vector<std::uint32_t> pixels_;  // 0xAARRGGBB, premultiplied
    std::vector<float> cover_;           // scratch for the rasterizer
};

}  // namespace keyhole::desktop
