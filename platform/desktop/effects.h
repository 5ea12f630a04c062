#pragma once

#include <string>
#include <vector>

#include "platform/desktop/geometry.h"
#include "runtime/content.h"

namespace keyhole::desktop {

// A walkthrough panel: how many of its lines show at once, their text size and width.
inline constexpr int kPanelLinesShown = 13;
inline constexpr double kPanelTextSize = 20;
inline constexpr double kPanelTextWidth = 840;

// What is drawn over the stage for a moment to tell the player, with or without sound,
// what happened: the view shakes when something is locked or wrong, a thing glows when
// it opens, a banner greets the next level, a taken item flies into its slot, a note
// says what became of a page for the browser, and a panel shows a walkthrough that no
// browser could. Stage units throughout; all off by default.
struct Effects {
    double shake = 0;         // the whole view, sideways
    Rect glow;                // round what opened
    double glowStrength = 0;  // 0 to 1
    std::string banner;
    std::string bannerLine;  // smaller, under it
    double bannerOpacity = 0;
    ObjectId flying = kNoObject;  // an item icon
    Point flyingFrom;
    double flyingProgress = 1;  // 0 where it was taken, 1 in its slot
    std::string note;
    double noteOpacity = 0;
    std::vector<std::string> panel;  // the lines of a walkthrough, when one is open
    double panelScroll = 0;          // lines scrolled past
};

}  // namespace keyhole::desktop
