#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/geometry.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// What the author's overlay shows of the view the stage stands on (keyhole --author):
// an outline round every object a tap can reach, with its name and layer, and a panel
// with the frame, the open close-up, what lies under the pointer and the variables the
// view's bindings read. Stage units throughout.
struct Outline {
    ObjectId object = kNoObject;
    Rect bounds;
    std::string name;
    int layer = 0;
    bool bound = false;    // carries an action for a tap or a press
    bool pointed = false;  // what a tap under the pointer reaches
};

struct AuthorSheet {
    std::vector<Outline> outlines;
    std::vector<std::string> lines;     // the panel, a line each
    std::optional<Point> pointer;       // nothing while it is off the stage
    std::vector<std::string> warnings;  // what went wrong with the assets, a line each
};

AuthorSheet authorSheet(const Stage& stage, std::optional<Point> pointer,
                        std::vector<std::string> warnings);

// The objects a tap reaches at one point or another, in the order a tap looks at them:
// those wholly covered by what lies above them are left out.
std::vector<ObjectId> reachableByTaps(const Stage& stage);

// The topmost shown object whose bounds hold the point, tappable or not.
ObjectId objectUnder(const Stage& stage, Point at);

// "assets/rooms/room01.assets:57: s01_safe at=400,200,300,280 layer=10": where the
// object is placed, to be opened in an editor.
std::string placementLine(const Stage& stage, ObjectId id);

}  // namespace keyhole::desktop
