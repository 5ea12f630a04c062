#pragma once

#include <vector>

#include "runtime/stage.h"

namespace keyhole::desktop {

// A frame of a timeline: the stage's (timeline 0) or a clip's own.
struct TimelineFrame {
    int timeline = 0;
    int frame = 0;
    bool operator==(const TimelineFrame& other) const {
        return timeline == other.timeline && frame == other.frame;
    }
    bool operator<(const TimelineFrame& other) const {
        return timeline != other.timeline ? timeline < other.timeline : frame < other.frame;
    }
};

// The views a player can reach with one tap from what is shown now: the frames that the
// bindings of the shown objects name (directly or through a handler), the frames next to
// the current one (a solved puzzle or a spent item goes one on, a panel's close one
// back), and the close-ups of the items in the bar. What is shown now is not listed.
std::vector<TimelineFrame> viewsOneTapAway(const Stage& stage);

}  // namespace keyhole::desktop
