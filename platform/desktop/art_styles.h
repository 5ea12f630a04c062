#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/draw_style.h"
#include "platform/desktop/joined_picture.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/picture_cache.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// One standing object as it is to be drawn now.
struct ObjectLook {
    const Placement* placement = nullptr;
    const ObjectState* state = nullptr;
    Rect bounds;       // where it stands now: vertical position and width applied
    Rect parent;       // its clip's bounds, or the whole stage
    double light = 1;  // its own opacity, for styles that show opacity as light

    std::string_view attr(std::string_view key) const;
    Colour colour(std::string_view key, Colour fallback) const;
    // What it says: a text field's current text, else its caption.
    std::string_view words() const;
};

struct DrawContext {
    Painter& painter;
    const DrawStyle& style;
    PictureCache& pictures;
    JoinedPicture& joined;
    Rect stage;
    Colour palette;  // the frame's
};

using DrawArt = void (*)(DrawContext&, const ObjectLook&);
using ArtExtent = Rect (*)(const ObjectLook&);

// The art styles of the asset package's `art=` attribute, each with how it is drawn.
struct ArtStyle {
    std::string_view name;
    DrawArt draw;                  // null for clips that only hold other objects
    bool opacityIsLight = false;   // lamps and sequence buttons light up rather than fade
    bool drawsOwnPicture = false;  // places its picture itself (a part of it, or in a frame)
    bool revealsByWidth = false;   // a mask: its width uncovers the part of it shown
    ArtExtent extent = nullptr;    // where it draws, when that reaches beyond a margin

    // Everything the style may draw on, in stage units.
    Rect extentOf(const ObjectLook& look) const;
};

// Where a clue is written over an object's picture: its middle, clear of the edges.
Rect clueBox(const ObjectLook& look);

std::span<const ArtStyle> artStyles();
const ArtStyle* findArtStyle(std::string_view name);
// The style an object is drawn in: its `art=`, else what its kind usually is.
const ArtStyle& artStyleOf(const Placement& placement);
// One line for each object whose `art=` names no style (it is drawn as a picture).
std::vector<std::string> unknownArtStyles(const Content& content);

}  // namespace keyhole::desktop
