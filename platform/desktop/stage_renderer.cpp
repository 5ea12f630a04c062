#include "platform/desktop/stage_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/canvas.h"

namespace keyhole::desktop {

namespace {

constexpr std::uint64_t kKeepFrames = 120;

std::string_view artOf(const std::map<std::string, std::string>& art, const char* key) {
    auto it = art.find(key);
    return it == art.end() ? std::string_view{} : std::string_view(it->second);
}

// Looks are told apart by every value that changes how they are painted.
void add(std::string& key, double value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

void add(std::string& key, const Rect& r) {
    add(key, r.x), add(key, r.y), add(key, r.w), add(key, r.h);
}

void add(std::string& key, std::string_view text) {
    add(key, static_cast<double>(text.size()));
    key += text;
}

// The largest rectangle of the picture's shape that fits within the holder's edges,
// centred in it.
Rect fitted(const SDL_Surface& picture, const Rect& holder) {
    const double margin = std::min({16.0, holder.w / 8, holder.h / 8});
    const Rect inside{holder.x + margin, holder.y + margin, holder.w - 2 * margin,
                      holder.h - 2 * margin};
    const double scale = std::min(inside.w / picture.w, inside.h / picture.h);
    const double w = picture.w * scale, h = picture.h * scale;
    return {inside.x + (inside.w - w) / 2, inside.y + (inside.h - h) / 2, w, h};
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, const FontFiles& fonts,
                             const std::filesystem::path& assets, const DrawStyle& style,
                             std::ostream& warnings)
    : renderer_(renderer),
      style_(style),
      text_(fonts),
      pictures_(assets / "pictures", warnings),
      painter_(text_) {}

bool StageRenderer::awaitPictures() {
    const bool waited = received_.decoding();
    received_.awaitAll();
    return waited;
}

Letterbox StageRenderer::letterbox(const Content& content) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(content.stageWidth, content.stageHeight, w, h);
}

void StageRenderer::dropTextures() { looks_.clear(); }

void StageRenderer::draw(const Stage& stage) {
    const Content& content = stage.content();
    const Letterbox box = letterbox(content);
    // Looks are painted at their size on screen: a new size paints them all again.
    if (box.scale != box_.scale || box.offsetX != box_.offsetX || box.offsetY != box_.offsetY) {
        looks_.clear();
    }
    box_ = box;
    painter_.setLetterbox(box_);
    painter_.setInk({});
    ++frame_;
    const SDL_Rect area{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
                        static_cast<int>(std::lround(content.stageWidth * box_.scale)),
                        static_cast<int>(std::lround(content.stageHeight * box_.scale))};
    if (area.x > 0 || area.y > 0 || area.w < box_.outputWidth || area.h < box_.outputHeight) {
        SDL_SetRenderDrawColor(renderer_, style_.bars.r, style_.bars.g, style_.bars.b, 255);
        SDL_RenderClear(renderer_);
    }
    if (box_.scale <= 0 || stage.frame() < 1) return;
    SDL_RenderSetClipRect(renderer_, &area);

    const auto& art = content.stage().art[static_cast<std::size_t>(stage.frame() - 1)];
    drawBackdrop(content, art);
    drawCaption(artOf(art, "caption"));
    const DrawContext base{
        painter_,
        style_,
        pictures_,
        joined_,
        {0, 0, static_cast<double>(content.stageWidth), static_cast<double>(content.stageHeight)},
        parseColour(artOf(art, "palette")).value_or(style_.defaultPalette)};
    inks_.resize(content.placements.size());
    for (ObjectId id : stage.drawList()) drawObject(stage, id, base);

    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 64 == 0) {
        std::erase_if(looks_, [&](const auto& entry) {
            return entry.second.lastUsed + kKeepFrames < frame_;
        });
    }
    text_.endFrame();
}

const StageRenderer::Look* StageRenderer::lookFor(const std::string& key, const Rect& extent,
                                                  const Affine& turn,
                                                  const std::function<void(Painter&)>& paint) {
    auto it = looks_.find(key);
    if (it == looks_.end()) {
        // The extent's corners on screen, within the stage, give the texture's place.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const Point corner : {Point{extent.x, extent.y}, Point{extent.x + extent.w, extent.y},
                                   Point{extent.x, extent.y + extent.h},
                                   Point{extent.x + extent.w, extent.y + extent.h}}) {
            const Point p = box_.toPixels(turn.apply(corner));
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const double stageRight = box_.offsetX + box_.stageWidth * box_.scale;
        const double stageBottom = box_.offsetY + box_.stageHeight * box_.scale;
        const int left = static_cast<int>(std::floor(std::max(minX, box_.offsetX)));
        const int top = static_cast<int>(std::floor(std::max(minY, box_.offsetY)));
        const int right = static_cast<int>(std::ceil(std::min(maxX, stageRight)));
        const int bottom = static_cast<int>(std::ceil(std::min(maxY, stageBottom)));
        Look made;
        made.at = {left, top, right - left, bottom - top};
        if (made.at.w > 0 && made.at.h > 0) {
            Canvas canvas(made.at.w, made.at.h);
            Letterbox shifted = box_;
            shifted.offsetX -= left;
            shifted.offsetY -= top;
            painter_.setCanvas(&canvas);
            painter_.setLetterbox(shifted);
            paint(painter_);
            painter_.setCanvas(nullptr);
            painter_.setLetterbox(box_);
            painter_.setInk({});
            // Only what was painted is kept, so that no clear margin is copied each frame.
            const SDL_Rect painted = canvas.paintedBounds();
            made.at = {left + painted.x, top + painted.y, painted.w, painted.h};
            SurfaceHandle surface = painted.w > 0 ? canvas.toSurface(painted) : nullptr;
            if (surface) made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            if (made.texture) SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
        }
        it = looks_.emplace(key, std::move(made)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void StageRenderer::drawBackdrop(const Content& content,
                                 const std::map<std::string, std::string>& art) {
    const Colour palette = parseColour(artOf(art, "palette")).value_or(style_.defaultPalette);
    const std::string_view picture = artOf(art, "background");
    key_ = "backdrop";
    add(key_, static_cast<double>(palette.r << 16 | palette.g << 8 | palette.b));
    add(key_, picture);
    const double w = content.stageWidth, h = content.stageHeight, view = style_.viewBottom;
    const Look* backdrop = lookFor(key_, {0, 0, w, h}, {}, [&](Painter& p) {
        Canvas& canvas = *p.canvas();
        const double scale = p.letterbox().scale;
        const int viewPixels = static_cast<int>(std::lround(view * scale));
        canvas.gradient(0, viewPixels, lighter(palette, style_.backdropTopLight),
                        darker(palette, style_.backdropBottomDark));
        if (const SDL_Surface* bg = pictures_.get(picture)) {
            p.image(bg, nullptr, {0, 0, w, view});
        } else {
            canvas.vignette(viewPixels, 0.3);
        }
        canvas.gradient(viewPixels, canvas.height(), style_.inventoryBand,
                        darker(style_.inventoryBand, 0.4));
        p.fill(p.rect({0, view, w, 3}), style_.inventoryEdge);
    });
    if (!backdrop) return;
    SDL_SetTextureBlendMode(backdrop->texture.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, backdrop->texture.get(), nullptr, &backdrop->at);
}

void StageRenderer::drawCaption(std::string_view caption) {
    if (!caption.empty()) drawBand("caption", caption, style_.captionSize, 820, false);
}

void StageRenderer::drawNote(std::string_view note) {
    if (box_.scale > 0) drawBand("note", note, style_.captionSize * 0.7, 520, true);
}

void StageRenderer::drawBand(std::string_view kind, std::string_view text, double size,
                             double widest, bool right) {
    const TextSpec textSpec{.face = Face::Bold, .size = size, .shadow = true};
    const double inset = size * 18 / 26;
    const double width = std::min(painter_.measure(text, textSpec).x + size * 48 / 26, widest);
    const double x = right ? box_.stageWidth - width - 16 : (box_.stageWidth - width) / 2;
    const Rect band{x, 14, width, size * 1.75};
    key_ = kind;
    add(key_, text);
    const Look* drawn = lookFor(key_, band, {}, [&](Painter& p) {
        p.fill(p.roundRect(band, band.h / 2), style_.captionBand);
        p.text(text, {band.x + inset, band.y + 2, band.w - 2 * inset, band.h - 4}, textSpec,
               style_.captionInk);
    });
    if (drawn) SDL_RenderCopy(renderer_, drawn->texture.get(), nullptr, &drawn->at);
}

void StageRenderer::drawObject(const Stage& stage, ObjectId id, const DrawContext& base) {
    const Content& content = stage.content();
    const Placement& placed = stage.placement(id);
    const ObjectState& state = stage.object(id);
    const ObjectId owner = content.timelines[static_cast<std::size_t>(placed.timeline)].owner;
    const Ink outer = owner == kNoObject ? Ink{} : inks_[static_cast<std::size_t>(owner)];
    const Rect bounds = stage.boundsOf(id);

    // Clips hand their opacity, tint and turn down to their children.
    Ink ink = outer;
    if (state.rotation != 0) {
        ink.transform = Affine::rotation(state.rotation, centreOf(bounds)).then(outer.transform);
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
    look.parent = owner == kNoObject ? base.stage : stage.boundsOf(owner);
    look.light = state.opacity();
    if (placed.kind == ObjectKind::Clip && placed.ownTimeline >= 0) {
        const auto& labels = content.timelines[static_cast<std::size_t>(placed.ownTimeline)].labels;
        if (state.ownFrame >= 1 && state.ownFrame <= static_cast<int>(labels.size())) {
            look.ownFrameLabel = labels[static_cast<std::size_t>(state.ownFrame - 1)];
        }
    }
    const SDL_Surface* picture = art.cutsPicture ? nullptr : pictures_.get(look.attr("picture"));
    // A picture received at run time shows inside its holder, over the holder's look.
    const SDL_Surface* received = received_.get(state.picture);
    if (!art.draw && !picture && !received) return;
    // A mask's look is the whole of what it can uncover, so that as it widens only the
    // part copied grows, and nothing is painted again.
    if (art.revealsByWidth) {
        const double reach =
            owner == kNoObject ? placed.rect.w : look.parent.x + look.parent.w - bounds.x;
        look.bounds.w = std::max(reach, 0.0);
    }

    key_.clear();
    add(key_, id);
    add(key_, look.bounds);
    add(key_, look.parent);
    for (double v : {ink.transform.a, ink.transform.b, ink.transform.c, ink.transform.d,
                     ink.transform.e, ink.transform.f}) {
        add(key_, v);
    }
    add(key_,
        ink.tint ? static_cast<double>(ink.tint->r << 16 | ink.tint->g << 8 | ink.tint->b) : -1);
    add(key_, state.ownFrame);
    add(key_, art.opacityIsLight ? look.light : -1);
    add(key_, static_cast<double>(base.palette.r << 16 | base.palette.g << 8 | base.palette.b));
    add(key_, state.text);
    add(key_, static_cast<double>(reinterpret_cast<std::uintptr_t>(received)));

    // Painted at full strength; the opacity is laid on the whole look as it is copied.
    Ink painted = ink;
    painted.opacity = 1;
    const Rect extent = picture ? look.bounds : art.extentOf(look);
    const Look* drawn = lookFor(key_, extent, ink.transform, [&](Painter& p) {
        p.setInk(painted);
        DrawContext ctx = base;
        if (picture) {
            p.image(picture, nullptr, look.bounds);
            if (placed.kind == ObjectKind::Text) {
                p.text(state.text, bounds, {.face = Face::Bold, .size = bounds.h * 0.6},
                       look.colour("ink", inkOn(style_.pictureFill)));
            }
        } else if (art.draw) {
            art.draw(ctx, look);
        }
        if (received) p.image(received, nullptr, fitted(*received, look.bounds));
    });
    if (!drawn) return;
    const double opacity = art.opacityIsLight ? outer.opacity : ink.opacity;
    SDL_SetTextureAlphaMod(drawn->texture.get(),
                           static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)));
    if (art.revealsByWidth) {
        const auto right = static_cast<int>(std::lround(box_.toPixels({bounds.x + bounds.w, 0}).x));
        const int shown = std::clamp(right - drawn->at.x, 0, drawn->at.w);
        const SDL_Rect source{0, 0, shown, drawn->at.h};
        const SDL_Rect target{drawn->at.x, drawn->at.y, shown, drawn->at.h};
        if (shown > 0) SDL_RenderCopy(renderer_, drawn->texture.get(), &source, &target);
        return;
    }
    SDL_RenderCopy(renderer_, drawn->texture.get(), nullptr, &drawn->at);
}

}  // namespace keyhole::desktop
