#include "platform/desktop/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keyhole::desktop {

namespace {

constexpr double kPi = std::numbers::pi;

SDL_Vertex vertex(SDL_FPoint p, Colour c) {
    return {p, {c.r, c.g, c.b, c.a}, {0, 0}};
}

double cross(SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
    return (a.x - o.x) * static_cast<double>(b.y - o.y) -
           (a.y - o.y) * static_cast<double>(b.x - o.x);
}

double signedArea(const std::vector<SDL_FPoint>& pts) {
    double area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const SDL_FPoint& a = pts[i];
        const SDL_FPoint& b = pts[(i + 1) % pts.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

// Unit outward miters at each vertex, scaled so that offsetting by them moves every
// edge by one unit.
std::vector<SDL_FPoint> miters(const std::vector<SDL_FPoint>& pts, bool closed) {
    const std::size_t n = pts.size();
    const double side = closed && signedArea(pts) < 0 ? -1 : 1;
    auto normal = [&](std::size_t from, std::size_t to) {
        const double dx = pts[to].x - pts[from].x, dy = pts[to].y - pts[from].y;
        const double len = std::hypot(dx, dy);
        if (len == 0) return SDL_FPoint{0, 0};
        return SDL_FPoint{static_cast<float>(side * dy / len), static_cast<float>(-side * dx / len)};
    };
    std::vector<SDL_FPoint> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = i == 0 && !closed, last = i + 1 == n && !closed;
        const SDL_FPoint a = first ? normal(0, 1) : normal((i + n - 1) % n, i);
        const SDL_FPoint b = last ? normal(n - 2, n - 1) : normal(i, (i + 1) % n);
        double mx = a.x + b.x, my = a.y + b.y;
        const double len = std::hypot(mx, my);
        if (len < 1e-9) {
            out[i] = a;
            continue;
        }
        mx /= len, my /= len;
        const double along = std::max(mx * a.x + my * a.y, 0.3);  // limits sharp spikes
        out[i] = {static_cast<float>(mx / along), static_cast<float>(my / along)};
    }
    return out;
}

std::vector<SDL_FPoint> offset(const std::vector<SDL_FPoint>& pts,
                               const std::vector<SDL_FPoint>& miter, double by) {
    std::vector<SDL_FPoint> out(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        out[i] = {static_cast<float>(pts[i].x + miter[i].x * by),
                  static_cast<float>(pts[i].y + miter[i].y * by)};
    }
    return out;
}

bool convex(const std::vector<SDL_FPoint>& pts) {
    int sign = 0;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double c = cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
        if (std::fabs(c) < 1e-6) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Triangles of a simple polygon: a fan when convex, else ear clipping.
std::vector<int> triangulate(const std::vector<SDL_FPoint>& pts) {
    std::vector<int> out;
    const int n = static_cast<int>(pts.size());
    if (n < 3) return out;
    if (convex(pts)) {
        for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
        return out;
    }
    const double orient = signedArea(pts) > 0 ? 1 : -1;
    std::vector<int> left(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) left[static_cast<std::size_t>(i)] = i;
    auto inside = [&](SDL_FPoint p, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
        return orient * cross(a, b, p) >= 0 && orient * cross(b, c, p) >= 0 &&
               orient * cross(c, a, p) >= 0;
    };
    std::size_t guard = left.size() * left.size();
    std::size_t i = 0;
    while (left.size() > 3 && guard-- > 0) {
        const std::size_t m = left.size();
        const int a = left[(i + m - 1) % m], b = left[i % m], c = left[(i + 1) % m];
        bool ear = orient * cross(pts[a], pts[b], pts[c]) > 0;
        for (std::size_t k = 0; ear && k < m; ++k) {
            const int p = left[k];
            if (p != a && p != b && p != c && inside(pts[p], pts[a], pts[b], pts[c])) ear = false;
        }
        if (ear) {
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % m));
        } else {
            ++i;
        }
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), textCache_(text) {}

Colour Painter::paint(Colour colour) const {
    if (ink_.tint) {
        const std::uint8_t alpha = colour.a;
        colour = *ink_.tint;
        colour.a = alpha;
    }
    return faded(colour, ink_.opacity);
}

std::vector<SDL_FPoint> Painter::toPixels(std::span<const Point> path) const {
    std::vector<SDL_FPoint> out;
    out.reserve(path.size());
    for (const Point& p : path) {
        const Point px = box_.toPixels(ink_.transform.apply(p));
        const SDL_FPoint f{static_cast<float>(px.x), static_cast<float>(px.y)};
        if (!out.empty() && std::fabs(out.back().x - f.x) < 0.01f &&
            std::fabs(out.back().y - f.y) < 0.01f) {
            continue;
        }
        out.push_back(f);
    }
    while (out.size() > 1 && std::fabs(out.front().x - out.back().x) < 0.01f &&
           std::fabs(out.front().y - out.back().y) < 0.01f) {
        out.pop_back();
    }
    return out;
}

void Painter::fill(std::span<const Point> path, Colour colour) {
    const Colour c = paint(colour);
    if (c.a == 0) return;
    const auto pts = toPixels(path);
    if (pts.size() < 3) return;
    const auto miter = miters(pts, true);
    const auto inner = offset(pts, miter, -0.5);
    const auto outer = offset(pts, miter, 0.5);
    const auto triangles = triangulate(inner);
    vertices_.clear();
    for (int index : triangles) vertices_.push_back(vertex(inner[static_cast<std::size_t>(index)], c));
    // A one-pixel ring that fades out: the antialiased edge.
    const Colour clear = faded(c, 0);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const std::size_t j = (i + 1) % pts.size();
        vertices_.insert(vertices_.end(), {vertex(inner[i], c), vertex(outer[i], clear),
                                           vertex(outer[j], clear), vertex(inner[i], c),
                                           vertex(outer[j], clear), vertex(inner[j], c)});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
}

void Painter::stroke(std::span<const Point> path, double width, Colour colour, bool closed) {
    const Colour c = paint(colour);
    if (c.a == 0) return;
    const auto pts = toPixels(path);
    if (pts.size() < 2) return;
    const double half = std::max(width * box_.scale, 1.0) / 2;
    const auto miter = miters(pts, closed);
    const auto in = offset(pts, miter, -(half - 0.5));
    const auto out = offset(pts, miter, half - 0.5);
    const auto inFade = offset(pts, miter, -(half + 0.5));
    const auto outFade = offset(pts, miter, half + 0.5);
    const Colour clear = faded(c, 0);
    vertices_.clear();
    auto quad = [&](SDL_FPoint a, Colour ca, SDL_FPoint b, Colour cb, SDL_FPoint d, Colour cd,
                    SDL_FPoint e, Colour ce) {
        vertices_.insert(vertices_.end(), {vertex(a, ca), vertex(b, cb), vertex(d, cd),
                                           vertex(a, ca), vertex(d, cd), vertex(e, ce)});
    };
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const std::size_t j = (i + 1) % n;
        quad(in[i], c, out[i], c, out[j], c, in[j], c);
        quad(out[i], c, outFade[i], clear, outFade[j], clear, out[j], c);
        quad(inFade[i], clear, in[i], c, in[j], c, inFade[j], clear);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
}

void Painter::text(std::string_view text, const Rect& box, const TextSpec& spec, Colour colour) {
    if (text.empty() || box.w <= 0 || box.h <= 0 || box_.scale <= 0) return;
    const Colour c = paint(colour);
    if (c.a == 0) return;
    const int boxW = std::max(1, static_cast<int>(box.w * box_.scale));
    const int boxH = std::max(1, static_cast<int>(box.h * box_.scale));
    int pixels = std::max(1, static_cast<int>(std::lround(spec.size * box_.scale)));
    TextCache::Text t = textCache_.get(spec.face, pixels, text, spec.wrap ? boxW : 0);
    for (int attempt = 0; attempt < 4 && t.texture && (t.width > boxW || t.height > boxH);
         ++attempt) {
        const double shrink = std::min(static_cast<double>(boxW) / t.width,
                                       static_cast<double>(boxH) / t.height);
        const int smaller = std::min(pixels - 1, static_cast<int>(pixels * shrink));
        if (smaller < 6) break;
        pixels = smaller;
        t = textCache_.get(spec.face, pixels, text, spec.wrap ? boxW : 0);
    }
    if (!t.texture) return;
    const double w = t.width / box_.scale, h = t.height / box_.scale;
    Point centre = centreOf(box);
    if (spec.align == Align::Left) centre.x = box.x + w / 2;
    if (spec.align == Align::Top) centre.y = box.y + h / 2;
    const Point at = box_.toPixels(ink_.transform.apply(centre));
    const SDL_FRect dst{static_cast<float>(at.x - t.width / 2.0),
                        static_cast<float>(at.y - t.height / 2.0), static_cast<float>(t.width),
                        static_cast<float>(t.height)};
    auto blit = [&](SDL_FRect where, Colour ink) {
        SDL_SetTextureColorMod(t.texture, ink.r, ink.g, ink.b);
        SDL_SetTextureAlphaMod(t.texture, ink.a);
        SDL_RenderCopyExF(renderer_, t.texture, nullptr, &where, ink_.transform.degrees(), nullptr,
                          SDL_FLIP_NONE);
    };
    if (spec.shadow) {
        const float step = static_cast<float>(std::max(1.0, 1.5 * box_.scale));
        blit({dst.x + step, dst.y + step, dst.w, dst.h},
             faded(rgb(0x000000, 0.6), c.a / 255.0));
    }
    blit(dst, c);
}

Point Painter::measure(std::string_view text, const TextSpec& spec) {
    if (text.empty() || box_.scale <= 0) return {};
    const int pixels = std::max(1, static_cast<int>(std::lround(spec.size * box_.scale)));
    const TextCache::Text t = textCache_.get(spec.face, pixels, text, 0);
    return {t.width / box_.scale, t.height / box_.scale};
}

void Painter::texture(SDL_Texture* texture, const SDL_Rect* source, const Rect& box) {
    if (!texture) return;
    const Point at = box_.toPixels(ink_.transform.apply(centreOf(box)));
    const double w = box.w * box_.scale, h = box.h * box_.scale;
    const SDL_FRect dst{static_cast<float>(at.x - w / 2), static_cast<float>(at.y - h / 2),
                        static_cast<float>(w), static_cast<float>(h)};
    const Colour c = paint(ink_.tint ? *ink_.tint : rgb(0xffffff));
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer_, texture, source, &dst, ink_.transform.degrees(), nullptr,
                      SDL_FLIP_NONE);
}

void Painter::fillPixels(const SDL_Rect& rect, Colour colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer_, &rect);
}

int Painter::segmentsFor(double radius) const {
    const double pixels = radius * box_.scale;
    return std::clamp(static_cast<int>(std::ceil(2 * kPi * pixels / 5)), 12, 160);
}

std::vector<Point> Painter::rect(const Rect& r) const {
    return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

std::vector<Point> Painter::roundRect(const Rect& r, double radius) const {
    radius = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
    if (radius * box_.scale < 0.75) return rect(r);
    const int quarter = std::max(2, segmentsFor(radius) / 4);
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(quarter + 1) * 4);
    const Point corners[] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int c = 0; c < 4; ++c) {
        const double start = -kPi / 2 + c * kPi / 2;
        for (int i = 0; i <= quarter; ++i) {
            const double a = start + (kPi / 2) * i / quarter;
            out.push_back({corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    }
    return out;
}

std::vector<Point> Painter::ellipse(const Rect& r) const {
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
    const int n = std::max(2, static_cast<int>(segmentsFor(radius) * std::fabs(toDeg - fromDeg) / 360));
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
        const double a = -kPi / 2 + kPi * i / points;
        const double k = i % 2 == 0 ? 1.0 : 0.45;
        out.push_back({c.x + r.w / 2 * k * std::cos(a), c.y + r.h / 2 * k * std::sin(a)});
    }
    return out;
}

std::vector<Point> Painter::arrow(const Rect& r, Direction direction) const {
    // An arrow pointing up in a unit square, then laid into the box.
    static constexpr Point kUp[] = {{0.5, 0},    {1, 0.48}, {0.68, 0.48}, {0.68, 1},
                                    {0.32, 1},   {0.32, 0.48}, {0, 0.48}};
    std::vector<Point> out;
    for (Point p : kUp) {
        Point q = p;
        switch (direction) {
            case Direction::Up: break;
            case Direction::Down: q = {p.x, 1 - p.y}; break;
            case Direction::Left: q = {p.y, p.x}; break;
            case Direction::Right: q = {1 - p.y, p.x}; break;
        }
        out.push_back({r.x + q.x * r.w, r.y + q.y * r.h});
    }
    return out;
}

}  // namespace keyhole::desktop
