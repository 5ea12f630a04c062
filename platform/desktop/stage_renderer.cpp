/*
 * Draws the stage as an ordered list of texture copies. draw has compose build the list, painting
 * each look that is not yet kept, and calls render only when the list or its textures changed.
 * Looks live in looks_ under a key made of the values that shape them, and carry the generation_
 * of the view that last used them, so that those of views left behind can be freed. paintAhead
 * runs the same compose on a copy of the stage to fill looks_ for views one tap away. Stage units
 * become pixels through box_, which compose sets before anything is painted.
 */
#include "platform/desktop/stage_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/canvas.h"
#include "platform/desktop/views_ahead.h"
#include "runtime/screen_layout.h"

namespace keyhole::desktop {

namespace {

// A look this big is painted on a canvas of its own, freed once painted, rather than on
// the one kept for every look: a full-screen canvas held for good would be most of the
// memory the game holds between views.
constexpr int kScratchKeepPixels = 512 * 512;

std::string_view artOf(const std::map<std::string, std::string>& art, const char* key) {
    auto it = art.find(key);
    return it == art.end() ? std::string_view{} : std::string_view(it->second);
}

// Looks are told apart by every value that changes how they are painted.
void add(std::string& key, double value) {
    // The raw bytes are added, so two numbers give the same key only when they are equal bit for
    // bit, and each takes the same room in the key.
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

void add(std::string& key, const Rect& r) {
    add(key, r.x), add(key, r.y), add(key, r.w), add(key, r.h);
}

void add(std::string& key, std::string_view text) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" and "a"
    // then "bc" give different keys.
    add(key, static_cast<double>(text.size()));
    key += text;
}

// The largest rectangle of the picture's shape that fits within the holder's edges,
// centred in it.
Rect fitted(const SDL_Surface& picture, const Rect& holder) {
    // An eighth of the shorter side, but 16 at most: a holder of 400 by 80 gets a margin of 10,
    // which leaves 380 by 60 for the picture.
    const double margin = std::min({16.0, holder.w / 8, holder.h / 8});
    const Rect inside{holder.x + margin, holder.y + margin, holder.w - 2 * margin,
                      holder.h - 2 * margin};
    return keepingShape(picture.w, picture.h, inside);
}

}  // namespace

namespace {

// SDL's software renderer draws into memory that stays as it was between frames.
bool keepsOutput(SDL_Renderer* renderer) {
    // A failed query counts as an output that is not kept, and changedPart then has the whole
    // stage drawn each time.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, const FontFiles& fonts,
                             const std::filesystem::path& assets, const DrawStyle& style)
    : renderer_(renderer),
      keepsOutput_(keepsOutput(renderer)),
      style_(style),
      text_(fonts),
      pictures_(assets / "pictures"),
      painter_(text_) {}

Letterbox StageRenderer::letterbox(const Content& content) const {
    // The output size is read anew on each call, so the next draw notices a resized window by
    // itself.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(content.stageWidth, content.stageHeight, w, h);
}

// The two author bands keep their looks outside looks_, beside the key each was painted for. Those
// keys are cleared too, or drawAuthorBand would take the emptied look for the current one and draw
// nothing.
void StageRenderer::dropTextures() {
    looks_.clear();
    solids_.clear();
    authorPanel_ = {};
    authorWarnings_ = {};
    authorPanelShown_.clear();
    authorWarningsShown_.clear();
}

// The copy lists hold bare texture pointers, so they are emptied along with the textures they
// point to. Emptying lastPrepared_ makes the next draw treat its view as a new one, and stale_
// makes it render the whole stage.
void StageRenderer::reloadPictures() {
    dropTextures();
    pictures_.clear();
    layer_.reset();
    layerCopies_.clear();
    drawn_.clear();
    ahead_.clear();
    lastPrepared_ = {};
    stale_ = true;
}

bool StageRenderer::awaitPictures() {
    // Asked before the wait, as awaitAll leaves nothing decoding. True tells the caller that
    // pictures may have arrived since the last draw.
    const bool waited = received_.decoding();
    received_.awaitAll();
    return waited;
}

// Textures are compared by address, not by their pixels, so equality here means the same texture
// laid in the same way at the same place.
bool StageRenderer::Copy::operator==(const Copy& other) const {
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    return texture == other.texture && same(source, other.source) && same(target, other.target) &&
           alpha == other.alpha && blend == other.blend;
}

bool StageRenderer::draw(const Stage& stage) {
    const ViewShown now = viewShown(stage);
    const bool newView = now != lastPrepared_;
    // Raised before compose, so that every look the new view uses is stamped with the new number
    // and outlives the clearing in paintAhead.
    if (newView) ++generation_;
    compose(stage);
    // Equal copies alone do not prove an equal picture: a newly made texture may get the address
    // of one just freed. painted_ covers that case by forcing a render whenever a look was
    // painted.
    const bool changed = stale_ || painted_ || copies_ != drawn_;
    if (changed) render();
    pictures_.dropUsed();
    if (newView) {
        // The views listed for the old view are dropped, and newView_ has the next paintAhead list
        // those of this one.
        lastPrepared_ = now;
        newView_ = true;
        ahead_.clear();
    }
    text_.endFrame();
    return changed;
}

StageRenderer::ViewShown StageRenderer::viewShown(const Stage& stage) const {
    // A view is told by the main frame, the frames of the clips shown and the scale, so opening a
    // close-up or resizing the window counts as a new view, while a fade or a moved object does
    // not.
    ViewShown now{stage.frame(), {}, letterbox(stage.content()).scale};
    for (ObjectId id : stage.drawList()) {
        if (stage.placement(id).kind == ObjectKind::Clip && stage.shown(id))
            now.clipFrames.push_back(stage.object(id).ownFrame);
    }
    return now;
}

void StageRenderer::compose(const Stage& stage) {
    const Content& content = stage.content();
    const Letterbox box = letterbox(content);
    // Looks are painted at their size on screen: a new size paints them all again.
    if (box.scale != box_.scale || box.offsetX != box_.offsetX || box.offsetY != box_.offsetY ||
        box.outputWidth != box_.outputWidth || box.outputHeight != box_.outputHeight) {
        looks_.clear();
        layer_.reset();
        layerCopies_.clear();
        stale_ = true;
    }
    box_ = box;
    painter_.setLetterbox(box_);
    painter_.setInk({});
    copies_.clear();
    painted_ = false;
    // The stage's place in output pixels. A stage of 1280 by 720 at scale 1.5 with offsets 0 and
    // 60 gives {0, 60, 1920, 1080}; in an output of 1920 by 1200 that leaves bars above and below.
    area_ = {static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
             static_cast<int>(std::lround(content.stageWidth * box_.scale)),
             static_cast<int>(std::lround(content.stageHeight * box_.scale))};
    bars_ = area_.x > 0 || area_.y > 0 || area_.w < box_.outputWidth || area_.h < box_.outputHeight;
    // Leaves the list empty when there is no room to draw in or no frame yet. Frames count from 1,
    // so frame 1 reads art[0] below.
    if (box_.scale <= 0 || stage.frame() < 1) return;

    const auto& art = content.stage().art[static_cast<std::size_t>(stage.frame() - 1)];
    drawBackdrop(content, art);
    const layout::Screen screen = layout::layOut(stage);
    const DrawContext base{
        painter_,
        style_,
        pictures_,
        joined_,
        {0, 0, static_cast<double>(content.stageWidth), static_cast<double>(content.stageHeight)},
        parseColour(artOf(art, "palette")).value_or(style_.defaultPalette)};
    // One ink for each placement, indexed by object id, which drawObject fills in as it goes and
    // reads back for the children of clips.
    inks_.resize(content.placements.size());
    // A taken item on its way to the bag is drawn there only once it arrives.
    const ObjectId arriving = effects_.flyingProgress < 1 ? effects_.flying : kNoObject;
    for (ObjectId id : stage.drawList()) {
        if (id != arriving && !layout::isBareHotspot(stage, id)) drawObject(stage, id, base);
    }
    if (screen.hasCaption) drawCaption(screen.captionText, screen.caption);
    if (hintLabels_) {
        for (const layout::Hint& hint : screen.hints) drawHint(hint);
    }
    if (screen.hasSelection) drawHint(screen.selection);
    drawEffects(stage, screen.closeUp != kNoObject);
    // Queued after drawEffects, so the sheet lies on top of everything and does not move with the
    // shake.
    if (author_) drawAuthorSheet(content, screen.hasCaption ? screen.caption.band : Rect{});
}

void StageRenderer::drawBand(const std::string& key, const Rect& band, std::string_view text,
                             double size, double opacity) {
    // The opacity is left out of the key and given to the copy instead, so a band that fades in or
    // out is painted only once.
    key_ = key;
    add(key_, text);
    add(key_, band);
    const Look* drawn = lookFor(key_, band, {}, [&](Painter& p) {
        p.fill(p.roundRect(band, std::min(band.h / 2, 24.0)), style_.effectBand);
        p.text(text, band, {.face = Face::Bold, .size = size, .wrap = true}, style_.effectInk);
    });
    if (drawn) {
        copy(drawn->texture.get(), nullptr, drawn->at,
             static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)));
    }
}

void StageRenderer::drawEffects(const Stage& stage, bool closeUpOpen) {
    const Effects& e = effects_;
    const Content& content = stage.content();
    if (e.glowStrength > 0 && e.glow.w > 0) {
        const Rect& r = e.glow;
        // The ring reaches 10 units beyond the object on each side. Four strokes, each 3 units
        // further in than the last, get factors of 0.25, 0.40, 0.55 and 0.70, so the glow is
        // strongest towards the object. Its strength is applied in the copy, so a pulsing glow is
        // not painted again.
        const Rect ring{r.x - 10, r.y - 10, r.w + 20, r.h + 20};
        key_ = "glow";
        add(key_, ring);
        const Look* drawn = lookFor(key_, ring, {}, [&](Painter& p) {
            for (int i = 0; i < 4; ++i) {
                const Rect at{ring.x + i * 3.0, ring.y + i * 3.0, ring.w - i * 6.0,
                              ring.h - i * 6.0};
                p.stroke(p.roundRect(at, 18), 4, faded(style_.glow, 0.25 + 0.15 * i));
            }
        });
        if (drawn) {
            copy(drawn->texture.get(), nullptr, drawn->at,
                 static_cast<Uint8>(std::lround(std::clamp(e.glowStrength, 0.0, 1.0) * 255)));
        }
    }
    if (e.flying != kNoObject && e.flyingProgress < 1) {
        // The icon's own look, painted once where it lies in its slot, copied on its way.
        const Placement& placed = stage.placement(e.flying);
        const Rect slot = placed.rect;
        const double t = std::clamp(e.flyingProgress, 0.0, 1.0);
        // Fast at first and slowing towards the slot: halfway through the time (t = 0.5) the icon
        // has gone 0.75 of the way.
        const double ease = 1 - (1 - t) * (1 - t);
        // flyingFrom is where the icon's centre starts, so half the slot's size is taken off to
        // get its corner.
        const Point from{e.flyingFrom.x - slot.w / 2, e.flyingFrom.y - slot.h / 2};
        const Point now{from.x + (slot.x - from.x) * ease, from.y + (slot.y - from.y) * ease};
        key_ = "flying";
        add(key_, e.flying);
        add(key_, slot);
        ObjectLook look;
        look.placement = &placed;
        look.state = &stage.object(e.flying);
        look.bounds = slot;
        look.parent = {0, 0, static_cast<double>(content.stageWidth),
                       static_cast<double>(content.stageHeight)};
        DrawContext ctx{painter_, style_, pictures_, joined_, look.parent, style_.defaultPalette};
        const ArtStyle& art = artStyleOf(placed);
        const Look* drawn =
            art.draw ? lookFor(key_, art.extentOf(look), {}, [&](Painter&) { art.draw(ctx, look); })
                     : nullptr;
        if (drawn) {
            SDL_Rect target = drawn->at;
            // The look was painted at the slot, so only the distance still left to the slot is
            // added, in pixels; at the end of the flight it is 0.
            target.x += static_cast<int>(std::lround((now.x - slot.x) * box_.scale));
            target.y += static_cast<int>(std::lround((now.y - slot.y) * box_.scale));
            copy(drawn->texture.get(), nullptr, target);
        }
    }
    if (!e.banner.empty() && e.bannerOpacity > 0) {
        drawBand("banner", {340, 230, 600, 90}, e.banner, 52, e.bannerOpacity);
        if (!e.bannerLine.empty()) {
            drawBand("banner line", {440, 330, 400, 44}, e.bannerLine, 24, e.bannerOpacity);
        }
    }
    if (!e.panel.empty()) {
        const Rect area{190, 70, 900, 470};
        key_ = "panel";
        add(key_, area);
        const Look* frame = lookFor(key_, area, {}, [&](Painter& p) {
            p.fill(p.roundRect(area, 20), style_.panelFill);
            p.stroke(p.roundRect(area, 20), 4, style_.panelEdge);
        });
        if (frame) copy(frame->texture.get(), nullptr, frame->at);
        const int first = std::max(0, static_cast<int>(e.panelScroll));
        const double lineH = 32;
        for (int i = 0; i < kPanelLinesShown && first + i < static_cast<int>(e.panel.size()); ++i) {
            const std::string& line =
                e.panel[static_cast<std::size_t>(first) + static_cast<std::size_t>(i)];
            const Rect at{area.x + 30, area.y + 20 + i * lineH, kPanelTextWidth, lineH};
            // Each row is a look of its own, keyed by its text and place, so a change to one line
            // leaves the others as painted.
            key_ = "panel line";
            add(key_, line);
            add(key_, at);
            const TextSpec spec{.face = i == 0 && first == 0 ? Face::Bold : Face::Regular,
                                .size = kPanelTextSize,
                                .align = Align::Left};
            const Look* drawn =
                lookFor(key_, at, {}, [&](Painter& p) { p.text(line, at, spec, style_.panelInk); });
            if (drawn) copy(drawn->texture.get(), nullptr, drawn->at);
        }
    }
    if (!e.note.empty() && e.noteOpacity > 0) {
        // The note sits at the foot of the view, below the menu's lowest button. Over a
        // close-up, the bottom of the view holds its notes and clues: the note goes to the
        // top instead, between the buttons, over the close-up's title for as long as it
        // shows.
        const Rect band = closeUpOpen ? Rect{300, 4, 770, 52} : Rect{240, 540, 800, 56};
        drawBand("note", band, e.note, 22, e.noteOpacity);
    }
    if (e.shake != 0) {
        // Moves what is queued so far without painting anything: a shake of 6 at scale 1.5 shifts
        // each copy 9 pixels to the right, a negative one to the left.
        const int dx = static_cast<int>(std::lround(e.shake * box_.scale));
        for (Copy& c : copies_) c.target.x += dx;
    }
}

// Only queues the copy; render issues the list in this order, later ones on top. The texture is
// not owned by the list, so its look must be kept until the frame is rendered. No source is stored
// as an empty rectangle, which issue reads as the whole texture.
void StageRenderer::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target,
                         Uint8 alpha, bool blend) {
    copies_.push_back({texture, source ? *source : SDL_Rect{}, target, alpha, blend});
}

void StageRenderer::issue(const Copy& copy) {
    // Blending and alpha belong to the texture in SDL, not to the copy, and one texture may be
    // queued several times with different values, so both are set each time.
    SDL_SetTextureBlendMode(copy.texture, copy.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(copy.texture, copy.alpha);
    SDL_RenderCopy(renderer_, copy.texture, copy.source.w > 0 ? &copy.source : nullptr,
                   &copy.target);
}

void StageRenderer::render() {
    // The copies that stand as they stood in the frame before are drawn once into the
    // layer; later frames copy the layer instead of them while they stay.
    std::size_t still = 0;
    // Counts the copies from the bottom up that match the last frame, and stops at the first that
    // differs: something still that lies above a moving piece cannot go into a layer below it.
    while (still < copies_.size() && still < drawn_.size() && copies_[still] == drawn_[still]) {
        ++still;
    }
    // The layer serves as long as its copies are still the first ones of the list. With A, B, C
    // and a moving D, the second frame puts A to C into the layer, and the third copies the layer
    // and then D alone. A layer of a single copy would save nothing, hence at least two.
    const bool layerFits = layer_ && layerCopies_.size() >= 2 &&
                           layerCopies_.size() <= copies_.size() &&
                           std::equal(layerCopies_.begin(), layerCopies_.end(), copies_.begin());
    if (!layerFits) layerCopies_.clear();
    if (!layerFits && still >= 2 && SDL_RenderTargetSupported(renderer_)) {
        if (!layer_) {
            layer_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, box_.outputWidth,
                                           box_.outputHeight));
        }
        if (layer_ && SDL_SetRenderTarget(renderer_, layer_.get()) == 0) {
            SDL_RenderSetClipRect(renderer_, &area_);
            for (std::size_t i = 0; i < still; ++i) issue(copies_[i]);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            // Recorded only once the copies are in the texture: an empty list means that there is
            // no layer to use, so a failed texture or target falls back to issuing every copy.
            layerCopies_.assign(copies_.begin(), copies_.begin() + static_cast<long>(still));
        }
    }
    const bool useLayer = !layerCopies_.empty();

    // Only the part that changed is drawn again where the output keeps what was drawn.
    const std::optional<SDL_Rect> changed = changedPart();
    const SDL_Rect& part = changed ? *changed : area_;
    // The bars lie outside the clip used below, so they are painted only by this clear, which
    // ignores the clip. It would wipe the whole output, so it is skipped when only a part is drawn
    // again.
    if (bars_ && !changed) {
        SDL_SetRenderDrawColor(renderer_, style_.bars.r, style_.bars.g, style_.bars.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &part);
    std::size_t from = 0;
    if (useLayer) {
        // The layer replaces what lies under it instead of blending, and only the part being drawn
        // is taken from it; the copies it holds are then skipped.
        SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, layer_.get(), &part, &part);
        from = layerCopies_.size();
    }
    for (std::size_t i = from; i < copies_.size(); ++i) issue(copies_[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawn_ = copies_;
    stale_ = false;
}

// Nothing returned means that the whole stage has to be drawn. That is so when the output does not
// keep its pixels, after a reload or resize, and when the number of copies differs, since the two
// lists are compared place by place.
std::optional<SDL_Rect> StageRenderer::changedPart() const {
    // Copied anew, a frame where one piece of a few moves costs that piece's area.
    if (stale_ || !keepsOutput_ || copies_.size() != drawn_.size()) return std::nullopt;
    SDL_Rect part{};
    auto take = [&](const SDL_Rect& r) {
        if (part.w <= 0 || part.h <= 0) {
            part = r;
        } else {
            SDL_UnionRect(&part, &r, &part);
        }
    };
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        if (copies_[i] == drawn_[i]) continue;
        // Both places count: the new one has to show the piece, and the old one has to show again
        // what was under it. A piece 100 wide that moves from x 200 to x 230 gives a part from 200
        // to 330.
        take(copies_[i].target);
        take(drawn_[i].target);
    }
    SDL_Rect inside{};
    // Empty when no copy differs, as after a texture was painted anew at the same address, or when
    // the change lies outside the stage; the whole stage is drawn then.
    if (!SDL_IntersectRect(&part, &area_, &inside)) return std::nullopt;
    // Past half the stage the whole of it is drawn: no saving left to look for.
    if (2 * static_cast<long>(inside.w) * inside.h > static_cast<long>(area_.w) * area_.h) {
        // For a stage area of 1280 by 720, a part of 700 by 700 is given up (980000 against
        // 921600), while one of 600 by 700 is kept (840000).
        return std::nullopt;
    }
    return inside;
}

// Does one piece of work a call and returns whether more is left: the first call after a new view
// clears up and lists the views ahead, and each later one paints a single view. draw must have
// shown the current view first, since the stamps tell which looks are still in use.
bool StageRenderer::paintAhead(const Stage& stage) {
    if (newView_) {
        // Out of the way of the frame that showed the new view: the looks of other views
        // go (what is painted ahead of this one is stamped anew), then the views one tap
        // away are listed.
        newView_ = false;
        std::erase_if(looks_,
                      [&](const auto& entry) { return entry.second.lastUsed < generation_; });
        // A layer that holds none of this view is made again when the view first changes.
        if (layerCopies_.empty()) layer_.reset();
        pictures_.trim(picturesKeptSince_);
        // The mark moves on to this view, for the trim at the next one.
        picturesKeptSince_ = pictures_.uses();
        prepareAhead(stage);
        return !ahead_.empty();
    }
    if (ahead_.empty()) return false;
    const TimelineFrame view = ahead_.back();
    ahead_.pop_back();
    // The view as a copy of the game reaches it, with no sound, store or network: close
    // to what the tap shows, and what differs is painted when it is drawn.
    Stage there = stage;
    there.setServices({});
    // Timeline 0 is the main one, reached by going to its frame. Another belongs to a clip, so the
    // first object that owns it is made visible and sent to the frame.
    if (view.timeline == 0) {
        there.goToFrame(view.frame);
    } else {
        for (ObjectId id : there.drawList()) {
            if (there.placement(id).ownTimeline != view.timeline) continue;
            there.object(id).visible = true;
            there.clipGoTo(id, view.frame);
            break;
        }
    }
    // Only looks are painted: the frame drawn last stays as it was.
    std::vector<Copy> copies = std::move(copies_);
    // compose rewrites both the list and this flag, so both are put back after it; the looks it
    // painted stay in looks_ for the draw that needs them.
    const bool painted = painted_;
    compose(there);
    copies_ = std::move(copies);
    painted_ = painted;
    pictures_.dropUsed();
    return !ahead_.empty();
}

SDL_Point StageRenderer::pixelSize(const Rect& r) const {
    // At least one pixel each way, so that a very small object never asks for a picture of no
    // size.
    return {std::max(1, static_cast<int>(std::lround(r.w * box_.scale))),
            std::max(1, static_cast<int>(std::lround(r.h * box_.scale)))};
}

void StageRenderer::prepareAhead(const Stage& stage) {
    const Content& content = stage.content();
    ahead_ = viewsOneTapAway(stage);
    for (const TimelineFrame& view : ahead_) {
        const Timeline& timeline = content.timelines[static_cast<std::size_t>(view.timeline)];
        const auto index = static_cast<std::size_t>(view.frame - 1);
        if (view.timeline == 0) {
            auto bg = timeline.art[index].find("background");
            if (bg != timeline.art[index].end()) {
                // The same rectangle that drawBackdrop measures, so the picture is prepared at the
                // very size later asked for.
                const SDL_Point size =
                    pixelSize({0, 0, static_cast<double>(content.stageWidth), style_.viewBottom});
                pictures_.prepare(bg->second, size.x, size.y);
            }
        }
        for (ObjectId id : timeline.standing[index]) {
            const Placement& placed = content.placements[static_cast<std::size_t>(id)];
            auto picture = placed.art.find("picture");
            // Left out just as in drawObject, which does not fetch a picture for art that draws
            // its own.
            if (picture == placed.art.end() || artStyleOf(placed).drawsOwnPicture) continue;
            const SDL_Point size = pixelSize(placed.rect);
            pictures_.prepare(picture->second, size.x, size.y);
        }
    }
}

const StageRenderer::Look* StageRenderer::lookFor(const std::string& key, const Rect& extent,
                                                  const Affine& turn,
                                                  const std::function<void(Painter&)>& paint) {
    // `paint` runs only when the key is not found, so whatever it reads that can change has to be
    // in the key, or an old look is shown. It must not change key_, which is often the very key
    // passed in, nor start another look, as paintLook takes the painter's canvas away when it
    // ends.
    auto it = looks_.find(key);
    if (it == looks_.end()) it = looks_.emplace(key, paintLook(extent, turn, paint)).first;
    it->second.lastUsed = generation_;
    // A look with nothing in it is kept as well, so it is not tried again each frame; callers get
    // null for it.
    return it->second.texture ? &it->second : nullptr;
}

StageRenderer::Look StageRenderer::paintLook(const Rect& extent, const Affine& turn,
                                             const std::function<void(Painter&)>& paint) {
    // The extent's corners on screen, within the stage, give the texture's place.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Point corner :
         {Point{extent.x, extent.y}, Point{extent.x + extent.w, extent.y},
          Point{extent.x, extent.y + extent.h}, Point{extent.x + extent.w, extent.y + extent.h}}) {
        // All four corners are turned, since a turned rectangle covers a larger upright one, and
        // the smallest upright box around them is taken.
        const Point p = box_.toPixels(turn.apply(corner));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double stageRight = box_.offsetX + box_.stageWidth * box_.scale;
    const double stageBottom = box_.offsetY + box_.stageHeight * box_.scale;
    // Rounded outwards so that pixels covered in part are kept: from 100.4 to 200.2 becomes 100 to
    // 201. An extent wholly off the stage ends with a width or height of zero or less and gets no
    // texture.
    const int left = static_cast<int>(std::floor(std::max(minX, box_.offsetX)));
    const int top = static_cast<int>(std::floor(std::max(minY, box_.offsetY)));
    const int right = static_cast<int>(std::ceil(std::min(maxX, stageRight)));
    const int bottom = static_cast<int>(std::ceil(std::min(maxY, stageBottom)));
    painted_ = true;
    Look made;
    made.at = {left, top, right - left, bottom - top};
    if (made.at.w > 0 && made.at.h > 0) {
        // 900 by 135 is 121500 pixels and uses the shared canvas; 1920 by 1080 is over the limit
        // of 262144 and gets its own, freed on leaving this block.
        const bool big = made.at.w * made.at.h > kScratchKeepPixels;
        Canvas own(big ? made.at.w : 1, big ? made.at.h : 1);
        Canvas& canvas = big ? own : scratch_;
        if (!big) canvas.reset(made.at.w, made.at.h);
        // Moves the origin so that the look's top left pixel falls on the canvas's first one,
        // while the paint functions go on working in stage units.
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
        // Painted bounds are counted from the canvas's corner: with the canvas at 100, 200, bounds
        // of {5, 6, 80, 30} put the texture at {105, 206, 80, 30}.
        made.at = {left + painted.x, top + painted.y, painted.w, painted.h};
        if (painted.w > 0) {
            // Straight from the canvas into the texture, with no surface between.
            made.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, painted.w, painted.h));
            if (made.texture) {
                // The step from row to row is the canvas's full width at four bytes a pixel, as
                // the painted part is read in place from a canvas that may be wider.
                SDL_UpdateTexture(made.texture.get(), nullptr, canvas.straighten(painted),
                                  canvas.width() * 4);
            }
        }
        if (made.texture) SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    }
    return made;
}

void StageRenderer::drawBackdrop(const Content& content,
                                 const std::map<std::string, std::string>& art) {
    const Colour palette = parseColour(artOf(art, "palette")).value_or(style_.defaultPalette);
    const std::string_view picture = artOf(art, "background");
    key_ = "backdrop";
    // The three channels packed into one number, 8 bits each, which a double holds exactly: 16,
    // 32, 48 gives 1056816.
    add(key_, static_cast<double>(palette.r << 16 | palette.g << 8 | palette.b));
    add(key_, picture);
    const double w = content.stageWidth, h = content.stageHeight, view = style_.viewBottom;
    const Look* backdrop = lookFor(key_, {0, 0, w, h}, {}, [&](Painter& p) {
        // The look covers the whole stage, so canvas row 0 is the stage's top and the rows can be
        // worked out from the scale alone. The gradient is laid first and stays visible, with a
        // vignette, when there is no picture to lay over it.
        Canvas& canvas = *p.canvas();
        const double scale = p.letterbox().scale;
        const int viewPixels = static_cast<int>(std::lround(view * scale));
        canvas.gradient(0, viewPixels, lighter(palette, style_.backdropTopLight),
                        darker(palette, style_.backdropBottomDark));
        const SDL_Point size = pixelSize({0, 0, w, view});
        if (const SDL_Surface* bg = pictures_.get(picture, size.x, size.y)) {
            p.picture(bg, {0, 0, w, view});
        } else {
            canvas.vignette(viewPixels, 0.3);
        }
        canvas.gradient(viewPixels, canvas.height(), style_.inventoryBand,
                        darker(style_.inventoryBand, 0.4));
        p.fill(p.rect({0, view, w, 3}), style_.inventoryEdge);
    });
    // Copied without blending, as the lowest piece: it overwrites what the last frame left there.
    if (backdrop) copy(backdrop->texture.get(), nullptr, backdrop->at, 255, false);
}

void StageRenderer::drawCaption(std::string_view caption, const layout::Caption& at) {
    const TextSpec textSpec{.face = Face::Bold, .size = at.size, .shadow = true};
    key_ = "caption";
    add(key_, caption);
    add(key_, at.band);
    const Look* drawn = lookFor(key_, at.band, {}, [&](Painter& p) {
        p.fill(p.roundRect(at.band, at.band.h / 2), style_.captionBand);
        p.text(caption, at.text, textSpec, style_.captionInk);
    });
    if (drawn) copy(drawn->texture.get(), nullptr, drawn->at);
}

void StageRenderer::drawHint(const layout::Hint& hint) {
    const TextSpec textSpec{.face = Face::Bold, .size = hint.size};
    // The same text in another band is another look, so a hint that moves is painted again.
    key_ = "hint";
    add(key_, hint.text);
    add(key_, hint.band);
    const Look* drawn = lookFor(key_, hint.band, {}, [&](Painter& p) {
        p.fill(p.roundRect(hint.band, hint.band.h / 2), style_.labelBand);
        p.stroke(p.roundRect(hint.band, hint.band.h / 2), 1.5, style_.hintEdge);
        p.text(hint.text, hint.band, textSpec, style_.labelInk);
    });
    if (drawn) copy(drawn->texture.get(), nullptr, drawn->at);
}

void StageRenderer::drawObject(const Stage& stage, ObjectId id, const DrawContext& base) {
    const Content& content = stage.content();
    const Placement& placed = stage.placement(id);
    const ObjectState& state = stage.object(id);
    const ObjectId owner = content.timelines[static_cast<std::size_t>(placed.timeline)].owner;
    // An owner's ink must already be set when its children are reached, so this relies on clips
    // coming before their children in the draw list.
    const Ink outer = owner == kNoObject ? Ink{} : inks_[static_cast<std::size_t>(owner)];
    const Rect bounds = stage.boundsOf(id);

    // Clips hand their opacity, tint and turn down to their children.
    Ink ink = outer;
    if (state.rotation != 0) {
        // The object turns about its own centre first, and the clip's turn is then applied to the
        // result.
        ink.transform = Affine::rotation(state.rotation, centreOf(bounds)).then(outer.transform);
    }
    if (state.tinted) ink.tint = rgb(state.tint);
    // Opacities multiply down the chain: an object at 0.5 in a clip at 0.5 is drawn at 0.25.
    ink.opacity = outer.opacity * state.opacity();
    // Stored before the check for being shown, so that the ink of a hidden clip is up to date for
    // its children too.
    inks_[static_cast<std::size_t>(id)] = ink;
    if (!stage.shown(id)) return;

    const ArtStyle& art = artStyleOf(placed);
    ObjectLook look;
    look.placement = &placed;
    look.state = &state;
    look.bounds = bounds;
    look.parent = owner == kNoObject ? base.stage : stage.boundsOf(owner);
    look.light = state.opacity();
    const SDL_Point pixels = pixelSize(bounds);
    const SDL_Surface* picture =
        art.drawsOwnPicture ? nullptr : pictures_.get(look.attr("picture"), pixels.x, pixels.y);
    // A picture received at run time shows inside its holder, over the holder's look.
    const SDL_Surface* received = received_.get(state.picture);
    // Nothing to paint, but the ink set above still serves the object's children.
    if (!art.draw && !picture && !received) return;
    // A mask's look is the whole of what it can uncover, so that as it widens only the
    // part copied grows, and nothing is painted again.
    if (art.revealsByWidth) {
        // From the mask's left edge to its parent's right edge: at x 150 in a parent from 100 to
        // 500 that is 350, however narrow the mask is now. Without an owner, the placed width is
        // the limit.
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
    // Opacity enters the key only for art that paints it as light; for the rest a fixed -1 stands
    // here, so fading does not paint the object again.
    add(key_, art.opacityIsLight ? look.light : -1);
    add(key_, static_cast<double>(base.palette.r << 16 | base.palette.g << 8 | base.palette.b));
    add(key_, state.text);
    // The surface's address goes from null to a value once the picture is decoded, and that
    // changes the key and gets the holder painted again with the picture in it.
    add(key_, static_cast<double>(reinterpret_cast<std::uintptr_t>(received)));

    // Painted at full strength; the opacity is laid on the whole look as it is copied.
    Ink painted = ink;
    painted.opacity = 1;
    // A picture fills just the bounds, while art may say that it paints beyond them, as the
    // texture has to hold all of it.
    const Rect extent = picture ? look.bounds : art.extentOf(look);
    const Look* drawn = lookFor(key_, extent, ink.transform, [&](Painter& p) {
        p.setInk(painted);
        DrawContext ctx = base;
        if (picture) {
            p.picture(picture, look.bounds);
            // Pictures hold no words: a field's text or a clue is written over them.
            if (placed.kind == ObjectKind::Text) {
                p.text(state.text, bounds, {.face = Face::Bold, .size = bounds.h * 0.6},
                       look.colour("ink", inkOn(style_.pictureFill)));
            } else if (const std::string_view clue = look.attr("clue"); !clue.empty()) {
                p.text(clue, clueBox(look),
                       {.face = Face::Bold, .size = style_.clueSize, .wrap = true},
                       look.colour("ink", style_.clueInk));
            }
        } else if (art.draw) {
            art.draw(ctx, look);
        }
        if (received) p.image(received, nullptr, fitted(*received, look.bounds));
    });
    if (!drawn) return;
    // Where the object's own opacity was painted in as light, only its clip's is applied here, or
    // it would count twice.
    const double opacity = art.opacityIsLight ? outer.opacity : ink.opacity;
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    if (art.revealsByWidth) {
        // The mask's present right edge, in pixels, decides how many columns are copied. With the
        // look at 150 and 350 wide, an edge at 250 copies the first 100 columns at their own size,
        // uncovering the look rather than stretching it.
        const auto right = static_cast<int>(std::lround(box_.toPixels({bounds.x + bounds.w, 0}).x));
        const int shown = std::clamp(right - drawn->at.x, 0, drawn->at.w);
        const SDL_Rect source{0, 0, shown, drawn->at.h};
        const SDL_Rect target{drawn->at.x, drawn->at.y, shown, drawn->at.h};
        // A width of 0 must not be queued, because issue reads an empty source as the whole
        // texture.
        if (shown > 0) copy(drawn->texture.get(), &source, target, alpha);
        return;
    }
    copy(drawn->texture.get(), nullptr, drawn->at, alpha);
}

SDL_Texture* StageRenderer::solid(Colour colour) {
    // One pixel for each colour, stretched to any size when copied, so moving or resizing an
    // outline paints nothing. The value is packed in the order of ARGB8888 and handed to SDL as
    // that pixel.
    const std::uint32_t argb = static_cast<std::uint32_t>(colour.a) << 24 |
                               static_cast<std::uint32_t>(colour.r) << 16 |
                               static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
    TextureHandle& texture = solids_[argb];
    if (!texture) {
        texture.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (texture) SDL_UpdateTexture(texture.get(), nullptr, &argb, 4);
    }
    return texture.get();
}

Rect StageRenderer::authorPanelPlace(const AuthorSheet& sheet, const Rect& caption) const {
    // In the corner of the view where it hides the least of the outlines and the
    // caption, and never under the pointer.
    double w = 0;
    for (const std::string& line : sheet.lines) {
        // The text's width, the padding of 8 on either side that the wrapping takes off again, and
        // 1 to spare so that the longest line does not wrap. Lines beyond 620 wrap instead.
        w = std::max(w, layout::textWidth(line, style_.authorTextSize) + 17);
    }
    w = std::min(w, 620.0);
    const double h = authorBandHeight(sheet.lines, w), edge = 8;
    const double right = box_.stageWidth - w - edge, bottom = style_.viewBottom - h - edge;
    Rect best;
    double least = -1;
    for (const Point corner :
         {Point{edge, edge}, Point{right, edge}, Point{edge, bottom}, Point{right, bottom}}) {
        const Rect panel{corner.x, corner.y, w, h};
        double hidden = 0;
        auto hide = [&](const Rect& r) {
            // The overlap of the two rectangles: 100 across and 20 down hides 2000. A zero or
            // negative side means that they do not meet.
            const double across = std::min(r.x + r.w, panel.x + w) - std::max(r.x, panel.x);
            const double down = std::min(r.y + r.h, panel.y + h) - std::max(r.y, panel.y);
            if (across > 0 && down > 0) hidden += across * down;
        };
        for (const Outline& outline : sheet.outlines) hide(outline.bounds);
        hide(caption);
        // Far more than the overlaps add up to in practice, so a corner under the pointer loses to
        // one that is not.
        if (sheet.pointer && panel.contains(sheet.pointer->x, sheet.pointer->y)) hidden += 1e12;
        // The negative start takes the first corner whatever it hides. Later ones must hide
        // strictly less, so a tie stays with the earlier corner, top left first.
        if (least < 0 || hidden < least) {
            least = hidden;
            best = panel;
        }
    }
    return best;
}

double StageRenderer::authorBandHeight(const std::vector<std::string>& lines, double width) const {
    const double size = style_.authorTextSize;
    std::size_t count = 0;
    for (const std::string& line : lines) count += layout::wrapText(line, size, width - 16).size();
    // Three wrapped lines of height 20 make 76 with the padding above and below.
    return static_cast<double>(count) * layout::lineHeight(size) + 16;
}

void StageRenderer::drawAuthorBand(Look& look, std::string& shown,
                                   const std::vector<std::string>& lines, Rect band, bool atBottom,
                                   Colour fill, Colour ink) {
    const double size = style_.authorTextSize, lineH = layout::lineHeight(size), pad = 8;
    std::vector<std::string> wrapped;  // as authorBandHeight counts them
    for (const std::string& line : lines) {
        for (std::string& part : layout::wrapText(line, size, band.w - 2 * pad)) {
            wrapped.push_back(std::move(part));
        }
    }
    // The height passed in is not used: it follows from the wrapped lines, and a band at the
    // bottom is then moved up to end 8 units above the stage's foot. The wrapping width has to
    // match authorBandHeight, or authorPanelPlace chooses a corner for another height.
    band.h = static_cast<double>(wrapped.size()) * lineH + 2 * pad;
    if (atBottom) band.y = box_.stageHeight - pad - band.h;
    std::string key;
    for (const std::string& line : wrapped) key += line + '\n';
    add(key, band);
    // Each band keeps just its latest look, replaced when its text or place changes, instead of
    // leaving one in looks_ for each text it has shown.
    if (key != shown) {
        shown = key;
        look = paintLook(band, {}, [&](Painter& p) {
            p.fill(p.roundRect(band, 10), fill);
            for (std::size_t i = 0; i < wrapped.size(); ++i) {
                const Rect at{band.x + pad, band.y + pad + static_cast<double>(i) * lineH,
                              band.w - 2 * pad, lineH};
                p.text(wrapped[i], at, {.face = Face::Bold, .size = size, .align = Align::Left},
                       ink);
            }
        });
    }
    if (look.texture) copy(look.texture.get(), nullptr, look.at);
}

void StageRenderer::drawAuthorSheet(const Content& content, const Rect& caption) {
    const AuthorSheet& sheet = *author_;
    const double width = content.stageWidth, line = style_.authorLineWidth;
    auto toPixels = [&](const Rect& r) {
        // The edges are rounded, not the size, so strips that share an edge meet without a gap. At
        // least one pixel remains, so thin lines do not vanish at a small scale.
        const Point from = box_.toPixels({r.x, r.y});
        const Point to = box_.toPixels({r.x + r.w, r.y + r.h});
        const int x = static_cast<int>(std::lround(from.x)),
                  y = static_cast<int>(std::lround(from.y));
        return SDL_Rect{x, y, std::max(1, static_cast<int>(std::lround(to.x)) - x),
                        std::max(1, static_cast<int>(std::lround(to.y)) - y)};
    };
    const double tagSize = style_.authorTextSize, tagH = layout::lineHeight(tagSize) + 4;
    struct Tag {
        std::string label;
        Rect at;
    };
    // The name inside the outline's top left corner, kept on the stage; the layer under
    // it where one line would be wider than the object. Placed from the top object down,
    // each below the names already placed that it would cover, so that small objects side
    // by side keep their names readable.
    std::vector<Tag> tags;
    tags.reserve(sheet.outlines.size());
    for (const Outline& outline : sheet.outlines) {
        const Rect& r = outline.bounds;
        const double thick = outline.pointed ? 2 * line : line;
        const std::string layer = "layer " + std::to_string(outline.layer);
        std::string label = outline.name + " · " + layer;
        double tagW = layout::textWidth(label, tagSize) + 12, tagLines = 1;
        if (tagW > r.w) {
            label = outline.name + "\n" + layer;
            tagW = std::max(layout::textWidth(outline.name, tagSize),
                            layout::textWidth(layer, tagSize)) +
                   12;
            tagLines = 2;
        }
        // Kept within the stage's sides; a name wider than the stage starts at 0.
        Rect tag{std::clamp(r.x + thick, 0.0, std::max(0.0, width - tagW)),
                 std::max(0.0, r.y + thick), tagW, tagH * tagLines};
        // Sees the tag as it is being moved, one line at a time. Tags that only touch do not count
        // as covered. The search stops when the next step would pass the stage's foot, even if the
        // tag still covers another there.
        auto covered = [&] {
            return std::any_of(tags.begin(), tags.end(), [&](const Tag& other) {
                return tag.x < other.at.x + other.at.w && other.at.x < tag.x + tag.w &&
                       tag.y < other.at.y + other.at.h && other.at.y < tag.y + tag.h;
            });
        };
        while (covered() && tag.y + tag.h + tagH <= content.stageHeight) tag.y += tagH;
        tags.push_back({std::move(label), tag});
    }
    // Bottom first, so that what lies on top is drawn over it.
    for (std::size_t i = sheet.outlines.size(); i-- > 0;) {
        const Outline& outline = sheet.outlines[i];
        const Colour colour = outline.pointed ? style_.authorPointed
                              : outline.bound ? style_.authorBound
                                              : style_.authorUnbound;
        SDL_Texture* ink = solid(colour);
        const Rect& r = outline.bounds;
        const double thick = outline.pointed ? 2 * line : line;
        // Four strips laid inside the bounds, so an outline does not spill over onto its
        // neighbours.
        for (const Rect& edge :
             {Rect{r.x, r.y, r.w, thick}, Rect{r.x, r.y + r.h - thick, r.w, thick},
              Rect{r.x, r.y, thick, r.h}, Rect{r.x + r.w - thick, r.y, thick, r.h}}) {
            if (ink) copy(ink, nullptr, toPixels(edge));
        }
        const Tag& tag = tags[i];
        key_ = "author tag";
        add(key_, tag.label);
        add(key_, tag.at);
        // The label is written in the outline's colour, so pointing at an object needs a look of
        // its own.
        add(key_, static_cast<double>(colour.r << 16 | colour.g << 8 | colour.b));
        const Look* drawn = lookFor(key_, tag.at, {}, [&](Painter& p) {
            p.fill(p.rect(tag.at), style_.authorBand);
            p.text(tag.label, tag.at, {.face = Face::Bold, .size = tagSize}, colour);
        });
        if (drawn) copy(drawn->texture.get(), nullptr, drawn->at);
    }
    if (!sheet.lines.empty()) {
        drawAuthorBand(authorPanel_, authorPanelShown_, sheet.lines,
                       authorPanelPlace(sheet, caption), false, style_.authorBand,
                       style_.authorInk);
    }
    if (!sheet.warnings.empty()) {
        // Only x and width count here; drawAuthorBand works out the height and the place at the
        // bottom itself.
        drawAuthorBand(authorWarnings_, authorWarningsShown_, sheet.warnings, {8, 0, width - 16, 0},
                       true, style_.authorWarningBand, style_.authorWarningInk);
    }
}

}  // namespace keyhole::desktop
