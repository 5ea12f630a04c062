#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/stage.h"

namespace keyhole::layout {

// Where the words of a view go, stated once for the front end that draws them and the
// checker that holds them to the rules. Sizes are in stage units (the 1280x720 stage).
struct Rules {
    double viewBottom = 600;  // the views above, the inventory bar below
    double captionSize = 26;  // the view's caption along the top
    double captionTop = 14;
    double captionMaxWidth = 820;
    double hintSize = 18;  // the names of the things a player can tap
    double hintGap = 4;    // between a thing and its name
    double hintMaxWidth = 420;
    double minTextSize = 16;  // nothing is drawn smaller
    double stripSize = 16;    // the letters of a letter wheel's strip
    int stripColumns = 5;     // a strip holds up to columns x rows letters
    int stripRows = 3;
    int shellLayer = 70;  // buttons over every view (menu, level, walkthrough)
};
const Rules& rules();

// The width of a line of text at a text size, in the game's bold face.
double textWidth(std::string_view text, double size);
// The height of a line at a text size.
double lineHeight(double size);
// The text broken at spaces into lines no wider than the width at that size.
std::vector<std::string> wrapText(std::string_view text, double size, double width);
// The largest size, at most `size`, at which the line fits the box.
double fittedSize(std::string_view text, double size, const Rect& box);

struct Caption {
    Rect band;
    Rect text;        // inside the band
    double size = 0;  // after fitting
};

struct Hint {
    ObjectId object = kNoObject;
    std::string_view text;
    Rect band;
    double size = 0;
    bool placed = true;  // false: no free place was found; the band overlaps another
};

struct Screen {
    bool hasCaption = false;
    std::string_view captionText;  // the view's caption, or the open close-up's title
    Caption caption;
    std::vector<Hint> hints;
    // The name of the selected item, over its slot in the bag.
    bool hasSelection = false;
    Hint selection;
    ObjectId closeUp = kNoObject;  // the open close-up panel, if any
};

// Where a letter wheel shows every letter it has, its own marked: rows of a few letters
// on a strip just above the wheel, as wide as the wheel, clear of the arrow that steps it
// below and of the wheels beside it.
struct LetterStrip {
    Rect band;
    int columns = 1;
    double cellWidth = 0, cellHeight = 0;
    // The place of the nth letter, row by row.
    Rect cell(int index) const;
};
LetterStrip letterStrip(const Rect& wheel);

// The name of an item icon's item over its slot in the bag, as it shows while the item is
// selected; nothing for an icon with no name or no slot.
std::optional<Hint> selectionName(const Stage& stage, ObjectId icon);

// Lays out the caption and the hint labels of what the stage shows now.
Screen layOut(const Stage& stage);

// A hotspot with no picture of its own, on a view with a background or in a close-up,
// is only a place to tap: nothing of it is drawn but its hint label.
bool isBareHotspot(const Stage& stage, ObjectId id);
// Does the object draw over what lies beneath it?
bool coversBeneath(const Stage& stage, ObjectId id);
// The things a player can tap, drawn with a picture, that a band of text would lie
// over (the object the band names left out).
std::vector<ObjectId> thingsUnder(const Stage& stage, const Rect& band, ObjectId own);
// Does the object get a hint label: a shown, tappable thing of the view (not of the bar)
// with a name?
bool hasHint(const Stage& stage, ObjectId id);

}  // namespace keyhole::layout
