#include "platform/desktop/stage_renderer.h"

#include <algorithm>
#include <cmath>

namespace keyhole::desktop {

namespace {

SDL_Vertex corner(float x, float y, Colour c) { return {{x, y}, {c.r, c.g, c.b, c.a}, {0, 0}}; }

// A band from top to bottom colour, in output pixels.
void gradient(SDL_Renderer* renderer, float x, float y, float w, float h, Colour top, Colour bottom) {
    const SDL_Vertex v[] = {corner(x, y, top), corner(x + w, y, top), corner(x + w, y + h, bottom),
                            corner(x, y, top), corner(x + w, y + h, bottom), corner(x, y + h, bottom)};
    SDL_RenderGeometry(renderer, nullptr, v, 6, nullptr, 0);
}

// Darkens the corners of the view a little, so that it reads as a room rather than a
// flat page.
void vignette(SDL_Renderer* renderer, float w, float h) {
    const Colour clear = rgb(0x000000, 0), dark = rgb(0x000000, 0.28);
    std::vector<SDL_Vertex> v;
    constexpr int kSteps = 48;
    const float cx = w / 2, cy = h / 2;
    for (int i = 0; i < kSteps; ++i) {
        const double a0 = 6.283185307 * i / kSteps, a1 = 6.283185307 * (i + 1) / kSteps;
        auto at = [&](double a, double k) {
            return SDL_FPoint{static_cast<float>(cx + std::cos(a) * cx * k),
                              static_cast<float>(cy + std::sin(a) * cy * k)};
        };
        const SDL_FPoint i0 = at(a0, 0.55), i1 = at(a1, 0.55), o0 = at(a0, 1.45), o1 = at(a1, 1.45);
        v.insert(v.end(), {{i0, {0, 0, 0, clear.a}, {}}, {o0, {0, 0, 0, dark.a}, {}},
                           {o1, {0, 0, 0, dark.a}, {}}, {i0, {0, 0, 0, clear.a}, {}},
                           {o1, {0, 0, 0, dark.a}, {}}, {i1, {0, 0, 0, clear.a}, {}}});
    }
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

std::string_view artOf(const std::map<std::string, std::string>& art, const char* key) {
    auto it = art.find(key);
    return it == art.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, const FontFiles& fonts,
                             const std::filesystem::path& assets, const DrawStyle& style)
    : renderer_(renderer),
      style_(style),
      text_(renderer, fonts),
      pictures_(renderer, assets / "pictures"),
      painter_(renderer, text_) {}

Letterbox StageRenderer::letterbox(const Content& content) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(content.stageWidth, content.stageHeight, w, h);
}

void StageRenderer::dropTextures() {
    text_.clear();
    pictures_.clear();
    joined_.clear();
    backdrop_ = {};
}

void StageRenderer::draw(const Stage& stage) {
    const Content& content = stage.content();
    const Letterbox box = letterbox(content);
    painter_.setLetterbox(box);
    painter_.setInk({});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, style_.bars.r, style_.bars.g, style_.bars.b, 255);
    SDL_RenderClear(renderer_);
    if (box.scale <= 0 || stage.frame() < 1) return;
    const SDL_Rect area{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                        static_cast<int>(std::lround(content.stageWidth * box.scale)),
                        static_cast<int>(std::lround(content.stageHeight * box.scale))};
    SDL_RenderSetClipRect(renderer_, &area);

    const auto& art = content.stage().art[static_cast<std::size_t>(stage.frame() - 1)];
    drawBackdrop(stage, art);
    drawCaption(artOf(art, "caption"));

    DrawContext ctx{painter_, style_, pictures_, joined_,
                    {0, 0, static_cast<double>(content.stageWidth),
                     static_cast<double>(content.stageHeight)},
                    parseColour(artOf(art, "palette")).value_or(style_.defaultPalette)};
    inks_.resize(content.placements.size());
    for (ObjectId id : stage.drawList()) drawObject(stage, id, ctx);

    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.endFrame();
}

void StageRenderer::drawBackdrop(const Stage& stage,
                                 const std::map<std::string, std::string>& art) {
    const Content& content = stage.content();
    const Letterbox& box = painter_.letterbox();
    const Colour palette = parseColour(artOf(art, "palette")).value_or(style_.defaultPalette);
    const std::string picture(artOf(art, "background"));
    const int w = static_cast<int>(std::lround(content.stageWidth * box.scale));
    const int h = static_cast<int>(std::lround(content.stageHeight * box.scale));
    const bool cached = backdrop_.texture && backdrop_.palette == palette &&
                        backdrop_.picture == picture && backdrop_.width == w &&
                        backdrop_.height == h;
    if (!cached) {
        // Made once per look and size, then copied: the cheapest full-screen draw there is.
        backdrop_ = {palette, picture, w, h, TextureHandle()};
        if (SDL_RenderTargetSupported(renderer_)) {
            backdrop_.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_TARGET, w, h));
        }
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (backdrop_.texture) {
            SDL_SetRenderTarget(renderer_, backdrop_.texture.get());
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float view = static_cast<float>(style_.viewBottom * box.scale);
        const float ox = backdrop_.texture ? 0 : static_cast<float>(box.offsetX);
        const float oy = backdrop_.texture ? 0 : static_cast<float>(box.offsetY);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        gradient(renderer_, ox, oy, fw, view, lighter(palette, style_.backdropTopLight),
                 darker(palette, style_.backdropBottomDark));
        if (SDL_Texture* bg = pictures_.get(picture)) {
            const SDL_FRect dst{ox, oy, fw, view};
            SDL_RenderCopyF(renderer_, bg, nullptr, &dst);
        } else if (backdrop_.texture) {
            vignette(renderer_, fw, view);
        }
        gradient(renderer_, ox, oy + view, fw, fh - view, style_.inventoryBand,
                 darker(style_.inventoryBand, 0.4));
        const SDL_FRect edge{ox, oy + view, fw, std::max(2.0f, static_cast<float>(box.scale * 3))};
        SDL_SetRenderDrawColor(renderer_, style_.inventoryEdge.r, style_.inventoryEdge.g,
                               style_.inventoryEdge.b, 255);
        SDL_RenderFillRectF(renderer_, &edge);
        if (!backdrop_.texture) return;
        SDL_SetRenderTarget(renderer_, previous);
        const SDL_Rect area{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY), w, h};
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetTextureBlendMode(backdrop_.texture.get(), SDL_BLENDMODE_NONE);
    }
    const SDL_Rect dst{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY), w, h};
    SDL_RenderCopy(renderer_, backdrop_.texture.get(), nullptr, &dst);
}

void StageRenderer::drawCaption(std::string_view caption) {
    if (caption.empty()) return;
    const TextSpec spec{.face = Face::Bold, .size = style_.captionSize, .shadow = true};
    const double width = std::min(painter_.measure(caption, spec).x + 48, 820.0);
    const double stageW = painter_.letterbox().stageWidth;
    const Rect band{(stageW - width) / 2, 14, width, style_.captionSize * 1.75};
    painter_.fill(painter_.roundRect(band, band.h / 2), style_.captionBand);
    painter_.text(caption, {band.x + 18, band.y + 2, band.w - 36, band.h - 4}, spec,
                  style_.captionInk);
}

void StageRenderer::drawObject(const Stage& stage, ObjectId id, DrawContext& ctx) {
    const Content& content = stage.content();
    const Placement& placed = stage.placement(id);
    const ObjectState& state = stage.object(id);
    const ObjectId owner = content.timelines[static_cast<std::size_t>(placed.timeline)].owner;
    const Ink outer = owner == kNoObject ? Ink{} : inks_[static_cast<std::size_t>(owner)];
    const Rect bounds = stage.boundsOf(id);

    // Clips hand their opacity, tint and turn down to their children.
    Ink ink = outer;
    if (state.rotation != 0) {
        ink.transform = Transform::rotation(state.rotation, centreOf(bounds)).then(outer.transform);
    }
    if (state.tinted) ink.tint = rgb(state.tint);
    ink.opacity = outer.opacity * state.opacity();
    inks_[static_cast<std::size_t>(id)] = ink;
    if (!stage.shown(id)) return;

    const ArtStyle& art = artStyleOf(placed);
    ObjectLook look;
    look.placement = &placed;
    look.state = &state;
    look.bounds = bounds;
    look.parent = owner == kNoObject ? ctx.stage : stage.boundsOf(owner);
    look.light = state.opacity();
    if (placed.kind == ObjectKind::Clip && placed.ownTimeline >= 0) {
        const auto& labels = content.timelines[static_cast<std::size_t>(placed.ownTimeline)].labels;
        if (state.ownFrame >= 1 && state.ownFrame <= static_cast<int>(labels.size())) {
            look.ownFrameLabel = labels[static_cast<std::size_t>(state.ownFrame - 1)];
        }
    }

    Ink drawn = ink;
    if (art.opacityIsLight) drawn.opacity = outer.opacity;
    painter_.setInk(drawn);
    if (!art.cutsPicture && !look.attr("picture").empty()) {
        const std::string_view name = look.attr("picture");
        SDL_Texture* picture = ink.tint ? pictures_.silhouette(name) : pictures_.get(name);
        if (picture) {
            painter_.setInk(ink);
            painter_.texture(picture, nullptr, bounds);
            if (placed.kind == ObjectKind::Text) {
                painter_.text(state.text, bounds, {.face = Face::Bold, .size = bounds.h * 0.6},
                              look.colour("ink", inkOn(style_.pictureFill)));
            }
            return;
        }
    }
    art.draw(ctx, look);
}

}  // namespace keyhole::desktop
