#include <algorithm>
#include <array>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "runtime/stage.h"

// The café: coffee made in three steps (a spoon filled from the tin behind the oven's
// dimmer lock, emptied into a cup, the cup brewed at the machine's sliders), a laptop that
// takes a password, a dial lock on the clock's box with the door key and the exit door.
namespace keyhole {

namespace {

// The laptop on the second table: a clip of three screens (start, password, result).
// Its five letter fields carry the names of the dial fields of the clock's box, but are
// the clip's own: the box's lock never reads them.
namespace laptop {

constexpr std::string_view kWord = "CALOR";
constexpr std::array<std::string_view, 9> kLetters = {"A", "C", "G", "L", "O", "R", "S", "W", "X"};

// The field a letter key steps: "s06_pass2" steps the clip's locktxt2_06.
std::string fieldOfKey(std::string_view key) {
    return names::wheelText("lock", names::pieceNumber(key, "pass"), names::room(key));
}

std::string field(std::size_t k) { return names::wheelText("lock", static_cast<int>(k), "06"); }

// The next letter of the nine; any other text becomes "A".
void stepLetter(const Call& call) {
    const ObjectId shown = call.find(fieldOfKey(call.name()));
    if (shown == kNoObject) return;
    std::string& text = call.stage().object(shown).text;
    const auto at = std::find(kLetters.begin(), kLetters.end(), text);
    text = std::string(at == kLetters.end() || at + 1 == kLetters.end() ? kLetters.front()
                                                                        : *(at + 1));
}

// The password is checked as a whole; a wrong one sets every field back to "A".
void enterPassword(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Click");
    bool right = true;
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        const ObjectId shown = call.find(field(k));
        right = right && shown != kNoObject && stage.object(shown).text == kWord.substr(k - 1, 1);
    }
    if (right) {
        stage.play("Beepreset");
        stage.setVar("ichar_06", true);
        stage.clipGoTo(call.find("s06_lapmc"), 3);
        return;
    }
    stage.play("Beep");
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        const ObjectId shown = call.find(field(k));
        if (shown != kNoObject) stage.object(shown).text = "A";
    }
}

void composesLetterKey(ComposedNames& names) { names.object(fieldOfKey(names.self())); }

void composesEnterKey(ComposedNames& names) {
    names.fields("lock", kWord.size());
    names.variable("ichar_06");
    names.object("s06_lapmc");
    for (const char* sound : {"Click", "Beepreset", "Beep"}) names.sound(sound);
}

// Key k is tapped until field k shows letter k of the password; then the enter key.
PuzzleEntry solution() {
    PuzzleEntry entry{.reading = PuzzleEntry::Reading::Text,
                      .cycle = static_cast<int>(kLetters.size()),
                      .check = "s06_enterp",
                      .solvedFlag = "ichar_06",
                      .solution = "\"" + std::string(kWord) + "\""};
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        entry.pieces.push_back(
            {"s06_pass" + std::to_string(k), field(k), std::string(kWord.substr(k - 1, 1))});
    }
    return entry;
}

// Each letter key clicks and steps its own field.
std::vector<std::pair<std::string, Script>> handlers() {
    std::vector<std::pair<std::string, Script>> rows = {
        {"f06_lmc1",
         {run("play", {"Click"}), guarded("ichar_06", runOn("s06_lapmc", "clipGoTo", {3})),
          guarded("!ichar_06", runOn("s06_lapmc", "clipGoTo", {2}))}},
        {"f06_lmc2", {run("play", {"Click"}), runOn("s06_lapmc", "clipGoTo", {1})}},
    };
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        rows.push_back(
            {"f06_pass" + std::to_string(k), {run("play", {"Click"}), run("f06_changetext")}});
    }
    return rows;
}

// The password screen: every field back at "A", each key bound to its own handler.
Script passwordScreen() {
    Script steps;
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        steps.push_back(runOn(field(k), "setText", {"A"}));
    }
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        const std::string key = std::to_string(k);
        steps.push_back(tap("s06_pass" + key, "f06_pass" + key));
    }
    steps.push_back(tap("s06_enterp", "f06_enterp"));
    return steps;
}

RoomDevice device() {
    return {
        .name = "laptop",
        .actions =
            {
                {"f06_changetext", stepLetter, "", {composesLetterKey, true}},
                {"f06_enterp", enterPassword, "", {composesEnterKey}},
            },
        .handlers = handlers(),
        .clipFrames =
            {
                {"s06_lapmc", 1, {tap("s06_lmc1", "f06_lmc1")}},
                {"s06_lapmc", 2, passwordScreen()},
                {"s06_lapmc", 3, {tap("s06_lmc2", "f06_lmc2")}},
            },
        .solution = solution(),
    };
}

}  // namespace laptop

RoomTable table() {
    return {
        .number = "06",
        .items =
            {
                {.name = "spoon", .slot = 1, .taken = true},
                {.name = "spoon2", .slot = 1},
                {.name = "cup", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "cup2", .slot = 2, .spent = true},
                {.name = "bin", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "key2", .slot = 4, .taken = true, .spent = true},
            },
        .solvedFlags = {"ichar_06", "idrk_06", "icode_06", "iind_06"},
        .backs =
            {
                {"back1", 195, "196-197,209-217"},
                {"back2", 197, "198-201,203-208"},
                {"back3", 201, "202"},
            },
        .devices = {laptop::device()},
        .clues =
            {
                {"s06_enter1", {onView(215)}},  // the house coffee's sliders on the menu card
                {"s06_enter2", {onView(196)}},  // the lamps doodled on the napkin
            },
        .handlers =
            {
                {"f06_cof1", {run("stepOverlay", {"Openbox"})}},
                {"f06_usespoon", {run("combineItemsAndClose", {"spoon", "bin", "spoon2", "Lock"})}},
                {"f06_usespoon2", {run("combineItems", {"spoon2", "cup", "cup2", "Zip"})}},
            },
        .frames =
            {
                {195,
                 {
                     runOn("s06_msk1", "setVisible", {when("cup2_test_06")}),
                     tap("s06_table1", "GoToNo_fnc", {196, ""}),
                     tap("s06_bar", "GoToNo_fnc", {197, ""}),
                     tap("s06_clock", "GoToNo_fnc", {209, ""}),
                     tap("s06_table2", "GoToCo1_fnc", {when("ichar_06"), 213, 214, ""}),
                     tap("s06_door", "GoToNo_fnc", {216, ""}),
                 }},
                {196, {}},
                {197,
                 {
                     runOn("s06_mskcup1", "setVisible", {when("cup2_test_06")}),
                     tap("s06_oven", "GoToNo_fnc", {205, ""}),
                     tap("s06_rack", "GoToCo1_fnc", {when("cup_pos_06"), 203, 204, ""}),
                     tap("s06_machine", "GoToCo2_fnc",
                         {when("cup2_test_06"), when("iind_06"), 198, 199, 201, ""}),
                     tap("s06_menu", "GoToNo_fnc", {215, ""}),
                 }},
                // The spoon lies beside the machine and is taken in place: coming back
                // shows neither its picture nor a hotspot where it was.
                {198,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     runOn("s06_getspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_getspoon", "getItem_fnc4"),
                     tap("s06_usecup2", "useItem_fnc", {"Lock"}),
                 }},
                {199,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     runOn("s06_getspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_getspoon", "getItem_fnc4"),
                     tap("s06_coffee1", "GoToNo_fnc", {200, ""}),
                 }},
                {200,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_ind1", "indBtn_fnc1", {350, 2, 210}),
                     tap("s06_ind2", "indBtn_fnc1", {350, 2, 210}),
                     tap("s06_ind3", "indBtn_fnc1", {350, 2, 210}),
                     tap("s06_enter1", "checkInd_fnc1", {"201", 350, 2, 210, "Coffe", "", 201}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {201,
                 {
                     runOn("s06_mskspoon", "setVisible", {when("!spoon_pos_06")}),
                     runOn("s06_getspoon", "setVisible", {when("!spoon_pos_06")}),
                     tap("s06_getspoon", "getItem_fnc4"),
                     tap("s06_coffee2", "GoToNo_fnc", {202, ""}),
                 }},
                {202, {}},
                {203,
                 {
                     tap("s06_getcup", "getItem_fnc"),
                 }},
                {204, {}},
                {205,
                 {
                     tap("s06_1safe", "openDC_fnc3",
                         {when("idrk_06"), when("bin_pos_06"), 206, 207, 208}),
                 }},
                {206,
                 {
                     tap("s06_drk1", "drkBtn_fnc1"),
                     tap("s06_drk2", "drkBtn_fnc1"),
                     tap("s06_drk3", "drkBtn_fnc1"),
                     tap("s06_drk4", "drkBtn_fnc1"),
                     tap("s06_enter2", "checkDrk_fnc1", {207, "3241", "Opensafe", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {207,
                 {
                     tap("s06_getbin", "getItem_fnc"),
                     tap("s06_xsafe", "CloseDC_fnc", {205}),
                 }},
                {208,
                 {
                     tap("s06_xsafe", "CloseDC_fnc", {205}),
                 }},
                {209,
                 {
                     tap("s06_1box", "openDC_fnc3",
                         {when("icode_06"), when("key2_pos_06"), 210, 211, 212}),
                 }},
                {210,
                 {
                     tap("s06_lock1", "LockBtn_fnc"),
                     tap("s06_lock2", "LockBtn_fnc"),
                     tap("s06_lock3", "LockBtn_fnc"),
                     tap("s06_lock4", "LockBtn_fnc"),
                     tap("s06_enter3", "checkCode_fnc1", {211, "1295", "Openbox", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {211,
                 {
                     tap("s06_getkey2", "getItem_fnc"),
                     tap("s06_xbox", "CloseDC_fnc", {209}),
                 }},
                {212,
                 {
                     tap("s06_xbox", "CloseDC_fnc", {209}),
                 }},
                {213,
                 {
                     tap("s06_lap1", "GoToNo_fnc", {214, "Lap1"}),
                 }},
                {214,
                 {
                     tap("s06_lap2", "GoToNo_fnc", {213, "Tick"}),
                 }},
                {215, {}},
                {216,
                 {
                     tap("s06_opendoor", "openDoor_fnc1"),
                 }},
                {217,
                 {
                     tap("s06_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(34, {tap("s06_cof1", "f06_cof1")}),
                closeUpFrame(35, {tap("s06_usespoon", "f06_usespoon")}),
                closeUpFrame(36, {tap("s06_usespoon2", "f06_usespoon2")}),
                closeUpFrame(37, {}),
            },
    };
}

}  // namespace

const ContentModule& room06() {
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
