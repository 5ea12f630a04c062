/*
 * Works out where the words on the screen go: the caption along the top, the names of things that
 * can be tapped and the name of the selected item. layOut reads the stage and builds a Screen,
 * measuring text with a fixed width table instead of a font. It first gathers the rectangles that
 * names must avoid, then places the names one by one, each becoming an obstacle for the next. The
 * smaller functions answer what style a thing has, whether it hides what lies beneath it and
 * whether it gets a name.
 */
#include "runtime/screen_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "actions/item_names.h"

namespace keyhole::layout {

namespace {

// Advance widths of the printable ASCII characters in the bold face, per 1000 of the
// text size; other characters take the widest letter's.
constexpr std::array<short, 95> kAdvances = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,  //
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,  //
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,  //
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,  //
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,  //
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};
constexpr double kWidest = 1103;
constexpr double kLineHeight = 1.165;

// Rectangles that merely touch do not overlap, while in `inside` a shared edge still counts as
// within.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// A missing key and an empty value look the same to callers. The view points into the placement's
// art and must not outlive it.
std::string_view attr(const Placement& placed, const char* key) {
    auto it = placed.art.find(key);
    return it == placed.art.end() ? std::string_view{} : std::string_view(it->second);
}

// The style the front end draws the object in: its `art=`, else its kind's usual one.
std::string_view styleOf(const Placement& placed) {
    const std::string_view art = attr(placed, "art");
    if (!art.empty()) return art;
    switch (placed.kind) {
        case ObjectKind::Text:
            return "text";
        case ObjectKind::Clip:
            return "group";
        case ObjectKind::Button:
            break;
    }
    return "hotspot";
}

// Frames count from 1 and the art list from 0, hence the subtraction.
bool hasBackground(const Stage& stage) {
    const auto& art = stage.content().stage().art[static_cast<std::size_t>(stage.frame() - 1)];
    return art.count("background") > 0;
}

// The overlay's first frame counts as closed, so a close-up is open only when the clip is shown
// and stands on frame 2 or later.
ObjectId openCloseUp(const Stage& stage) {
    const ObjectId overlay = stage.find("examine_mc");
    if (overlay == kNoObject || !stage.shown(overlay) || stage.object(overlay).ownFrame <= 1)
        return kNoObject;
    return overlay;
}

// The gap along the top between the buttons that stand over every view.
Caption layOutCaption(const Stage& stage, std::string_view text) {
    const Rules& r = rules();
    const double width = stage.content().stageWidth;
    const double height = lineHeight(r.captionSize) * 1.5;
    const Rect strip{0, r.captionTop, width, height};
    double left = 8, right = width - 8;
    for (ObjectId id : stage.drawList()) {
        const Placement& placed = stage.placement(id);
        if (placed.layer < r.shellLayer || !stage.shown(id)) continue;
        const Rect b = stage.boundsOf(id);
        if (!overlaps(b, strip)) continue;
        // A button narrows the gap from the side its centre lies on. On a stage 800 wide, one at x
        // 10 and 60 wide moves the left edge from 8 to 10 + 60 + 12 = 82.
        if (b.x + b.w / 2 < width / 2) {
            left = std::max(left, b.x + b.w + 12);
        } else {
            right = std::min(right, b.x - 12);
        }
    }
    // Buttons that meet in the middle would make the gap negative; it becomes 0 instead, and
    // fittedSize then gives text size 0.
    const double room = std::max(0.0, std::min(right - left, r.captionMaxWidth));
    const double padding = r.captionSize * 0.7;
    const double wanted = textWidth(text, r.captionSize) + 2 * padding;
    const double w = std::min(wanted, room);
    Caption caption;
    caption.band = {left + (right - left - w) / 2, r.captionTop, w, height};
    caption.text = {caption.band.x + padding, caption.band.y + 2, std::max(0.0, w - 2 * padding),
                    height - 4};
    caption.size = fittedSize(text, r.captionSize, caption.text);
    return caption;
}

// A band of text centred over a rectangle, kept within the area.
Hint bandOver(ObjectId id, std::string_view text, const Rect& over, const Rect& area) {
    const Rules& r = rules();
    const double pad = r.hintSize * 0.6;
    const double h = lineHeight(r.hintSize) * 1.3;
    const double w = std::min(textWidth(text, r.hintSize) + 2 * pad, r.hintMaxWidth);
    // Centred, then pushed back to 4 inside the area: a band 100 wide over a thing at x 10 and 40
    // wide would start at -20 and starts at 4. std::clamp needs ordered bounds, so the area must
    // be at least w + 8 wide.
    const double x = std::clamp(over.x + (over.w - w) / 2, area.x + 4, area.x + area.w - w - 4);
    // Only x is kept within the area. layOut takes the x, width and height from here and chooses y
    // itself, while selectionName uses the band as it is.
    Hint hint{id, text, {x, over.y - h - r.hintGap, w, h}, r.hintSize};
    hint.size = fittedSize(text, r.hintSize, {0, 0, w - 2 * pad, h});
    return hint;
}

// Where the name of a selected item may show over the bag, slot by slot: a band as wide
// as the widest name of the items that slot holds. Labels keep clear of them whatever
// is selected, so that none moves when an item is.
std::vector<Rect> bagNameBands(const Stage& stage) {
    std::vector<Rect> bands;
    for (const IconDecl& icon : stage.content().icons) {
        const ObjectId id = stage.find(icon.name);
        const auto name = id == kNoObject ? std::nullopt : selectionName(stage, id);
        if (!name) continue;
        const auto slot = static_cast<std::size_t>(icon.slot);
        if (bands.size() < slot) bands.resize(slot);
        Rect& band = bands[slot - 1];
        // Bands of one slot are centred over the same rectangle and have the same height, so the
        // widest covers the others.
        if (band.w < name->band.w) band = name->band;
    }
    // Slots without a named item were filled in by resize as empty rectangles; they reserve
    // nothing.
    std::erase_if(bands, [](const Rect& band) { return band.w <= 0; });
    return bands;
}

// An item is selected when its slot's clip stands on frame 2. The first such shown icon with a
// name wins, in the order the content declares them.
void nameSelection(const Stage& stage, Screen& screen) {
    for (const IconDecl& icon : stage.content().icons) {
        const ObjectId id = stage.find(icon.name);
        if (id == kNoObject || !stage.shown(id)) continue;
        const ObjectId slot = stage.find("invplace_" + std::to_string(icon.slot));
        if (slot == kNoObject || stage.object(slot).ownFrame != 2) continue;
        if (auto name = selectionName(stage, id)) {
            screen.hasSelection = true;
            screen.selection = *name;
            return;
        }
    }
}

}  // namespace

// Gives nothing for an icon without a caption, one the content does not declare, or one whose slot
// is not on the stage. The id must belong to a real object, so callers rule out kNoObject first.
std::optional<Hint> selectionName(const Stage& stage, ObjectId icon) {
    const Content& content = stage.content();
    const std::string_view name = attr(stage.placement(icon), "caption");
    const auto declared =
        std::find_if(content.icons.begin(), content.icons.end(),
                     [&](const IconDecl& d) { return d.name == stage.placement(icon).name; });
    if (name.empty() || declared == content.icons.end()) return std::nullopt;
    const ObjectId slot = stage.find("invplace_" + std::to_string(declared->slot));
    if (slot == kNoObject) return std::nullopt;
    const Rect all{0, 0, static_cast<double>(content.stageWidth),
                   static_cast<double>(content.stageHeight)};
    return bandOver(icon, name, stage.boundsOf(slot), all);
}

// Lists what a name in this band would hide: shown, tappable things of the same timeline as `own`,
// below the shell's layer. Things that cover nothing themselves and the styles named below do not
// count. layOut compares the lengths of these lists to rank places.
std::vector<ObjectId> thingsUnder(const Stage& stage, const Rect& band, ObjectId own) {
    std::vector<ObjectId> under;
    // A close-up's names lie over the close-up alone: the view is behind its panel.
    const int timeline = own == kNoObject ? 0 : stage.placement(own).timeline;
    for (ObjectId id : stage.drawList()) {
        if (id == own || !stage.shown(id) || !stage.object(id).tappable) continue;
        const Placement& placed = stage.placement(id);
        if (placed.timeline != timeline) continue;
        if (placed.layer >= rules().shellLayer || !coversBeneath(stage, id)) continue;
        const std::string_view style = styleOf(placed);
        if (style == "back" || style == "close" || style == "panel" || style == "icon" ||
            style == "slot")
            continue;
        if (overlaps(band, stage.boundsOf(id))) under.push_back(id);
    }
    return under;
}

const Rules& rules() {
    static const Rules kRules;
    return kRules;
}

// Sums the advances and scales them: "Aa" at size 20 is (774 + 675) * 20 / 1000 = 28.98.
// Continuation bytes add nothing, so a character of several bytes is counted once, by its first.
double textWidth(std::string_view text, double size) {
    double units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            units += kAdvances[c - 32];
        } else if (c >= 0xc0) {
            units += kWidest;  // the first byte of a character beyond ASCII
        }
    }
    return units * size / 1000;
}

double lineHeight(double size) { return size * kLineHeight; }

// Fills each line with as many words as fit. Empty text gives no lines.
std::vector<std::string> wrapText(std::string_view text, double size, double width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        const std::string longer =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word wider than the whole width is not split: it gets a line of its own, since an
        // empty line accepts whatever comes.
        if (!line.empty() && textWidth(longer, size) > width) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Shrinks the text to the box but never enlarges it. Width grows in proportion to size, so text
// 200 wide at size 20 needs size 10 in a box 100 wide. Text made only of bytes without width would
// divide by zero, which the tiny minimum prevents.
double fittedSize(std::string_view text, double size, const Rect& box) {
    if (text.empty() || box.w <= 0 || box.h <= 0) return text.empty() ? size : 0;
    const double byWidth = size * box.w / std::max(textWidth(text, size), 1e-9);
    const double byHeight = box.h / kLineHeight;
    return std::min({size, byWidth, byHeight});
}

// Cells count from 0, row by row: with 13 columns, index 15 is row 1, column 2. The offsets 2 and
// 1 are half of the margins 4 and 2 that letterStrip allows, so both must change together.
Rect LetterStrip::cell(int index) const {
    const int row = index / columns, column = index % columns;
    return {band.x + 2 + column * cellWidth, band.y + 1 + row * cellHeight, cellWidth, cellHeight};
}

LetterStrip letterStrip(const Rect& wheel) {
    const Rules& r = rules();
    LetterStrip strip;
    strip.columns = r.stripColumns;
    strip.cellWidth = (wheel.w - 4) / r.stripColumns;
    strip.cellHeight = lineHeight(r.stripSize);
    const double height = r.stripRows * strip.cellHeight + 2;
    strip.band = {wheel.x, wheel.y - height - 1, wheel.w, height};
    return strip;
}

// A hotspot without a picture or arrow is bare only where the current frame has a background or
// the thing lies outside timeline 0. Otherwise coversBeneath counts it as hiding what is under it.
bool isBareHotspot(const Stage& stage, ObjectId id) {
    const Placement& placed = stage.placement(id);
    return styleOf(placed) == "hotspot" && attr(placed, "picture").empty() &&
           attr(placed, "shape") != "arrow" && (hasBackground(stage) || placed.timeline != 0);
}

bool coversBeneath(const Stage& stage, ObjectId id) {
    const std::string_view style = styleOf(stage.placement(id));
    return style != "group" && style != "switch" && !isBareHotspot(stage, id);
}

bool hasHint(const Stage& stage, ObjectId id) {
    const Placement& placed = stage.placement(id);
    const ObjectState& state = stage.object(id);
    // Things over the inventory bar are items: their names show when they are selected.
    const Rect b = stage.boundsOf(id);
    // A colour tile shows nothing but its tint: its name (its number) is its label.
    const std::string_view style = styleOf(placed);
    // The centre decides between view and inventory bar: were the view to end at 400, a thing at y
    // 380 would get a name when 30 high (centre 395) but not when 50 high (centre 405).
    return (style == "hotspot" || style == "tile") && attr(placed, "shape") != "arrow" &&
           state.tappable && !attr(placed, "caption").empty() && stage.shown(id) &&
           b.y + b.h / 2 < rules().viewBottom;
}

Screen layOut(const Stage& stage) {
    const Rules& r = rules();
    const Content& content = stage.content();
    Screen screen;
    screen.closeUp = openCloseUp(stage);
    // An open close-up's title takes the view's caption's place along the top, so that the
    // panel itself can stand clear of the buttons there.
    if (screen.closeUp != kNoObject) {
        const Timeline& own =
            content
                .timelines[static_cast<std::size_t>(stage.placement(screen.closeUp).ownTimeline)];
        screen.captionText = closeUpTitle(content, own, stage.object(screen.closeUp).ownFrame);
    } else {
        const auto& art = content.stage().art[static_cast<std::size_t>(stage.frame() - 1)];
        if (auto caption = art.find("caption"); caption != art.end())
            screen.captionText = caption->second;
    }
    if (!screen.captionText.empty()) {
        screen.hasCaption = true;
        screen.caption = layOutCaption(stage, screen.captionText);
    }

    const ObjectId overlay = screen.closeUp;
    const int overlayTimeline = overlay == kNoObject ? -1 : stage.placement(overlay).ownTimeline;
    // Names must fit in the open close-up's bounds, or else in the view above the inventory bar.
    const Rect area = overlay == kNoObject
                          ? Rect{0, 0, static_cast<double>(content.stageWidth), r.viewBottom}
                          : stage.boundsOf(overlay);
    std::vector<Rect> taken = bagNameBands(stage);
    if (screen.hasCaption) taken.push_back(screen.caption.band);
    std::vector<ObjectId> named;
    // The whole draw list is gone through before any name is placed, so that a button drawn late
    // still keeps earlier names off it.
    for (ObjectId id : stage.drawList()) {
        if (!stage.shown(id)) continue;
        const Placement& placed = stage.placement(id);
        const std::string_view style = styleOf(placed);
        if (placed.layer >= r.shellLayer || style == "back" || style == "close") {
            taken.push_back(stage.boundsOf(id));
        }
        // The letter strip stands above its wheel, outside the wheel's own bounds, so it is
        // reserved separately.
        if (style == "letters") taken.push_back(letterStrip(stage.boundsOf(id)).band);
        if (!hasHint(stage, id)) continue;
        // With a close-up open, only its own things are named.
        if (overlay != kNoObject && placed.timeline != overlayTimeline) continue;
        named.push_back(id);
    }

    for (ObjectId id : named) {
        const Placement& placed = stage.placement(id);
        const std::string_view text = attr(placed, "caption");
        const Rect b = stage.boundsOf(id);
        Hint hint = bandOver(id, text, b, area);
        const double h = hint.band.h, w = hint.band.w, x = hint.band.x;
        const Rect below{x, b.y + b.h + r.hintGap, w, h};
        const Rect above{x, b.y - h - r.hintGap, w, h};
        const Rect insideBottom{x, b.y + b.h - h - r.hintGap, w, h};
        const Rect insideTop{x, b.y + r.hintGap, w, h};
        std::vector<Rect> tries = {below, above, insideBottom, insideTop};
        const std::string_view wish = attr(placed, "hint");
        // "above" gives the order above, below, inside bottom, inside top; "inside" moves both
        // inside places to the front. The others stay as fallbacks.
        if (wish == "above") std::swap(tries[0], tries[1]);
        if (wish == "inside") std::rotate(tries.begin(), tries.begin() + 2, tries.end());
        // The first place free of other names and the shell's buttons, best one that
        // lies over no other thing a player can tap.
        const Rect* chosen = nullptr;
        std::size_t fewest = SIZE_MAX;
        for (const Rect& t : tries) {
            if (!inside(t, area)) continue;
            if (std::any_of(taken.begin(), taken.end(),
                            [&](const Rect& other) { return overlaps(t, other); }))
                continue;
            const std::size_t over = thingsUnder(stage, t, id).size();
            // A strict comparison keeps the earlier place on a tie. If below hides 2 things and
            // above hides 1, above is chosen, and an inside place hiding 1 does not replace it.
            if (over < fewest) chosen = &t, fewest = over;
            if (over == 0) break;
        }
        // With no free place the name still gets a band, the first that fits the area or else the
        // third tried, and `placed` tells that it may collide.
        if (!chosen) {
            hint.placed = false;
            const auto fits = std::find_if(tries.begin(), tries.end(),
                                           [&](const Rect& t) { return inside(t, area); });
            chosen = fits != tries.end() ? &*fits : &tries[2];
        }
        hint.band = *chosen;
        // Colliding bands are recorded too, so later names avoid them; names early in the draw
        // list therefore choose first.
        taken.push_back(hint.band);
        screen.hints.push_back(hint);
    }
    // The selected name cannot disturb the names above, as bagNameBands has already reserved its
    // room.
    nameSelection(stage, screen);
    return screen;
}

}  // namespace keyhole::layout
