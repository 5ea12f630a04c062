/*
 * Paints the objects of a screen, each in the look that its `art` attribute, or failing that its
 * kind, selects from one table. artStyleOf picks the row, the row's draw function paints into the
 * DrawContext, and extentOf tells how large an area round the object that painting may touch. The
 * draw functions take colours and words from the placement's attributes, with the shared DrawStyle
 * for defaults, and the changing text, frame and light from the look. Within a function the calls
 * run from back to front: a shadow or glow first, then the body, then edges and ink, so reordering
 * them hides parts.
 */
#include "platform/desktop/art_styles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "puzzles/text_locks.h"
#include "runtime/screen_layout.h"

namespace keyhole::desktop {

// A missing key and an empty value both come back as an empty view, and callers treat them alike.
// The view points into the placement's own map, so it must not outlive the placement.
std::string_view ObjectLook::attr(std::string_view key) const {
    auto it = placement->art.find(std::string(key));
    return it == placement->art.end() ? std::string_view{} : std::string_view(it->second);
}

// Goes through parseColour, so a value that cannot be read as a colour takes the fallback just as
// a missing one does.
Colour ObjectLook::colour(std::string_view key, Colour fallback) const {
    return parseColour(attr(key)).value_or(fallback);
}

// Live text wins only for Text objects and only while it is not empty; a button with state text
// still shows its caption.
std::string_view ObjectLook::words() const {
    if (placement->kind == ObjectKind::Text && !state->text.empty()) return state->text;
    return attr("caption");
}

namespace {

// A negative `by` grows the rectangle, which is how glows reach past their shape. Nothing stops
// the size from going below zero: a width of 10 inset by 6 becomes -2, so callers with small
// rectangles have to check.
Rect inset(const Rect& r, double by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

Rect shifted(const Rect& r, double dx, double dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// The largest square that fits, centred: in a rectangle 100 by 60 the side is 60 and the square
// starts 20 in from the left. Round styles use it to stay circles in oblong bounds.
Rect squareIn(const Rect& r) {
    const double side = std::min(r.w, r.h);
    return {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
}

// A straight bar from a to b, as an outline.
std::vector<Point> bar(Point a, Point b, double width) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The floor keeps the divisions below defined when a and b are the same point; the bar then
    // shrinks to that point.
    const double len = std::max(std::hypot(dx, dy), 1e-9);
    // Half the width, at right angles to the line. From (0,0) to (10,0) with width 2 this is
    // (0,1), giving the corners (0,1), (10,1), (10,-1) and (0,-1).
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

// The whole text must be one decimal integer: "12" and "-3" are read, while "", "12px", " 5", "+5"
// and a value too large for int give the fallback.
int number(std::string_view text, int fallback) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() ? value : fallback;
}

// Splits a comma-separated list, keeping empty entries.
std::vector<std::string_view> splitList(std::string_view text) {
    // "a,,b" gives three entries and "" gives one empty entry, so a caller that wants no entries
    // for a missing attribute must test for that itself. The views point into the text passed in.
    std::vector<std::string_view> out;
    while (true) {
        const auto comma = text.find(',');
        out.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// Call it before filling the shape, since the shadow would otherwise cover it. It falls twice as
// far down as sideways: an offset of 6 moves it 3 right and 6 down.
void shadowUnder(DrawContext& ctx, const Rect& r, double radius) {
    const double d = ctx.style.dropShadowOffset;
    ctx.painter.fill(ctx.painter.roundRect(shifted(r, d * 0.5, d), radius), ctx.style.dropShadow);
}

// Arrows point the way `align=` says; otherwise away from the middle of the view
// (left at its left edge, right at its right edge), down near its bottom, else up.
Direction arrowDirection(const DrawContext& ctx, const ObjectLook& look) {
    const std::string_view align = look.attr("align");
    if (align == "left") return Direction::Left;
    if (align == "right") return Direction::Right;
    if (align == "down") return Direction::Down;
    if (align == "up") return Direction::Up;
    // Uses the placed rectangle rather than the current bounds, so the arrow keeps its direction
    // if the object moves. On a stage 960 wide, a centre left of 320 points left and one right of
    // 640 points right; the height is looked at only between them.
    const Point c = centreOf(look.placement->rect);
    if (c.x < ctx.stage.w / 3) return Direction::Left;
    if (c.x > ctx.stage.w * 2 / 3) return Direction::Right;
    return c.y > ctx.style.viewBottom * 0.7 ? Direction::Down : Direction::Up;
}

std::vector<Point> shapePath(DrawContext& ctx, const ObjectLook& look, const Rect& r) {
    const std::string_view shape = look.attr("shape");
    Painter& p = ctx.painter;
    if (shape == "ellipse") return p.ellipse(r);
    if (shape == "star") return p.star(r, 5);
    if (shape == "arrow") return p.arrow(r, arrowDirection(ctx, look));
    if (shape == "door") return p.rect(r);
    // Also the answer for a missing or unknown shape. The radius is held to a quarter of the
    // shorter side so that small shapes keep some straight edge: 40 by 20 gets at most 5.
    return p.roundRect(r, std::min(ctx.style.cornerRadius, std::min(r.w, r.h) / 4));
}

// Filled, outlined, and for doors with their panels and handle.
void drawShape(DrawContext& ctx, const ObjectLook& look, const Rect& r, Colour fill, Colour line) {
    Painter& p = ctx.painter;
    const auto path = shapePath(ctx, look, r);
    p.fill(path, fill);
    if (look.attr("shape") == "door") {
        // The panels take on the fill's alpha, so a door with a see-through fill does not get
        // solid panels.
        const Colour panel = faded(darker(fill, 0.25), fill.a / 255.0);
        const double m = std::min(r.w, r.h) * 0.12;
        // Two equal panels share what three margins leave of the height. A door 100 by 200 has m =
        // 12 and half = (200 - 36) / 2 = 82, so the panels span 12 to 94 and 106 to 188.
        const double half = (r.h - 3 * m) / 2;
        for (const Rect& part : {Rect{r.x + m, r.y + m, r.w - 2 * m, half},
                                 Rect{r.x + m, r.y + 2 * m + half, r.w - 2 * m, half}}) {
            p.fill(p.rect(part), panel);
            p.stroke(p.rect(part), 1.5, faded(line, 0.5));
        }
        // The handle is a circle 9% of the shorter side across, but at least 3 so that it shows on
        // a small door. Its alpha follows the stronger of fill and line, which keeps it visible on
        // a faint fill with a clear outline.
        const double knob = std::max(std::min(r.w, r.h) * 0.09, 3.0);
        p.fill(p.ellipse({r.x + r.w - m - knob * 1.6, r.y + r.h / 2 - knob / 2, knob, knob}),
               faded(rgb(0xd8b24a), std::max(fill.a, line.a) / 255.0));
    }
    p.stroke(path, ctx.style.lineWidth, line);
}

// ---- The styles --------------------------------------------------------------------

void drawButton(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    // Capped at half the height, where the ends become half circles; a larger radius would not
    // fit. The edge below is inset by 1.5 and its radius reduced by as much, so both curves share
    // a centre.
    const double radius = std::min(s.cornerRadius * 1.4, r.h / 2);
    const Colour fill = look.colour("colour", s.buttonFill);
    shadowUnder(ctx, r, radius);
    p.fill(p.roundRect(r, radius), fill);
    p.stroke(p.roundRect(inset(r, 1.5), radius - 1.5), 2, lighter(fill, 0.3));
    // Margin and text shrink with a low button: at a height of 48 the margin is 8 and the text at
    // most 24.
    p.text(look.words(), inset(r, std::min(12.0, r.h / 6)),
           {.face = Face::Bold, .size = std::min(s.buttonTextSize, r.h * 0.5)},
           look.colour("ink", s.buttonInk));
}

void drawHotspot(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    // Parsed here rather than through look.colour because the two cases differ: a given colour is
    // faded to 0.4 so the scene shows through, while the style's default fill is used as it
    // stands.
    const auto colour = parseColour(look.attr("colour"));
    drawShape(ctx, look, look.bounds, colour ? faded(*colour, 0.4) : s.hotspotFill, s.hotspotLine);
}

void drawPicture(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    const Rect& r = look.bounds;
    const Colour fill = look.colour("colour", s.pictureFill);
    drawShape(ctx, look, r, fill, darker(fill, 0.45));
    // The default ink is worked out from the fill actually used, so a placement that changes only
    // `colour` gets an ink to go with it.
    const Colour ink = look.colour("ink", inkOn(fill));
    const std::string_view clue = look.attr("clue");
    if (!clue.empty()) {
        // The caption gets a strip at the foot, at most a quarter of the height, and the clue the
        // rest. With labelSize 20 and a height of 80 the strip is min(28, 20) = 20; without a
        // caption it is 0 and the clue has the full height.
        const double captionH = look.words().empty() ? 0 : std::min(s.labelSize * 1.4, r.h / 4);
        ctx.painter.text(clue, inset({r.x, r.y, r.w, r.h - captionH}, 6),
                         {.face = Face::Bold, .size = s.clueSize, .wrap = true}, ink);
        ctx.painter.text(look.words(), {r.x + 4, r.y + r.h - captionH - 2, r.w - 8, captionH},
                         {.size = s.labelSize}, ink);
    } else {
        ctx.painter.text(look.words(), inset(r, 6),
                         {.face = Face::Bold, .size = s.labelSize * 1.15, .wrap = true}, ink);
    }
}

void drawNote(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    const Colour paper = look.colour("colour", s.noteFill);
    const Colour ink = look.colour("ink", s.noteInk);
    shadowUnder(ctx, r, 3);
    p.fill(p.roundRect(r, 3), paper);
    // The turned corner is 22% of the shorter side, counted as at most 60, so on a large note it
    // stops growing at 13.2. The caption further down is narrowed by the same amount to keep clear
    // of it.
    const double fold = std::min({r.w, r.h, 60.0}) * 0.22;
    const std::vector<Point> corner = {
        {r.x + r.w - fold, r.y}, {r.x + r.w, r.y + fold}, {r.x + r.w - fold, r.y + fold}};
    p.fill(corner, darker(paper, 0.2));
    p.stroke(p.roundRect(r, 3), 1.5, darker(paper, 0.35));
    // `clue` comes before `note`. With neither, the caption becomes the body of the note, larger
    // and over the whole paper, and the function ends there.
    std::string_view clue = look.attr("clue");
    if (clue.empty()) clue = look.attr("note");
    const std::string_view caption = look.words();
    if (clue.empty()) {
        p.text(caption, inset(r, 8), {.face = Face::Bold, .size = s.labelSize * 1.2, .wrap = true},
               ink);
        return;
    }
    const double captionH = caption.empty() ? 0 : std::min(s.labelSize * 1.5, r.h / 4);
    p.text(caption, {r.x + 6, r.y + 4, r.w - 12 - fold, captionH}, {.size = s.labelSize},
           faded(ink, 0.75));
    // Clues are big; a card of instructions gives its own reading size.
    const double size = std::max(1.0, static_cast<double>(number(look.attr("size"), 0)));
    // Having a `size` at all changes two things: the text uses that size instead of clueSize, and
    // it is set from the left instead of centred. A size that is not a whole number, or is below
    // 1, counts as 1.
    p.text(clue, inset({r.x, r.y + captionH, r.w, r.h - captionH}, 8),
           {.face = Face::Bold,
            .size = look.attr("size").empty() ? s.clueSize : size,
            .wrap = true,
            .align = look.attr("size").empty() ? Align::Centre : Align::Left},
           ink);
}

// One look wherever it is: a round-cornered plate, a back arrow over the word.
void drawBack(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    shadowUnder(ctx, r, s.cornerRadius);
    p.fill(p.roundRect(r, s.cornerRadius), look.colour("colour", s.backFill));
    p.stroke(p.roundRect(inset(r, 1.5), s.cornerRadius - 1.5), 2, s.backEdge);
    const Colour ink = look.colour("ink", s.backInk);
    const std::string_view caption = look.words().empty() ? "Back" : look.words();
    // Arrow and word share the height without touching: on a plate 100 high the arrow takes 10 to
    // 52 and the caption 58 to 94. Changing one fraction means checking the other.
    const double a = r.h * 0.42;
    p.fill(p.arrow({r.x + (r.w - a) / 2, r.y + r.h * 0.1, a, a}, Direction::Down), ink);
    p.text(caption, {r.x + 4, r.y + r.h * 0.58, r.w - 8, r.h * 0.36},
           {.face = Face::Bold, .size = s.backTextSize}, ink);
}

void drawClose(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect r = squareIn(look.bounds);
    const Colour ink = look.colour("ink", s.closeInk);
    shadowUnder(ctx, r, r.w / 2);
    p.fill(p.ellipse(r), look.colour("colour", s.closeFill));
    p.stroke(p.ellipse(inset(r, 2)), 2.5, ink);
    // The arms reach k both across and down, so their ends lie about 0.42 of the width from the
    // centre, inside the circle's 0.5. For a circle 40 wide, k is 12 and the ends are about 17 out
    // of a radius of 20.
    const double k = r.w * 0.3, w = std::max(r.w * 0.1, 2.0);
    const Point c = centreOf(r);
    p.fill(bar({c.x - k, c.y - k}, {c.x + k, c.y + k}, w), ink);
    p.fill(bar({c.x - k, c.y + k}, {c.x + k, c.y - k}, w), ink);
}

void drawPanel(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    const double radius = s.cornerRadius * 1.5;
    // A shadow of its own instead of shadowUnder: 4 larger on each side, then moved 4 right and 10
    // down. It ends 14 below the panel, within the margin of at least 16 that extentOf allows.
    p.fill(p.roundRect(shifted(inset(r, -4), 4, 10), radius + 4), faded(s.dropShadow, 1.3));
    const Colour fill = look.colour("colour", s.panelFill);
    p.fill(p.roundRect(r, radius), fill);
    p.stroke(p.roundRect(inset(r, 2), radius - 2), 4, s.panelEdge);
    // The caption starts 28 in and stops 112 short of the right edge: on a panel 600 wide it runs
    // from 28 to 488. It takes at most a third of the height on a low panel.
    p.text(look.words(), {r.x + 28, r.y + 14, r.w - 140, std::min(44.0, r.h / 3)},
           {.face = Face::Bold, .size = s.captionSize, .wrap = true, .align = Align::Left},
           look.colour("ink", s.panelInk));
}

// A tile in the bag: the item's picture, or its initial without one. Its name shows over
// the bag while it is selected.
void drawIcon(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    const std::string_view name = look.words();
    const Rect within = inset(r, 4);
    // Pictures are requested in output pixels, not layout units, so that they stay sharp when the
    // view is enlarged: a side of 56 at scale 1.5 asks for 84.
    const double scale = p.letterbox().scale;
    const SDL_Surface* picture =
        ctx.pictures.get(look.attr("picture"), static_cast<int>(std::lround(within.w * scale)),
                         static_cast<int>(std::lround(within.h * scale)));
    // Behind a picture the tile is the style's plain one; without a picture its colour comes from
    // the name, which helps to tell such items apart.
    const Colour tile = look.colour("colour", picture ? s.iconTile : colourForName(name));
    p.fill(p.roundRect(r, 10), tile);
    p.stroke(p.roundRect(inset(r, 1), 9), 2, lighter(tile, 0.4));
    if (picture) {
        p.picture(picture, within);
        return;
    }
    // An item without a name shows "?", which also keeps the text from being empty.
    const std::string initial(name.empty() ? "?" : name.substr(0, 1));
    p.text(initial, within, {.face = Face::Bold, .size = r.h * 0.5, .shadow = true},
           look.colour("ink", s.iconInk));
}

void drawSlot(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    // Frame 2 is the highlighted state; any other frame draws the plain slot. The glow goes first,
    // reaching 7 beyond the slot, so that the slot's fill leaves only its outer band visible.
    const bool highlighted = look.state->ownFrame == 2;
    if (highlighted) p.fill(p.roundRect(inset(r, -7), 18), faded(s.slotHighlight, 0.35));
    p.fill(p.roundRect(r, 12), look.colour("colour", s.slotFill));
    p.stroke(p.roundRect(inset(r, 5), 8), 1.5, faded(rgb(0x000000), 0.5));
    p.stroke(p.roundRect(r, 12), highlighted ? 5 : 2, highlighted ? s.slotHighlight : s.slotEdge);
}

void drawTextField(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    p.fill(p.roundRect(r, 8), look.colour("colour", s.displayFill));
    p.stroke(p.roundRect(r, 8), 2, s.displayEdge);
    // Reads the state's text directly, not words(), so an emptied field shows nothing rather than
    // its caption. The size follows the height up to 56: a field 80 high gets 49.6.
    p.text(look.state->text, inset(r, 4), {.face = Face::Mono, .size = std::min(r.h * 0.62, 56.0)},
           look.colour("ink", s.displayInk));
}

// A letter wheel: its letter in the window, the letters before and after it above and
// below, fading, and above it a strip of every letter it has, its own marked.
void drawLetterWheel(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    const auto letters = letterWheelCycle();
    const auto count = static_cast<int>(letters.size());
    // Ends at count when the shown text is not in the cycle; the neighbours are then left out and
    // no cell of the strip is marked, but the text still appears in the window.
    int at = 0;
    while (at < count && letters[static_cast<std::size_t>(at)] != look.state->text) ++at;
    p.fill(p.roundRect(r, 10), s.wheelFace);
    p.stroke(p.roundRect(r, 10), 3, s.wheelRim);
    const Rect window{r.x + 4, r.y + r.h * 0.3, r.w - 8, r.h * 0.4};
    p.fill(p.rect(window), s.displayFill);
    p.text(look.state->text, window, {.face = Face::Mono, .size = window.h * 0.8}, s.displayInk);
    if (at < count) {
        // The window covers 30% to 70% of the height, which leaves two rows of 15% above and two
        // below.
        const double step = r.h * 0.15;
        for (const int d : {-2, -1, 1, 2}) {
            const std::string_view letter =
                letters[static_cast<std::size_t>((at + d + count) % count)];
            // Rows next to the window touch it: -1 starts one step above its top and +1 right at
            // its bottom. With a wheel 100 high the four rows start at 0, 15, 70 and 85. Adding
            // count before the remainder above keeps the index from going negative: in a cycle of
            // 5, position 0 and d = -2 give 3.
            const double y = d < 0 ? window.y + d * step : window.y + window.h + (d - 1) * step;
            p.text(letter, {r.x, y, r.w, step}, {.face = Face::Bold, .size = s.wheelNeighbourSize},
                   faded(s.wheelInk, d == -1 || d == 1 ? 0.8 : 0.4));
        }
    }
    // Above the wheel, every letter it has, its own marked.
    const layout::LetterStrip strip = layout::letterStrip(r);
    p.fill(p.roundRect(strip.band, 6), faded(s.displayFill, 0.85));
    // The strip has a fixed number of cells; letters beyond them are not drawn, though the wheel
    // itself can still show them.
    const int room = layout::rules().stripColumns * layout::rules().stripRows;
    for (int i = 0; i < std::min(count, room); ++i) {
        const Rect cell = strip.cell(i);
        if (i == at) p.fill(p.roundRect(cell, 4), s.slotHighlight);
        p.text(letters[static_cast<std::size_t>(i)], cell,
               {.face = Face::Bold, .size = layout::rules().stripSize},
               i == at ? s.wheelInk : s.displayInk);
    }
}

// The strip stands above the wheel, further out than the usual margin need reach, so the extent is
// measured from the strip's top to the wheel's bottom with 8 to spare. Strip at 150, wheel from
// 200 to 300: top 142, height 308 - 142 = 166.
Rect letterWheelExtent(const ObjectLook& look) {
    const Rect& r = look.bounds;
    const Rect strip = layout::letterStrip(r).band;
    return {r.x - 8, strip.y - 8, r.w + 16, r.y + r.h + 8 - (strip.y - 8)};
}

void drawLevel(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    // Joins caption and live text, where words() would choose one of them: "Level" and "3" give
    // "Level 3". If either is empty the other stands alone, without a stray space.
    std::string text(look.attr("caption"));
    if (!look.state->text.empty())
        text = text.empty() ? look.state->text : text + " " + look.state->text;
    p.fill(p.roundRect(r, r.h / 2), look.colour("colour", s.levelFill));
    p.text(text, inset(r, 8), {.face = Face::Bold, .size = std::min(s.labelSize * 1.3, r.h * 0.5)},
           look.colour("ink", s.levelInk));
}

void drawWheel(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect r = squareIn(look.bounds);
    const auto glyphs = splitList(look.attr("glyph"));
    const int frame = look.state->ownFrame;
    p.fill(p.ellipse(r), s.wheelRim);
    p.fill(p.ellipse(inset(r, r.w * 0.07)), look.colour("colour", s.wheelFace));
    // One dot per symbol round the rim, the shown one lit.
    const int count = look.attr("glyph").empty() ? 0 : static_cast<int>(glyphs.size());
    const Point c = centreOf(r);
    for (int i = 0; i < count; ++i) {
        // Starts at a quarter turn back, the top of the wheel, and goes round clockwise because y
        // grows downwards. With four symbols the dots sit at top, right, bottom and left.
        const double a = -1.5707963 + 6.2831853 * i / count;
        const double d = r.w * 0.035;
        // The rim lies between 0.43 and 0.5 of the width from the centre, since the face is inset
        // by 0.07. A dot centred at 0.465 with radius 0.035 just fills it, so these three
        // fractions have to change together.
        const Point at{c.x + r.w * 0.465 * std::cos(a), c.y + r.w * 0.465 * std::sin(a)};
        p.fill(p.ellipse({at.x - d, at.y - d, 2 * d, 2 * d}),
               i + 1 == frame ? s.slotHighlight : lighter(s.wheelRim, 0.35));
    }
    // Frames count from 1, the list from 0. A frame outside the list, or one whose entry is empty,
    // shows its number instead: with "A,,C" frame 2 reads "2". An absent `glyph` makes count 0, so
    // each frame shows as a number.
    const std::string_view glyph = frame >= 1 && frame <= count
                                       ? glyphs[static_cast<std::size_t>(frame - 1)]
                                       : std::string_view{};
    const std::string fallback = std::to_string(frame);
    p.text(glyph.empty() ? std::string_view(fallback) : glyph, inset(r, r.w * 0.16),
           {.face = Face::Bold, .size = r.w * 0.5}, look.colour("ink", s.wheelInk));
}

// Reads no attributes: both colours come from the style, so `colour` on a tile has no effect here.
void drawTile(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    p.fill(p.roundRect(look.bounds, 8), s.tileUntinted);
    p.stroke(p.roundRect(look.bounds, 8), 2, s.tileEdge);
}

void drawDimmer(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect r = squareIn(look.bounds);
    const Colour light = look.colour("colour", s.lampLight);
    // Only the halo and the glow are scaled by the light; base and rim keep full strength, so a
    // lamp at 0 is dark but still there. The halo reaches 12% of the width outwards, inside the
    // 15% that extentOf allows, and the base painted next covers its middle.
    p.fill(p.ellipse(inset(r, -r.w * 0.12)), faded(light, 0.35 * look.light));
    p.fill(p.ellipse(r), s.lampBase);
    p.fill(p.ellipse(inset(r, r.w * 0.12)), faded(light, look.light));
    p.stroke(p.ellipse(inset(r, 1.5)), 3, s.lampRim);
}

void drawPointer(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect r = squareIn(look.bounds);
    p.fill(p.ellipse(r), look.colour("colour", s.dialFace));
    p.stroke(p.ellipse(inset(r, 2)), 4, s.dialRim);
    const Point c = centreOf(r);
    const double k = r.w;
    // Drawn pointing straight up; no turn is applied here. The tip is 0.42 of the width above the
    // centre and the tail 0.10 below it, and the hub painted afterwards covers the point they turn
    // about.
    p.fill(p.arrow({c.x - k * 0.17, c.y - k * 0.42, k * 0.34, k * 0.52}, Direction::Up),
           look.colour("ink", s.pointerInk));
    p.fill(p.ellipse({c.x - k * 0.07, c.y - k * 0.07, k * 0.14, k * 0.14}), s.dialRim);
}

// The knob climbs from where it was placed: its track runs from just below there up by
// three knobs' heights, and further wherever the knob has gone.
Rect knobTrack(const ObjectLook& look) {
    const Rect& placed = look.placement->rect;
    const Rect& r = look.bounds;
    // The climb is at least 150 even for a low knob, and the track does not start above 0. Placed
    // at 400 with height 40 and now at 300, the track runs from 250 to 450; a knob raised to 220
    // pulls the top up to 220.
    const double top = std::max(0.0, std::min(r.y, placed.y - std::max(placed.h * 3, 150.0)));
    const double bottom = std::max(r.y, placed.y) + placed.h + 10;
    // Width and sideways position come from the placed rectangle, so the track stays put if the
    // knob moves sideways. A knob 60 wide gets a track of 10.8.
    const double width = std::clamp(placed.w * 0.18, 6.0, 14.0);
    return {placed.x + (placed.w - width) / 2, top, width, bottom - top};
}

void drawKnob(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    const Rect track = knobTrack(look);
    p.fill(p.roundRect(track, track.w / 2), s.trackFill);
    p.stroke(p.roundRect(track, track.w / 2), 1.5, s.trackEdge);
    shadowUnder(ctx, r, 8);
    const Colour knob = look.colour("colour", s.knobFill);
    p.fill(p.roundRect(r, 8), knob);
    p.stroke(p.roundRect(r, 8), 2, darker(knob, 0.45));
    // Three grip lines over the middle half of the knob's width, 18% of its height apart: at 50
    // high they lie at 16, 25 and 34.
    for (int i = -1; i <= 1; ++i) {
        const double y = r.y + r.h / 2 + i * r.h * 0.18;
        p.fill(bar({r.x + r.w * 0.25, y}, {r.x + r.w * 0.75, y}, 2), darker(knob, 0.4));
    }
}

// The knob may be far from parts of its track, so the extent is the union of both. It has more
// room at the right and bottom, the sides towards which the shadow falls.
Rect knobExtent(const ObjectLook& look) {
    const Rect& r = look.bounds;
    const Rect track = knobTrack(look);
    const double left = std::min(r.x, track.x) - 4, top = std::min(r.y, track.y) - 4;
    const double right = std::max(r.x + r.w, track.x + track.w) + 8;
    const double bottom = std::max(r.y + r.h, track.y + track.h) + 8;
    return {left, top, right - left, bottom - top};
}

void drawJigsaw(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    // Both numbers are forced into range, so a missing or wrong attribute still gives a piece that
    // exists: `points` is at least 1 and `piece` lies between 1 and `points`.
    const int pieces = std::max(1, number(look.attr("points"), 4));
    const int piece = std::clamp(number(look.attr("piece"), 1), 1, pieces);
    const auto [columns, rows] = jigsawGrid(pieces);
    // Pieces are numbered from 1, row by row. In a grid of 3 columns and 2 rows, piece 5 is column
    // 4 % 3 = 1 and row 4 / 3 = 1, the middle of the second row.
    const int column = (piece - 1) % columns, row = (piece - 1) / columns;
    // The side of one piece in output pixels, taken from the width alone, so the whole picture is
    // requested for square pieces. The floor of 4 keeps tiny pieces from asking for an empty
    // surface.
    const int pixels = std::max(4, static_cast<int>(std::lround(r.w * p.letterbox().scale)));
    const SDL_Surface* picture =
        ctx.pictures.get(look.attr("picture"), pixels * columns, pixels * rows);
    int pieceW = 0, pieceH = 0;
    // The cut follows the size the surface really has, not the size requested. Whole division may
    // leave a few pixels at the right and bottom edges unused, but the source rectangle stays
    // inside the surface.
    if (picture) {
        pieceW = picture->w / columns;
        pieceH = picture->h / rows;
    } else {
        picture = ctx.joined.get(p.texts(), s, columns, rows, look.colour("colour", s.jigsawHouse),
                                 pixels);
        pieceW = pieceH = pixels;
    }
    // If neither picture could be had, the piece is a plain rectangle coloured from its number, so
    // the pieces still differ from one another.
    if (picture) {
        const SDL_Rect source{column * pieceW, row * pieceH, pieceW, pieceH};
        p.image(picture, &source, r);
    } else {
        p.fill(p.rect(r), colourForName(std::to_string(piece)));
    }
    p.stroke(p.rect(r), 1.5, s.jigsawEdge);
}

// A ring over whatever sign lies beneath it, glowing with its light; a `clue` gives it a
// sign of its own in words.
void drawSequence(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect r = squareIn(look.bounds);
    const Colour base = look.colour("colour", s.sequenceFill);
    // `colour` tints just the ring; the middle is never filled with it, or the sign beneath would
    // be hidden. Both glows scale with the light, so at 0 only the ring and its own sign remain.
    p.fill(p.ellipse(inset(r, -r.w * 0.1)), faded(s.sequenceLight, 0.45 * look.light));
    p.fill(p.ellipse(inset(r, r.w * 0.04)), faded(s.sequenceLight, 0.5 * look.light));
    p.stroke(p.ellipse(inset(r, 2)), 5, lighter(base, 0.35));
    const std::string_view sign = look.attr("clue");
    if (!sign.empty()) {
        p.text(sign, inset(r, r.w * 0.2), {.face = Face::Bold, .size = r.h * 0.4},
               look.colour("ink", s.sequenceInk));
    }
}

void drawLock(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    // Opaque, so that nothing of the level beneath shows through.
    const Colour plate = look.colour("colour", s.lockPlate);
    p.fill(p.roundRect(r, s.cornerRadius), plate);
    p.stroke(p.roundRect(r, s.cornerRadius), 2, lighter(plate, 0.3));
    // The padlock is sized from half the shorter side and centred, so an oblong plate does not
    // stretch it: 120 by 80 gives k = 40 and a body 40 by 24.8.
    const double k = std::min(r.w, r.h) * 0.5;
    const Point c = centreOf(r);
    const Rect body{c.x - k / 2, c.y - k * 0.1, k, k * 0.62};
    // The shackle's half circle is centred on the body's top edge, and the body is painted after
    // it so that it covers the ends.
    p.stroke(p.arc({c.x, c.y - k * 0.1}, k * 0.3, 180, 360), k * 0.12, s.lockBody, false);
    p.fill(p.roundRect(body, k * 0.1), s.lockBody);
    p.fill(p.ellipse({c.x - k * 0.08, body.y + k * 0.16, k * 0.16, k * 0.16}),
           darker(s.lockBody, 0.6));
}

// A loudspeaker, with waves while it sounds.
void speaker(Painter& p, const Rect& r, Colour ink, bool sounding) {
    const double k = std::min(r.w, r.h);
    const Point c = centreOf(r);
    const double left = c.x - k * 0.35;
    const std::vector<Point> cone = {{left, c.y - k * 0.14},
                                     {left + k * 0.18, c.y - k * 0.14},
                                     {left + k * 0.4, c.y - k * 0.34},
                                     {left + k * 0.4, c.y + k * 0.34},
                                     {left + k * 0.18, c.y + k * 0.14},
                                     {left, c.y + k * 0.14}};
    p.fill(cone, ink);
    if (!sounding) return;
    for (int i = 1; i <= 2; ++i) {
        // The waves start from the cone's mouth with radii of 0.24k and 0.38k. The outer one ends
        // about 0.46k right of the centre with its line width, still inside the square of side k.
        p.stroke(p.arc({left + k * 0.4, c.y}, k * (0.1 + 0.14 * i), -45, 45), k * 0.06, ink, false);
    }
}

void drawSwitch(DrawContext& ctx, const ObjectLook& look, bool on) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect r = squareIn(look.bounds);
    const Colour fill = look.colour("colour", on ? s.switchOn : s.switchOff);
    const Colour ink = look.colour("ink", rgb(0xffffff));
    shadowUnder(ctx, r, r.w / 2);
    p.fill(p.ellipse(r), fill);
    p.stroke(p.ellipse(inset(r, 2)), 2.5, lighter(fill, 0.4));
    const std::string_view caption = look.words();
    const Rect symbol{r.x, r.y + r.h * 0.1, r.w, r.h * 0.62};
    // Leaving out the first letter makes "Music" and "music" both match. Any other caption,
    // including none, gets the loudspeaker.
    if (caption.find("usic") != std::string_view::npos) {
        p.text("\u266B", symbol, {.face = Face::Bold, .size = r.h * 0.42}, ink);
    } else {
        speaker(p, inset(symbol, r.w * 0.12), ink, on);
    }
    // `on` comes from the style's name, not from the object's state. The slash goes over the
    // symbol, so it has to follow it.
    if (!on) {
        const double k = r.w * 0.28;
        const Point c = centreOf(symbol);
        p.fill(bar({c.x - k, c.y + k * 0.8}, {c.x + k, c.y - k * 0.8}, r.w * 0.08), s.switchSlash);
    }
    // Only the first word is shown: "Music on" becomes "Music". Without a space find gives npos
    // and the whole caption stays.
    std::string_view word = caption.substr(0, caption.find(' '));
    p.text(word, {r.x + r.w * 0.15, r.y + r.h * 0.68, r.w * 0.7, r.h * 0.2},
           {.face = Face::Bold, .size = s.labelSize * 0.8}, ink);
}

void drawSwitchOn(DrawContext& ctx, const ObjectLook& look) { drawSwitch(ctx, look, true); }
void drawSwitchOff(DrawContext& ctx, const ObjectLook& look) { drawSwitch(ctx, look, false); }

// Draws the empty track only; the filling is an object of its own in the style "bar-fill".
void drawBar(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    p.fill(p.roundRect(r, r.h / 2), look.colour("colour", s.barTrack));
    p.stroke(p.roundRect(r, r.h / 2), 2, s.barEdge);
}

// The bar's filling, within the bar; the mask's width uncovers as much of it as shows.
void drawBarFill(DrawContext& ctx, const ObjectLook& look) {
    const DrawStyle& s = ctx.style;
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    const Rect& bar = look.parent;
    // The overlap of the filling with its parent, the bar. A bar from 100 to 300 and a filling
    // from 50 to 250 share 100 to 250, drawn from 104 to 246 after the inset.
    const double left = std::max(r.x, bar.x), right = std::min(r.x + r.w, bar.x + bar.w);
    const double top = std::max(r.y, bar.y), bottom = std::min(r.y + r.h, bar.y + bar.h);
    const Rect shown = inset({left, top, right - left, bottom - top}, 4);
    // Not only for fillings outside the bar, where the overlap is negative: one 8 or less in width
    // or height has nothing left after the inset.
    if (shown.w <= 0 || shown.h <= 0) return;
    p.fill(p.roundRect(shown, shown.h / 2), look.colour("colour", s.barFill));
}

void drawCover(DrawContext& ctx, const ObjectLook& look) {
    Painter& p = ctx.painter;
    const Rect& r = look.bounds;
    // Defaults to a darkened form of the context's palette colour, so covers follow the palette
    // unless `colour` is given. The shape is square-cornered and fills its bounds to the edge.
    const Colour fill = look.colour("colour", darker(ctx.palette, 0.45));
    p.fill(p.rect(r), fill);
    p.fill(p.rect({r.x, r.y, r.w, 2}), lighter(fill, 0.2));
}

// A name must be in this table to count as known. "switch" and "group" are listed with no draw
// function, so test `draw` before calling it. "picture", "text", "group" and "hotspot" must stay,
// because artStyleOf dereferences their lookups unchecked.
constexpr ArtStyle kStyles[] = {
    {"button", drawButton},
    {"hotspot", drawHotspot},
    {"picture", drawPicture},
    {"note", drawNote},
    {"back", drawBack},
    {"close", drawClose},
    {"panel", drawPanel},
    {.name = "icon", .draw = drawIcon, .drawsOwnPicture = true},
    {"slot", drawSlot},
    {"text", drawTextField},
    {.name = "letters", .draw = drawLetterWheel, .extent = letterWheelExtent},
    {"wheel", drawWheel},
    {"tile", drawTile},
    {.name = "dimmer", .draw = drawDimmer, .opacityIsLight = true},
    {"pointer", drawPointer},
    {.name = "knob", .draw = drawKnob, .extent = knobExtent},
    {.name = "jigsaw", .draw = drawJigsaw, .drawsOwnPicture = true},
    {.name = "sequence", .draw = drawSequence, .opacityIsLight = true},
    {"lock", drawLock},
    {"switch", nullptr},
    {"switch-on", drawSwitchOn},
    {"switch-off", drawSwitchOff},
    {"bar", drawBar},
    {.name = "bar-fill", .draw = drawBarFill, .revealsByWidth = true},
    {"cover", drawCover},
    {"level", drawLevel},
    {"group", nullptr},
};

}  // namespace

Rect ArtStyle::extentOf(const ObjectLook& look) const {
    if (extent) return extent(look);
    // Room for shadows, glows and highlights round the shape.
    const Rect& r = look.bounds;
    // 15% of the shorter side, but at least 16: 200 by 100 gives 16 and 300 by 200 gives 30. A
    // style that paints further out than this needs an `extent` function of its own, as the knob
    // and the letter wheel have.
    const double margin = std::max(16.0, 0.15 * std::min(r.w, r.h));
    return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
}

// The middle 76% of the bounds, with 12% left free on each side: 100 by 50 gives a box of 76 by 38
// at (12, 6).
Rect clueBox(const ObjectLook& look) {
    const Rect& r = look.bounds;
    return {r.x + r.w * 0.12, r.y + r.h * 0.12, r.w * 0.76, r.h * 0.76};
}

std::span<const ArtStyle> artStyles() { return kStyles; }

// Names must match exactly, capitals included. The pointer leads into the constant table, so it
// stays valid for the whole run; an unknown name gives null.
const ArtStyle* findArtStyle(std::string_view name) {
    for (const ArtStyle& style : kStyles) {
        if (style.name == name) return &style;
    }
    return nullptr;
}

// A named style goes before the object's kind, and an unknown name becomes "picture", which is
// what the message from unknownArtStyles promises; change both together. Without `art`, a button
// is a hotspot.
const ArtStyle& artStyleOf(const Placement& placement) {
    auto it = placement.art.find("art");
    if (it != placement.art.end()) {
        if (const ArtStyle* style = findArtStyle(it->second)) return *style;
        return *findArtStyle("picture");
    }
    switch (placement.kind) {
        case ObjectKind::Text:
            return *findArtStyle("text");
        case ObjectKind::Clip:
            return *findArtStyle("group");
        case ObjectKind::Button:
            break;
    }
    return *findArtStyle("hotspot");
}

// One message for each placement, so a wrong name used on two objects is listed twice. Leaving out
// `art` is no mistake, but an empty value is reported, since no style has an empty name.
std::vector<std::string> unknownArtStyles(const Content& content) {
    std::vector<std::string> out;
    for (const Placement& placed : content.placements) {
        auto it = placed.art.find("art");
        if (it != placed.art.end() && !findArtStyle(it->second)) {
            out.push_back(placed.place.describe() + ": object " + placed.name +
                          ": unknown art style '" + it->second + "'; drawn as a picture");
        }
    }
    return out;
}

}  // namespace keyhole::desktop
