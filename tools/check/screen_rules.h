#pragma once

#include <string>
#include <vector>

#include "runtime/screen_layout.h"
#include "runtime/stage.h"

namespace keyhole::check {

// What is wrong with the screen the stage shows now, laid out as `screen`, at the
// reference size 1280x720, whatever the bag holds, in words that name the objects: text
// drawn below the least size after fitting, hint labels that lie over another thing or
// find no free place, clues covered by another object, a letter wheel's strip over
// something else.
std::vector<std::string> viewProblems(const Stage& stage, const layout::Screen& screen);

// What is wrong with the same screen while the item of the icon is in the bag: its name
// over the bag, as it shows while it is selected, too small or lying over a label, and a
// thing in the view still drawn with the item's picture.
std::vector<std::string> heldItemProblems(const Stage& stage, const layout::Screen& screen,
                                          ObjectId icon);

}  // namespace keyhole::check
