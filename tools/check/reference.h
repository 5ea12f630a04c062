#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "rooms/room_frames.h"
#include "runtime/content.h"

namespace keyhole::check {

// What each room's own description gives: its frames, its per-room booleans by family,
// its item icons and the frames of the close-up overlay it owns. These are the figures
// the shipped content is measured against.
struct RoomReference {
    std::string_view number;  // "01"
    int firstFrame = 0;       // the entry frame
    int lastFrame = 0;        // the exit frame
    int taken = 0;            // <item>_pos_NN
    int selected = 0;         // <item>_foc_NN
    int spent = 0;            // <item>_test_NN
    int solved = 0;           // i<kind>_NN and the room's other flags
    int icons = 0;
    int closeUpFirst = 0;  // overlay frames, 0 when the room has none
    int closeUpLast = 0;

    int booleans() const { return taken + selected + spent + solved; }
    int closeUps() const { return closeUpFirst == 0 ? 0 : closeUpLast - closeUpFirst + 1; }
};

// A room's row: its frames are the room's own, the rest its figures.
constexpr RoomReference row(std::string_view number, int taken, int selected, int spent, int solved,
                            int icons, int closeUpFirst, int closeUpLast) {
    const RoomFrames frames = kRoomFrames[(number[0] - '0') * 10 + (number[1] - '0') - 1];
    return {number, frames.entry, frames.exit, taken,        selected,
            spent,  solved,       icons,       closeUpFirst, closeUpLast};
}

// In room order. Room 07 declares 23 booleans (8 / 10 / 2 / 3) where the summary of all
// rooms gives it 25 (8 / 11 / 3 / 3); the room's own figure is the one kept here.
inline constexpr std::array<RoomReference, 20> kRooms = {{
    row("01", 6, 8, 3, 3, 8, 2, 5),     row("02", 9, 12, 3, 3, 12, 6, 13),
    row("03", 7, 9, 2, 3, 9, 14, 20),   row("04", 8, 10, 4, 3, 10, 21, 25),
    row("05", 8, 10, 2, 3, 10, 26, 33), row("06", 4, 6, 2, 4, 6, 34, 37),
    row("07", 8, 10, 2, 3, 10, 38, 43), row("08", 10, 14, 5, 2, 14, 44, 50),
    row("09", 6, 11, 2, 1, 11, 51, 59), row("10", 5, 5, 3, 4, 5, 60, 61),
    row("11", 3, 4, 2, 0, 4, 62, 63),   row("12", 8, 9, 3, 3, 9, 64, 67),
    row("13", 8, 11, 3, 4, 11, 68, 73), row("14", 5, 5, 3, 2, 5, 74, 75),
    row("15", 4, 4, 2, 3, 4, 76, 76),   row("16", 7, 9, 3, 2, 9, 77, 80),
    row("17", 7, 9, 5, 3, 9, 81, 84),   row("18", 8, 10, 5, 1, 10, 85, 89),
    row("19", 9, 12, 2, 3, 12, 90, 95), row("20", 4, 4, 5, 2, 4, 0, 0),
}};

// The totals of the whole game, checked once all twenty rooms are shipped.
inline constexpr int kScriptedFrames = 582;
inline constexpr int kIcons = 172;
inline constexpr int kOverlayFrames = 95;
inline constexpr int kSounds = 55;
// The summary of all rooms claims 421 booleans; the rooms' own tables add up to this.
inline constexpr int kClaimedBooleans = 421;

// The shell's frames, each with its label ("" for the start-up frame).
struct ShellFrame {
    int frame;
    std::string_view label;
};
inline constexpr std::array<ShellFrame, 10> kShellFrames = {{
    {1, ""},
    {5, "mm"},
    {6, "options"},
    {7, "htp"},
    {8, "more"},
    {9, "lvls"},
    {10, "wts"},
    {12, "end"},
    {16, "rate"},
    {19, "tut"},
}};

// The rooms' frames that nothing leads to: they keep their scripts, but no play shows them.
inline constexpr std::array<int, 10> kUnreachedFrames = {280, 294, 295, 300, 301,
                                                         302, 393, 400, 424, 576};

int referenceBooleans();  // the sum over the rooms

const RoomReference* roomByNumber(std::string_view number);
const RoomReference* roomOfFrame(int frame);

// True for the frames that carry a scene script when the whole game is shipped.
bool isScriptedFrame(int frame);

// The label on the frame, "" for none or when the stage is shorter than the frame.
std::string_view labelOn(const Timeline& stage, int frame);

}  // namespace keyhole::check
