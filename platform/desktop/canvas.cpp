/*
 * Draws shapes and pictures in software into an array of 32-bit pixels whose colours are
 * premultiplied by their alpha. Outlines become coverage through cells of signed area, pictures
 * are sampled back through the inverse of their transform, and both end in blend, while gradients
 * overwrite and the vignette darkens in place. Pixels leave as straight alpha, either copied by
 * toSurface or converted where they lie by straighten. After straighten the converted part no
 * longer suits blend, so the canvas needs a reset before it is drawn on again.
 */
#include "platform/desktop/canvas.h"

#include <algorithm>
#include <cmath>

namespace keyhole::desktop {

namespace {

// x * y / 255, rounded, for x and y in 0..255.
std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    // Divides by 255 without a division: 255 * 255 + 128 is 65153, adding its own high part 254
    // gives 65407, and the shift gives 255, so full times full stays full.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Adds the area a line covers to the cells right of it, one row at a time: summed
// along a row, the cells give how much of each pixel lies inside the outline.
void accumulate(std::vector<float>& cover, int stride, int rows, Point p0, Point p1) {
    // A horizontal line bounds no area along a row, and would divide by zero in the slope below.
    if (p0.y == p1.y) return;
    // Lines going down count positive and lines going up negative, so the two sides of a shape
    // cancel to zero beyond its far edge.
    float dir = 1;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1;
    }
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    double x = p0.x;
    double yStart = p0.y;
    // The part above the first row is dropped, moving x along the slope: starting at y -2 with a
    // slope of 0.5, x moves on by 1.
    if (yStart < 0) {
        x -= yStart * dxdy;
        yStart = 0;
    }
    const double yEnd = std::min(p1.y, static_cast<double>(rows));
    // Clamping to the width without its two spare cells keeps the write to the next cell inside
    // the row. A line left of the area is pulled to column 0 and still covers the row; one right
    // of it lands in a cell that is not drawn.
    const double right = stride - 2;
    for (int y = static_cast<int>(yStart); y < yEnd; ++y) {
        const double top = std::max(static_cast<double>(y), yStart);
        const double bottom = std::min(static_cast<double>(y + 1), yEnd);
        const double dy = bottom - top;
        const double xNext = x + dxdy * dy;
        const float d = static_cast<float>(dy) * dir;
        float* row = cover.data() + static_cast<std::size_t>(y) * stride;
        const double x0 = std::clamp(std::min(x, xNext), 0.0, right);
        const double x1 = std::clamp(std::max(x, xNext), 0.0, right);
        const int x0i = static_cast<int>(x0);
        const double x0floor = x0i;
        const int x1i = static_cast<int>(std::ceil(x1));
        // The line stays within one pixel column, so its mean position splits the height: from x
        // 2.2 to 2.6 over a full row the mean is 0.4, cell 2 gets 0.6 and cell 3 gets 0.4.
        if (x1i <= x0i + 1) {
            const double middle = 0.5 * (x0 + x1) - x0floor;
            row[x0i] += static_cast<float>(d - d * middle);
            row[x0i + 1] += static_cast<float>(d * middle);
        } else {
            // The line crosses several columns: a small triangle at each end, even steps of s
            // between. From x 0.5 to 2.5 over a full row, s is 0.5 and the cells get 0.0625,
            // 0.4375, 0.4375 and 0.0625. Their sum is the row's whole height, so pixels further
            // right are fully covered.
            const double s = 1 / (x1 - x0);
            const double x0f = x0 - x0floor;
            const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
            const double x1f = x1 - x1i + 1;
            const double am = 0.5 * s * x1f * x1f;
            row[x0i] += static_cast<float>(d * a0);
            if (x1i == x0i + 2) {
                row[x0i + 1] += static_cast<float>(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - x0f);
                row[x0i + 1] += static_cast<float>(d * (a1 - a0));
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += static_cast<float>(d * s);
                const double a2 = a1 + (x1i - x0i - 3) * s;
                row[x1i - 1] += static_cast<float>(d * (1 - a2 - am));
            }
            row[x1i] += static_cast<float>(d * am);
        }
        x = xNext;
    }
}

}  // namespace

// A side of zero or less becomes one pixel, so the pixel array is never empty.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

void Canvas::reset(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

// r, g and b must already be multiplied by a. Then no sum exceeds 255 and none spills into the
// neighbouring channel in pack: alpha 128 over an opaque pixel keeps 127 of it and gives 255.
void Canvas::blend(std::uint32_t& dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                   std::uint32_t a) const {
    // Premultiplied "over": what lies beneath shows through by what is left.
    const std::uint32_t keep = 255 - a;
    const std::uint32_t da = dst >> 24, dr = (dst >> 16) & 255, dg = (dst >> 8) & 255,
                        db = dst & 255;
    dst = pack(a + mul255(da, keep), r + mul255(dr, keep), g + mul255(dg, keep),
               b + mul255(db, keep));
}

void Canvas::fill(std::span<const std::vector<Point>> contours, Colour colour) {
    if (colour.a == 0) return;
    // The extents start inside out, so contours without any points leave left at or beyond right
    // and nothing is drawn.
    double minX = width_, minY = height_, maxX = 0, maxY = 0;
    for (const auto& contour : contours) {
        for (const Point& p : contour) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    const int left = std::max(0, static_cast<int>(std::floor(minX)));
    const int top = std::max(0, static_cast<int>(std::floor(minY)));
    const int right = std::min(width_, static_cast<int>(std::ceil(maxX)) + 1);
    const int bottom = std::min(height_, static_cast<int>(std::ceil(maxY)) + 1);
    if (left >= right || top >= bottom) return;
    const int w = right - left, h = bottom - top, stride = w + 2;
    cover_.assign(static_cast<std::size_t>(stride) * h, 0.0f);
    for (const auto& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Point& a = contour[i];
            // The last point is joined to the first, so contours need not repeat it.
            const Point& b = contour[(i + 1) % contour.size()];
            // Points are shifted to the box's corner, since the cells span only the part of the
            // canvas the shape can touch.
            accumulate(cover_, stride, h, {a.x - left, a.y - top}, {b.x - left, b.y - top});
        }
    }
    const float alpha = colour.a;
    const std::uint32_t solid = pack(colour.a, mul255(colour.r, colour.a),
                                     mul255(colour.g, colour.a), mul255(colour.b, colour.a));
    for (int y = 0; y < h; ++y) {
        const float* row = cover_.data() + static_cast<std::size_t>(y) * stride;
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(top + y) * width_ + left;
        float sum = 0;
        for (int x = 0; x < w; ++x) {
            sum += row[x];
            // The absolute value makes the direction of an outline irrelevant, and the cap keeps
            // overlapping contours of one direction from counting twice. A contour running the
            // other way inside another cancels it and leaves a hole.
            const float cover = std::min(1.0f, std::fabs(sum));
            // Whole pixels of an opaque colour cover what is beneath.
            if (cover >= 1.0f && colour.a == 255) {
                out[x] = solid;
                continue;
            }
            // Coverage is never negative, so adding a half rounds.
            const auto a = static_cast<std::uint32_t>(cover * alpha + 0.5f);  // NOLINT
            if (a == 0) continue;
            blend(out[x], mul255(colour.r, a), mul255(colour.g, a), mul255(colour.b, a), a);
        }
    }
}

void Canvas::image(const SDL_Surface* source, const SDL_Rect& region, const Affine& toCanvas,
                   Colour ink, ImageInk use) {
    // Texels are read as raw 32-bit ARGB, so a surface of another format is not drawn at all.
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || region.w <= 0 ||
        region.h <= 0 || ink.a == 0) {
        return;
    }
    // The transform may turn or mirror the picture, so the area to visit comes from all four
    // corners.
    const Point corners[] = {toCanvas.apply({0, 0}), toCanvas.apply({double(region.w), 0}),
                             toCanvas.apply({double(region.w), double(region.h)}),
                             toCanvas.apply({0, double(region.h)})};
    double minX = width_, minY = height_, maxX = 0, maxY = 0;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int left = std::max(0, static_cast<int>(std::floor(minX)));
    const int top = std::max(0, static_cast<int>(std::floor(minY)));
    const int right = std::min(width_, static_cast<int>(std::ceil(maxX)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(maxY)));
    const auto* base = static_cast<const std::uint8_t*>(source->pixels);
    // A texel premultiplied, or clear outside the region.
    auto texel = [&](int u, int v, std::uint32_t& a, std::uint32_t& r, std::uint32_t& g,
                     std::uint32_t& b) {
        // Smoothing at the border reads one texel beyond the region. Taking it as clear fades the
        // edge, and keeps whatever lies beside the region in the source out of the result.
        if (u < 0 || v < 0 || u >= region.w || v >= region.h) {
            a = r = g = b = 0;
            return;
        }
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
            base + static_cast<std::ptrdiff_t>(region.y + v) * source->pitch)[region.x + u];
        a = p >> 24;
        r = mul255((p >> 16) & 255, a), g = mul255((p >> 8) & 255, a), b = mul255(p & 255, a);
    };
    auto put = [&](std::uint32_t& dst, std::uint32_t a, std::uint32_t r, std::uint32_t g,
                   std::uint32_t b) {
        // Replace takes only the shape from the picture's alpha and all the colour from the ink;
        // otherwise the ink tints the picture, and white leaves it as it is.
        if (use == ImageInk::Replace) {
            r = mul255(ink.r, a), g = mul255(ink.g, a), b = mul255(ink.b, a);
        } else {
            r = mul255(r, ink.r), g = mul255(g, ink.g), b = mul255(b, ink.b);
        }
        // The ink's opacity scales colour and alpha alike, so the pixel stays premultiplied for
        // blend.
        if (ink.a != 255)
            a = mul255(a, ink.a), r = mul255(r, ink.a), g = mul255(g, ink.a), b = mul255(b, ink.a);
        if (a) blend(dst, r, g, b, a);
    };
    // Unscaled, unturned and moved by whole pixels, each canvas pixel is exactly one texel and
    // needs no smoothing.
    const bool shiftOnly = toCanvas.a == 1 && toCanvas.b == 0 && toCanvas.c == 0 &&
                           toCanvas.d == 1 && toCanvas.e == std::floor(toCanvas.e) &&
                           toCanvas.f == std::floor(toCanvas.f);
    const Affine back = toCanvas.inverse();
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = left; x < right; ++x) {
            std::uint32_t a, r, g, b;
            if (shiftOnly) {
                texel(x - static_cast<int>(toCanvas.e), y - static_cast<int>(toCanvas.f), a, r, g,
                      b);
            } else {
                // Pixels and texels are compared at their centres, hence the halves. At double
                // size, canvas pixel 3 has its centre at 3.5, which maps back to 1.75 and then
                // 1.25: texel 1 counts for 0.75 and texel 2 for 0.25.
                const Point uv = back.apply({x + 0.5, y + 0.5});
                const double u = uv.x - 0.5, v = uv.y - 0.5;
                const int u0 = static_cast<int>(std::floor(u)),
                          v0 = static_cast<int>(std::floor(v));
                // An index of -1 is kept, because its right or lower neighbour is the region's
                // first texel.
                if (u0 < -1 || v0 < -1 || u0 >= region.w || v0 >= region.h) continue;
                const double fu = u - u0, fv = v - v0;
                std::uint32_t t[4][4];
                texel(u0, v0, t[0][0], t[0][1], t[0][2], t[0][3]);
                texel(u0 + 1, v0, t[1][0], t[1][1], t[1][2], t[1][3]);
                texel(u0, v0 + 1, t[2][0], t[2][1], t[2][2], t[2][3]);
                texel(u0 + 1, v0 + 1, t[3][0], t[3][1], t[3][2], t[3][3]);
                std::uint32_t mixed[4];
                // Mixing premultiplied values gives clear texels no weight in the colour, so edges
                // take on no dark or foreign fringe.
                for (int k = 0; k < 4; ++k) {
                    const double top2 = t[0][k] + (double(t[1][k]) - t[0][k]) * fu;
                    const double low2 = t[2][k] + (double(t[3][k]) - t[2][k]) * fu;
                    mixed[k] = static_cast<std::uint32_t>(std::lround(top2 + (low2 - top2) * fv));
                }
                a = mixed[0], r = mixed[1], g = mixed[2], b = mixed[3];
            }
            if (a) put(row[x], a, r, g, b);
        }
    }
}

void Canvas::gradient(int top, int bottom, Colour from, Colour to) {
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, top, height_);
    for (int y = top; y < bottom; ++y) {
        // The mix runs from 0 on the first row to 1 on the last, in five rows by steps of 0.25. A
        // single row uses 0, which avoids dividing by zero. The colours' own alpha is ignored: the
        // rows become opaque.
        const Colour c = mix(from, to, bottom - top > 1 ? double(y - top) / (bottom - top - 1) : 0);
        const std::uint32_t p = pack(255, c.r, c.g, c.b);
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, p);
    }
}

void Canvas::vignette(int bottom, double strength) {
    bottom = std::clamp(bottom, 0, height_);
    const float cx = static_cast<float>(width_) / 2, cy = static_cast<float>(bottom) / 2;
    std::vector<float> across(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - cx) / cx;
        // The horizontal part is the same for every row, so it is squared once here.
        across[static_cast<std::size_t>(x)] = dx * dx;
    }
    const auto darkest = static_cast<float>(strength);
    for (int y = 0; y < bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        const float dy = (static_cast<float>(y) + 0.5f - cy) / cy;
        const float down = dy * dy;
        // A pixel and its mirror across the middle are darkened alike, and a row's
        // darkening stops short of the middle: each half is walked from its edge.
        // Neighbours mostly hold the same colour and get the same darkening.
        std::uint32_t before = 0, after = 0, keptBefore = 256;
        auto darken = [&](std::uint32_t& p, std::uint32_t keep) {
            if (p != before || keep != keptBefore) {
                before = p;
                keptBefore = keep;
                after = pack(p >> 24, mul255((p >> 16) & 255, keep), mul255((p >> 8) & 255, keep),
                             mul255(p & 255, keep));
            }
            p = after;
        };
        // An odd width includes the middle column, which is its own mirror and must be darkened
        // only once: of 5 columns, 0 pairs with 4, 1 with 3, and 2 stands alone.
        for (int x = 0; x < (width_ + 1) / 2; ++x) {
            // Untouched in the middle, darker towards the corners along a smooth step.
            const float t = (across[static_cast<std::size_t>(x)] + down - 0.3f) / 1.3f;
            // The distance shrinks towards the middle, so once a pixel is untouched the rest of
            // the half is too.
            if (t <= 0) break;
            const float s = std::min(t, 1.0f);
            // Where the squares add up to 1, t is about 0.54 and the smooth step about 0.56; a
            // strength of 0.5 then keeps 183 of 255.
            const auto keep = static_cast<std::uint32_t>(255 * (1 - darkest * s * s * (3 - 2 * s)));
            darken(row[x], keep);
            if (const int mirror = width_ - 1 - x; mirror != x) darken(row[mirror], keep);
        }
    }
}

SDL_Rect Canvas::paintedBounds() const {
    int left = width_, right = -1, top = height_, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        int first = 0;
        while (first < width_ && (row[first] >> 24) == 0) ++first;
        if (first == width_) continue;
        // The row is known to hold a painted pixel, so this walk back needs no lower bound.
        int last = width_ - 1;
        while ((row[last] >> 24) == 0) --last;
        left = std::min(left, first), right = std::max(right, last);
        top = std::min(top, y), bottom = y;
    }
    // right is still -1 only if no row had a painted pixel.
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// A premultiplied pixel as straight alpha.
std::uint32_t straight(std::uint32_t p) {
    // Undoes the premultiplication, rounding to the nearest: a channel of 64 at alpha 128 becomes
    // (64 * 255 + 64) / 128, which is 128. The cap holds a channel that exceeds its alpha at 255,
    // and clear pixels skip the division by zero.
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto channel = [a](std::uint32_t c) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    };
    return pack(a, channel((p >> 16) & 255), channel((p >> 8) & 255), channel(p & 255));
}

}  // namespace

// The part must lie within the canvas. The canvas keeps its premultiplied pixels, so it can be
// drawn on afterwards; the handle is empty if SDL cannot create the surface.
SurfaceHandle Canvas::toSurface(const SDL_Rect& part) const {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(
        0, std::max(part.w, 1), std::max(part.h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return surface;
    for (int y = 0; y < part.h; ++y) {
        // Rows are placed by the surface's pitch, which may be wider than its pixels.
        auto* out =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
        const std::uint32_t* in =
            pixels_.data() + static_cast<std::size_t>(part.y + y) * width_ + part.x;
        std::transform(in, in + part.w, out, straight);
    }
    return surface;
}

// Converts in place and returns the part's first pixel inside the canvas's own storage, so no copy
// is made. Rows lie a full canvas width apart, not part.w, and the pointer lasts only until the
// storage is reset. Converting the same part twice would divide by alpha twice.
const std::uint32_t* Canvas::straighten(const SDL_Rect& part) {
    for (int y = 0; y < part.h; ++y) {
        std::uint32_t* row =
            pixels_.data() + static_cast<std::size_t>(part.y + y) * width_ + part.x;
        std::transform(row, row + part.w, row, straight);
    }
    return pixels_.data() + static_cast<std::size_t>(part.y) * width_ + part.x;
}

}  // namespace keyhole::desktop
