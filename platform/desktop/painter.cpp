/*
 * Turns outlines, text and pictures given in stage units into pixel calls on a canvas. The outline
 * builders return plain points, which fill and stroke then carry through the ink's turn and the
 * letterbox and hand over as filled contours; even a stroke is filled as a band. Canvas, letterbox
 * and ink are set beforehand and hold until they are set again. Curves take their number of
 * segments from the letterbox's scale, so the letterbox has to be set before an outline is built,
 * not just before it is drawn.
 */
#include "platform/desktop/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keyhole::desktop {

namespace {

constexpr double kPi = std::numbers::pi;

// Shoelace sum: the sign tells which way the outline turns. With y growing downwards, clockwise on
// screen is positive: (0,0), (1,0), (1,1), (0,1) gives 2 / 2 = 1.
double signedArea(const std::vector<Point>& pts) {
    double area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Outward miters at each vertex, scaled so that offsetting by them moves every edge by
// one unit.
std::vector<Point> miters(const std::vector<Point>& pts, bool closed) {
    const std::size_t n = pts.size();
    // Turning the normals by the winding makes them point outwards for either direction. An open
    // path has no outside, and its stroke uses both sides anyway.
    const double side = closed && signedArea(pts) < 0 ? -1 : 1;
    auto normal = [&](std::size_t from, std::size_t to) {
        const double dx = pts[to].x - pts[from].x, dy = pts[to].y - pts[from].y;
        const double len = std::hypot(dx, dy);
        // A zero normal adds nothing to the sum below, so the neighbouring edge alone decides the
        // miter.
        if (len == 0) return Point{0, 0};
        return Point{side * dy / len, -side * dx / len};
    };
    std::vector<Point> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The ends of an open path use their single edge for both normals, which cuts the stroke
        // off square. This needs at least two points, which stroke checks.
        const bool first = i == 0 && !closed, last = i + 1 == n && !closed;
        const Point a = first ? normal(0, 1) : normal((i + n - 1) % n, i);
        const Point b = last ? normal(n - 2, n - 1) : normal(i, (i + 1) % n);
        double mx = a.x + b.x, my = a.y + b.y;
        const double len = std::hypot(mx, my);
        // The path doubles back on itself here: the two normals cancel and have no common
        // direction, so the first one is used.
        if (len < 1e-9) {
            out[i] = a;
            continue;
        }
        mx /= len, my /= len;
        // The cosine of half the angle between the normals; dividing by it keeps the edges, not
        // the corner, one unit away. A right angle with normals (0,-1) and (1,0) gives 0.707 and
        // the miter (1,-1). The floor of 0.3 keeps a miter to about 3.3 units.
        const double along = std::max(mx * a.x + my * a.y, 0.3);  // limits sharp spikes
        out[i] = {mx / along, my / along};
    }
    return out;
}

std::vector<Point> offset(const std::vector<Point>& pts, const std::vector<Point>& miter,
                          double by) {
    std::vector<Point> out(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        out[i] = {pts[i].x + miter[i].x * by, pts[i].y + miter[i].y * by};
    }
    return out;
}

}  // namespace

Colour Painter::paint(Colour colour) const {
    if (ink_.tint) {
        // Only the part's alpha counts here, not the tint's own; `image` does use the tint's
        // alpha.
        const std::uint8_t alpha = colour.a;
        colour = *ink_.tint;
        colour.a = alpha;
    }
    return faded(colour, ink_.opacity);
}

std::vector<Point> Painter::toPixels(std::span<const Point> path) const {
    const Affine map = toCanvas();
    std::vector<Point> out;
    out.reserve(path.size());
    for (const Point& p : path) {
        const Point px = map.apply(p);
        // Points closer than a hundredth of a pixel to the last one kept are dropped, as so short
        // an edge gives no dependable normal.
        if (!out.empty() && std::fabs(out.back().x - px.x) < 0.01 &&
            std::fabs(out.back().y - px.y) < 0.01) {
            continue;
        }
        out.push_back(px);
    }
    // Contours and closed strokes join the last point to the first themselves, so a repeated start
    // would be an edge without length.
    while (out.size() > 1 && std::fabs(out.front().x - out.back().x) < 0.01 &&
           std::fabs(out.front().y - out.back().y) < 0.01) {
        out.pop_back();
    }
    return out;
}

void Painter::fill(std::span<const Point> path, Colour colour) {
    const Colour c = paint(colour);
    if (!canvas_ || c.a == 0) return;
    const std::vector<Point> contours[] = {toPixels(path)};
    if (contours[0].size() >= 3) canvas_->fill(contours, c);
}

void Painter::stroke(std::span<const Point> path, double width, Colour colour, bool closed) {
    const Colour c = paint(colour);
    if (!canvas_ || c.a == 0) return;
    const auto pts = toPixels(path);
    if (pts.size() < 2 || (closed && pts.size() < 3)) return;
    // No stroke is thinner than one pixel: width 0.5 at scale 1.5 is 0.75, raised to 1, so each
    // side moves by 0.5.
    const double half = std::max(width * box_.scale, 1.0) / 2;
    const auto miter = miters(pts, closed);
    auto outer = offset(pts, miter, half);
    auto inner = offset(pts, miter, -half);
    std::reverse(inner.begin(), inner.end());
    if (closed) {
        // The ring between the two edges: the inner one turns the other way.
        const std::vector<Point> contours[] = {std::move(outer), std::move(inner)};
        canvas_->fill(contours, c);
    } else {
        // Out along one side and back along the other makes one closed band.
        outer.insert(outer.end(), inner.begin(), inner.end());
        const std::vector<Point> contours[] = {std::move(outer)};
        canvas_->fill(contours, c);
    }
}

void Painter::text(std::string_view text, const Rect& box, const TextSpec& textSpec,
                   Colour colour) {
    if (!canvas_ || text.empty() || box.w <= 0 || box.h <= 0 || box_.scale <= 0) return;
    const Colour c = paint(colour);
    if (c.a == 0) return;
    const int boxW = std::max(1, static_cast<int>(box.w * box_.scale));
    const int boxH = std::max(1, static_cast<int>(box.h * box_.scale));
    int pixels = std::max(1, static_cast<int>(std::lround(textSpec.size * box_.scale)));
    TextCache::Text t = textCache_.get(textSpec.face, pixels, text, textSpec.wrap ? boxW : 0);
    // Each try rasterizes again, because glyph widths and line breaks do not follow the size
    // exactly. Text 200 wide in a box of 150 goes from 24 pixels to 18. The size falls by at least
    // one each time, so a tiny overflow still makes progress. After four tries, or when the next
    // size would be under 6, the text is drawn as it is, even if it overflows.
    for (int attempt = 0; attempt < 4 && t.surface && (t.width > boxW || t.height > boxH);
         ++attempt) {
        const double shrink =
            std::min(static_cast<double>(boxW) / t.width, static_cast<double>(boxH) / t.height);
        const int smaller = std::min(pixels - 1, static_cast<int>(pixels * shrink));
        if (smaller < 6) break;
        pixels = smaller;
        t = textCache_.get(textSpec.face, pixels, text, textSpec.wrap ? boxW : 0);
    }
    if (!t.surface) return;
    // Back to stage units, so that the alignment is settled before the turn and the text turns
    // along with its object. Left keeps the text centred vertically, Top keeps it centred
    // horizontally.
    const double w = t.width / box_.scale, h = t.height / box_.scale;
    Point centre = centreOf(box);
    if (textSpec.align == Align::Left) centre.x = box.x + w / 2;
    if (textSpec.align == Align::Top) centre.y = box.y + h / 2;
    const Point at = toCanvas().apply(centre);
    // Text is rasterized at its size on screen, so it is only turned and placed; upright
    // text lands on whole pixels and stays crisp.
    const Affine& turn = ink_.transform;
    // Only the linear part is compared: an object that is moved but neither turned nor scaled
    // still counts as upright.
    const bool upright = turn.a == 1 && turn.b == 0 && turn.c == 0 && turn.d == 1;
    Affine place{turn.a, turn.b, turn.c, turn.d, 0, 0};
    // The middle of the bitmap after the turn; subtracting it puts that middle on `at`. Upright
    // text of 101 x 21 centred on (200, 100) would start at (149.5, 89.5) and is rounded to (150,
    // 90).
    const Point half = place.apply({t.width / 2.0, t.height / 2.0});
    place.e = upright ? std::round(at.x - half.x) : at.x - half.x;
    place.f = upright ? std::round(at.y - half.y) : at.y - half.y;
    const SDL_Rect all{0, 0, t.width, t.height};
    if (textSpec.shadow) {
        Affine below = place;
        // The step is added after the turn, so the shadow falls down and to the right on screen
        // however the object is turned. Upright text steps by whole pixels, 2 at scale 1, to keep
        // the shadow as crisp as the text.
        const double step =
            upright ? std::max(1.0, std::round(1.5 * box_.scale)) : 1.5 * box_.scale;
        below.e += step;
        below.f += step;
        // Drawn before the text, to lie beneath it, and faded by the text's final alpha, so that
        // both vanish together.
        canvas_->image(t.surface, all, below, faded(rgb(0x000000, 0.6), c.a / 255.0),
                       ImageInk::Replace);
    }
    canvas_->image(t.surface, all, place, c, ImageInk::Replace);
}

Point Painter::measure(std::string_view text, const TextSpec& textSpec) {
    if (text.empty() || box_.scale <= 0) return {};
    // The same rounding as in `text`, so the measure matches what is drawn there unless wrapping
    // or shrinking changes it.
    const int pixels = std::max(1, static_cast<int>(std::lround(textSpec.size * box_.scale)));
    const TextCache::Text t = textCache_.get(textSpec.face, pixels, text, 0);
    return {t.width / box_.scale, t.height / box_.scale};
}

void Painter::image(const SDL_Surface* image, const SDL_Rect* region, const Rect& box) {
    if (!canvas_ || !image) return;
    const SDL_Rect part = region ? *region : SDL_Rect{0, 0, image->w, image->h};
    if (part.w <= 0 || part.h <= 0) return;
    const Affine map =
        Affine::scaling(box.w / part.w, box.h / part.h, {box.x, box.y}).then(toCanvas());
    if (ink_.tint) {
        canvas_->image(image, part, map, faded(*ink_.tint, ink_.opacity), ImageInk::Replace);
    } else {
        // Multiplying by white leaves the picture's colours alone, so only the opacity has an
        // effect.
        canvas_->image(image, part, map, faded(rgb(0xffffff), ink_.opacity), ImageInk::Multiply);
    }
}

void Painter::picture(const SDL_Surface* picture, const Rect& box) {
    if (!picture || box_.scale <= 0) return;
    // The last argument is two screen pixels in stage units, 1 at scale 2; the check above keeps
    // the scale from being zero here.
    image(picture, nullptr, keepingShape(picture->w, picture->h, box, 2 / box_.scale));
}

int Painter::segmentsFor(double radius) const {
    const double pixels = radius * box_.scale;
    // About one segment for every 5 pixels of the circumference: radius 20 at scale 1 gives 125.7
    // / 5, rounded up to 26. The limits keep small circles round and large ones affordable.
    return std::clamp(static_cast<int>(std::ceil(2 * kPi * pixels / 5)), 12, 160);
}

std::vector<Point> Painter::rect(const Rect& r) const {
    return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

std::vector<Point> Painter::roundRect(const Rect& r, double radius) const {
    // At most half the shorter side, or opposite corners would overlap. At exactly half,
    // neighbouring corners share a point, which toPixels drops.
    radius = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
    if (radius * box_.scale < 0.75) return rect(r);
    const int quarter = std::max(2, segmentsFor(radius) / 4);
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(quarter + 1) * 4);
    // Clockwise on screen from the top right, to match the angles below, which start straight up.
    // The straight sides appear where one corner's last point joins the next one's first.
    const Point corners[] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int c = 0; c < 4; ++c) {
        const double start = -kPi / 2 + c * kPi / 2;
        for (int i = 0; i <= quarter; ++i) {
            const double a = start + (kPi / 2) * i / quarter;
            out.push_back(
                {corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    }
    return out;
}

std::vector<Point> Painter::ellipse(const Rect& r) const {
    // The longer half-axis sets the count, so the flatter sides are smooth too.
    const int n = segmentsFor(std::max(r.w, r.h) / 2);
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(n));
    const Point c = centreOf(r);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        out.push_back({c.x + r.w / 2 * std::cos(a), c.y + r.h / 2 * std::sin(a)});
    }
    return out;
}

std::vector<Point> Painter::arc(Point centre, double radius, double fromDeg, double toDeg) const {
    // The arc's share of a full circle's segments: radius 20 at scale 1 over 90 degrees gives 26 /
    // 4, cut to 6, hence 7 points with both ends. Degrees run clockwise on screen from the right,
    // and backwards when `toDeg` is the smaller.
    const int n =
        std::max(2, static_cast<int>(segmentsFor(radius) * std::fabs(toDeg - fromDeg) / 360));
    std::vector<Point> out;
    for (int i = 0; i <= n; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / n) * kPi / 180;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

std::vector<Point> Painter::star(const Rect& r, int points) const {
    std::vector<Point> out;
    const Point c = centreOf(r);
    for (int i = 0; i < points * 2; ++i) {
        // The first tip points straight up, and tips alternate with notches at 0.45 of the radius:
        // 5 points make 10 vertices, 36 degrees apart.
        const double a = -kPi / 2 + kPi * i / points;
        const double k = i % 2 == 0 ? 1.0 : 0.45;
        out.push_back({c.x + r.w / 2 * k * std::cos(a), c.y + r.h / 2 * k * std::sin(a)});
    }
    return out;
}

std::vector<Point> Painter::arrow(const Rect& r, Direction direction) const {
    // An arrow pointing up in a unit square, then laid into the box.
    static constexpr Point kUp[] = {{0.5, 0},  {1, 0.48},    {0.68, 0.48}, {0.68, 1},
                                    {0.32, 1}, {0.32, 0.48}, {0, 0.48}};
    std::vector<Point> out;
    for (Point p : kUp) {
        Point q = p;
        // The tip (0.5, 0) goes to (0.5, 1) for Down, (0, 0.5) for Left and (1, 0.5) for Right.
        // Down and Left are mirrored, so their outline runs the other way round; `miters` allows
        // for that.
        switch (direction) {
            case Direction::Up:
                break;
            case Direction::Down:
                q = {p.x, 1 - p.y};
                break;
            case Direction::Left:
                q = {p.y, p.x};
                break;
            case Direction::Right:
                q = {1 - p.y, p.x};
                break;
        }
        out.push_back({r.x + q.x * r.w, r.y + q.y * r.h});
    }
    return out;
}

}  // namespace keyhole::desktop
