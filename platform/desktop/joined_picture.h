#pragma once

#include <SDL.h>

#include <vector>

#include "platform/desktop/colour.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// The generated picture that a jigsaw's tiles show parts of: a house on a hill under
// the sun, which reads the right way up only when every tile is turned back.
class JoinedPicture {
public:
    // The whole picture for a grid of pieces, each piece `piecePixels` square.
    const SDL_Surface* get(TextCache& texts, const DrawStyle& style, int columns, int rows,
                           Colour accent, int piecePixels);
    void clear() { pictures_.clear(); }

private:
    struct Entry {
        int columns = 0, rows = 0, piecePixels = 0;
        Colour accent;
        SurfaceHandle picture;
    };
    std::vector<Entry> pictures_;
};

// The grid a jigsaw of that many pieces is cut into: columns, then rows; as square as
// a grid that the pieces fill exactly can be.
std::pair<int, int> jigsawGrid(int pieces);

}  // namespace keyhole::desktop
