/*
 * Chooses the grid for a number of jigsaw pieces and paints the scene that such a grid divides.
 * The scene is drawn in units of one piece, and a Letterbox scales it up to the pixel size asked
 * for. Finished surfaces are kept in a small cache, so a repeated request costs only a search
 * through it.
 */
#include "platform/desktop/joined_picture.h"

#include <algorithm>
#include <cmath>

namespace keyhole::desktop {

std::pair<int, int> jigsawGrid(int pieces) {
    pieces = std::max(pieces, 1);
    const int square = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pieces))));
    // A grid the pieces fill without a gap (24 as 6 by 4), unless it would be a strip.
    for (int columns = square; columns <= pieces && pieces / columns * 2 >= columns; ++columns) {
        if (pieces % columns == 0) return {columns, pieces / columns};
    }
    // 7 pieces start at 3 columns, which leaves a remainder, and 4 columns would be a strip (1 * 2
    // < 4), so the grid is 3 by 3 with two cells empty.
    return {square, (pieces + square - 1) / square};
}

namespace {

// In picture units: the whole picture is columns x rows, one unit a piece.
void paintScene(Painter& p, const DrawStyle& s, double w, double h, Colour accent) {
    // Later fills cover earlier ones, so the order runs from the back of the scene to the front.
    p.fill(p.rect({0, 0, w, h}), s.jigsawSky);
    p.fill(p.rect({0, h * 0.45, w, h * 0.55}), lighter(s.jigsawSky, 0.35));
    // The shorter side sizes the sun, which keeps it round when the grid is not square; the other
    // shapes stretch with w and h.
    const double unit = std::min(w, h);
    p.fill(p.ellipse({w * 0.72, h * 0.08, unit * 0.26, unit * 0.26}), s.jigsawSun);
    p.fill(p.ellipse({-w * 0.3, h * 0.62, w * 1.1, h * 0.8}), s.jigsawHill);
    p.fill(p.ellipse({w * 0.35, h * 0.7, w * 1.0, h * 0.7}), darker(s.jigsawHill, 0.15));
    // The house, to the left, with its roof pointing up.
    const Rect body{w * 0.14, h * 0.46, w * 0.36, h * 0.3};
    p.fill(p.rect(body), lighter(accent, 0.55));
    const std::vector<Point> roof = {{body.x - w * 0.04, body.y},
                                     {body.x + body.w / 2, h * 0.22},
                                     {body.x + body.w + w * 0.04, body.y}};
    p.fill(roof, s.jigsawRoof);
    p.fill(p.rect({body.x + body.w * 0.4, body.y + body.h * 0.42, body.w * 0.2, body.h * 0.58}),
           darker(accent, 0.35));
    p.fill(p.rect({body.x + body.w * 0.1, body.y + body.h * 0.2, body.w * 0.2, body.h * 0.25}),
           s.jigsawSky);
    // A tree on the right.
    p.fill(p.rect({w * 0.71, h * 0.5, w * 0.05, h * 0.24}), rgb(0x6b4423));
    p.fill(p.ellipse({w * 0.63, h * 0.3, w * 0.21, h * 0.28}), darker(s.jigsawHill, 0.3));
}

}  // namespace

// The style is not compared in the lookup, so a change of style needs clear() before it shows. The
// surface stays the cache's: the pointer is good until its entry is dropped.
const SDL_Surface* JoinedPicture::get(TextCache& texts, const DrawStyle& style, int columns,
                                      int rows, Colour accent, int piecePixels) {
    // Clamping before the lookup lets requests for 2 and for 4 pixels share an entry.
    piecePixels = std::clamp(piecePixels, 4, 1024);
    for (const Entry& e : pictures_) {
        if (e.columns == columns && e.rows == rows && e.piecePixels == piecePixels &&
            e.accent == accent) {
            return e.picture.get();
        }
    }
    Canvas canvas(columns * piecePixels, rows * piecePixels);
    Painter painter(texts);
    painter.setCanvas(&canvas);
    Letterbox box;
    // A 6 by 4 grid at 50 pixels a piece fills the 300 by 200 canvas exactly, with no offset.
    box.scale = piecePixels;
    box.stageWidth = columns;
    box.stageHeight = rows;
    painter.setLetterbox(box);
    paintScene(painter, style, columns, rows, accent);
    // The entry made first goes, however recently it was used.
    if (pictures_.size() >= 8) pictures_.erase(pictures_.begin());
    pictures_.push_back({columns, rows, piecePixels, accent, canvas.toSurface()});
    return pictures_.back().picture.get();
}

}  // namespace keyhole::desktop
