#include <span>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"
#include "puzzles/check.h"
#include "puzzles/cycle.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The garage: bikes with a magnet in a case, two cars (one locked, a box with a phone on
// its seat, the drawer key out of reach beneath the other), a logo on the wall, and on
// the right a plant, a fireplace, a safe and a desk with two drawers; the exit door. A
// stick becomes a hook with the magnet and a rope; the hook pulls the key from under the
// car, the key opens the drawer with the car's remote, whose three letters open the car.
//
// Two close-up labels keep names older than their items: "pencil_07" stands on close-up
// 41, the phone with its five screens (the item named pencil is the phone found in the
// car's box, whose photos show the safe's symbols); "paper_07" stands on close-up 42, the
// still look at the paint card from the fireplace, which shows the box's colours.
namespace keyhole {

namespace {

// The car's remote control in its close-up: three letter wheels of its own, checked after
// every tap and by its button. The word opens the car wherever the stage stands.
namespace remote {

constexpr std::string_view kWord = "ASM";
// Thirteen letters: "S" steps to "Y", "Y" back to "A"; "Z" and any other text to "A".
constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "H",
                                         "M", "N", "O", "R", "S", "Y"};
constexpr int kCarOpen = 227;

std::string field(int k) { return names::wheelText("char", k, "07"); }

bool showsWord(const Call& call) {
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        const ObjectState* shown = named(call, field(static_cast<int>(k)));
        if (!shown || shown->text != kWord.substr(k - 1, 1)) return false;
    }
    return true;
}

// The close-up is put away as it stands, on its own frame, and the car shows itself open.
void tryWord(const Call& call) {
    Stage& stage = call.stage();
    if (!showsWord(call)) {
        stage.play("Beep");
        return;
    }
    if (ObjectState* overlay = named(call, kOverlay)) overlay->visible = false;
    solve(call, {.kind = "char", .sound = "Horn", .spentItem = "remote", .frame = kCarOpen});
}

void stepLetter(const Call& call) {
    call.stage().play("Beep");
    const int k = tappedNumber(call, "char");
    ObjectState* shown = k < 0 ? nullptr : named(call, field(k));
    if (!shown) return;
    shown->text = std::string(nextInCycle(std::span<const std::string_view>(kLetters),
                                          std::string_view(shown->text), kLetters[0]));
    tryWord(call);
}

void composesTrying(ComposedNames& names) {
    names.fields("char", kWord.size());
    names.object(std::string(kOverlay));
    names.solvedWith("char", "Horn", "remote");
    names.sound("Beep");
}

RoomDevice device() {
    return {
        .name = "remote control",
        .actions =
            {
                {"charBtn_fnc07", stepLetter, "", {composesTrying, true}},
                {"checkChar_fnc07", tryWord, "", {composesTrying}},
            },
        .clipFrames =
            {
                closeUpFrame(43,
                             {
                                 runOn(field(1), "setText", {"A"}),
                                 runOn(field(2), "setText", {"A"}),
                                 runOn(field(3), "setText", {"A"}),
                                 tap("s07_char1", "charBtn_fnc07"),
                                 tap("s07_char2", "charBtn_fnc07"),
                                 tap("s07_char3", "charBtn_fnc07"),
                                 tap("s07_enter3", "checkChar_fnc07"),
                             }),
            },
        .solution = wheelWordEntry({.room = "07",
                                    .keys = "char",
                                    .fields = "char",
                                    .word = kWord,
                                    .cycle = static_cast<int>(std::size(kLetters)),
                                    .check = "s07_enter3",
                                    .solvedFlag = "ichar_07"}),
    };
}

}  // namespace remote

// The phone found in the car: a clip of five screens in its close-up, turned on screen by
// screen and back to the first from the last.
namespace phone {

RoomDevice device() {
    return {
        .name = "phone",
        .handlers =
            {
                {"f07_bo1", {run("turnPage", {"Beep"})}},
                {"f07_bo2", {run("firstPage", {"Beepreset"})}},
            },
        .clipFrames =
            {
                {"s07_mobilemc", 1, {tap("s07_bo1", "f07_bo1")}},
                {"s07_mobilemc", 2, {tap("s07_bo1", "f07_bo1")}},
                {"s07_mobilemc", 3, {tap("s07_bo1", "f07_bo1")}},
                {"s07_mobilemc", 4, {tap("s07_bo1", "f07_bo1")}},
                {"s07_mobilemc", 5, {tap("s07_bo2", "f07_bo2")}},
            },
    };
}

}  // namespace phone

// The hook is spent under the car with no flag to say so, and only the back button of
// that view gives it back. A player who leaves that view by the menu button comes back
// through the room's overview, which gives it back too while the hook is made (the
// rope, which only the hook uses up, is gone) and the key still lies under the car.
namespace hook {

void giveBack(const Call& call) {
    Stage& stage = call.stage();
    if (!stage.flag("rope_pos_07") || stage.flag("key1_pos_07")) return;
    const ObjectState* rope = named(call, "s07_rope");
    if (rope && !rope->visible) showIcon(stage, "s07_stick3");
}

void composesGivingBack(ComposedNames& names) {
    names.variable("rope_pos_07");
    names.variable("key1_pos_07");
    names.object("s07_rope");
    names.object("s07_stick3");
}

RoomDevice device() {
    return {
        .name = "hook",
        .actions = {{"f07_givehook", giveBack, "", {composesGivingBack}}},
    };
}

}  // namespace hook

RoomTable table() {
    return {
        .number = "07",
        .items =
            {
                {.name = "key1", .slot = 1, .taken = true, .spent = true},
                {.name = "magnet", .slot = 1, .taken = true},
                {.name = "rope", .slot = 2, .taken = true},
                {.name = "remote", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "stick", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "stick2", .slot = 3, .tap = IconAction::SelectAndExamine},
                {.name = "stick3", .slot = 3},
                {.name = "paper", .slot = 4, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "pencil", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"ichar_07", "icol_07", "isym_07"},
        .puzzleState =
            {
                {"is1_07", VarType::Unsigned},
                {"is2_07", VarType::Unsigned},
                {"is3_07", VarType::Unsigned},
                {"is4_07", VarType::Unsigned},
            },
        .backs =
            {
                {"back1", 220, "221,225,235,250-252"},
                {"back2", 221, "222-224"},
                {"back3", 225, "226-227,232,234"},
                {"back3b", 225, "233", {run("focreset_fnc"), run("showIcon", {"stick3"})}},
                {"back4", 227, "228,230-231"},
                {"back5", 235, "236-249"},
            },
        .devices = {remote::device(), phone::device(), hook::device()},
        .clues =
            {
                {"s07_enter1", {inCloseUp(42)}},                // the paint card
                {"s07_enter2", {onScreen("s07_mobilemc", 4)}},  // the phone's photo of the safe
            },
        .handlers =
            {
                {"f07_usemagnet", {run("combineItems", {"magnet", "stick", "stick2", "Tick"})}},
                {"f07_userope", {run("combineItems", {"rope", "stick2", "stick3", "Zip"})}},
            },
        .frames =
            {
                {220,
                 {
                     runOn("s07_mskexit", "setVisible", {when("key2_test_07")}),
                     run("f07_givehook"),
                     tap("s07_bikes", "GoToNo_fnc", {221, ""}),
                     tap("s07_cars", "GoToNo_fnc", {225, ""}),
                     tap("s07_right", "GoToNo_fnc", {235, ""}),
                     tap("s07_logo", "GoToNo_fnc", {250, ""}),
                     tap("s07_door", "GoToNo_fnc", {251, ""}),
                 }},
                {221,
                 {
                     tap("s07_bike", "GoToNo_fnc", {222, ""}),
                     tap("s07_cars", "GoToNo_fnc", {225, ""}),
                 }},
                {222,
                 {
                     tap("s07_bike1", "GoToCo1_fnc", {when("magnet_pos_07"), 223, 224, "Move1"}),
                 }},
                {223,
                 {
                     tap("s07_bike2", "GoToNo_fnc", {222, "Lock"}),
                     tap("s07_getmagnet", "getItem_fnc"),
                 }},
                {224,
                 {
                     tap("s07_bike2", "GoToNo_fnc", {222, "Lock"}),
                 }},
                {225,
                 {
                     tap("s07_bike", "GoToNo_fnc", {222, ""}),
                     tap("s07_car", "GoToNo_fnc", {226, ""}),
                     tap("s07_under", "GoToCo1_fnc", {when("key1_pos_07"), 232, 234, ""}),
                 }},
                // Until the remote's letters are solved the car's target is this frame
                // itself: the tap changes nothing and plays nothing.
                {226,
                 {
                     tap("s07_1safe", "openDC_fnc3",
                         {when("ichar_07"), when("ichar_07"), 226, 227, 227}),
                 }},
                {227,
                 {
                     tap("s07_xsafe", "CloseDC_fnc", {226}),
                     tap("s07_entercar", "GoToNo_fnc", {228, ""}),
                 }},
                {228,
                 {
                     tap("s07_1box", "openDC_fnc3",
                         {when("icol_07"), when("pencil_pos_07"), 229, 230, 231}),
                 }},
                {229,
                 {
                     tap("s07_col1", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colBlack", "colCyan", "colYellow",
                                "colRed"})}),
                     tap("s07_col2", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colBlack", "colCyan", "colYellow",
                                "colRed"})}),
                     tap("s07_col3", "colBtn_fnc1",
                         {list({"colViolet", "colGreen", "colBlack", "colCyan", "colYellow",
                                "colRed"})}),
                     tap("s07_enter1", "checkCol_fnc1",
                         {list({"colYellow", "colBlack", "colRed"}), "Openbox", "paper"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {230,
                 {
                     tap("s07_xbox", "CloseDC_fnc", {228}),
                     tap("s07_getpencil", "getItem_fnc"),
                 }},
                {231,
                 {
                     tap("s07_xbox", "CloseDC_fnc", {228}),
                 }},
                {232,
                 {
                     tap("s07_usestick3", "useItem_fnc2", {"Whip"}),
                 }},
                {233,
                 {
                     tap("s07_getkey1", "getItem_fnc"),
                 }},
                {234, {}},
                {235,
                 {
                     tap("s07_plant", "GoToCo1_fnc", {when("stick_pos_07"), 236, 237, ""}),
                     tap("s07_fire", "GoToNo_fnc", {243, ""}),
                     tap("s07_safe", "GoToNo_fnc", {246, ""}),
                     tap("s07_desk", "GoToNo_fnc", {238, ""}),
                 }},
                {236,
                 {
                     tap("s07_getstick", "getItem_fnc"),
                 }},
                {237, {}},
                {238,
                 {
                     tap("s07_2drwr", "openDC_fnc2", {when("remote_pos_07"), 241, 242}),
                     tap("s07_1drwr", "openDC_fnc1", {when("rope_pos_07"), 239, 240}),
                 }},
                {239,
                 {
                     tap("s07_2drwr", "openDC_fnc2", {when("remote_pos_07"), 241, 242}),
                     tap("s07_xdrwr", "CloseDC_fnc", {238}),
                     tap("s07_getrope", "getItem_fnc"),
                 }},
                {240,
                 {
                     tap("s07_2drwr", "openDC_fnc2", {when("remote_pos_07"), 241, 242}),
                     tap("s07_xdrwr", "CloseDC_fnc", {238}),
                 }},
                {241,
                 {
                     tap("s07_1drwr", "openDC_fnc1", {when("rope_pos_07"), 239, 240}),
                     tap("s07_xdrwr", "CloseDC_fnc", {238}),
                     tap("s07_getremote", "getItem_fnc"),
                 }},
                {242,
                 {
                     tap("s07_1drwr", "openDC_fnc1", {when("rope_pos_07"), 239, 240}),
                     tap("s07_xdrwr", "CloseDC_fnc", {238}),
                 }},
                {243,
                 {
                     tap("s07_fire1", "GoToCo1_fnc", {when("paper_pos_07"), 244, 245, "Move1"}),
                 }},
                {244,
                 {
                     tap("s07_fire2", "GoToNo_fnc", {243, "Closesafe"}),
                     tap("s07_getpaper", "getItem_fnc"),
                 }},
                {245,
                 {
                     tap("s07_fire2", "GoToNo_fnc", {243, "Closesafe"}),
                 }},
                {246,
                 {
                     tap("s07_2safe", "openDC_fnc3",
                         {when("isym_07"), when("key2_pos_07"), 247, 248, 249}),
                 }},
                {247,
                 {
                     run("setVar", {"is1_07", 0}),
                     run("setVar", {"is2_07", 0}),
                     run("setVar", {"is3_07", 0}),
                     run("setVar", {"is4_07", 0}),
                     tap("s07_mov1", "SymBtn_fnc"),
                     tap("s07_mov2", "SymBtn_fnc"),
                     tap("s07_mov3", "SymBtn_fnc"),
                     tap("s07_mov4", "SymBtn_fnc"),
                     tap("s07_enter2", "checkSym_fnc1", {248, "2635", "Opensafe", "pencil"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {248,
                 {
                     tap("s07_csafe", "CloseDC_fnc", {246}),
                     tap("s07_getkey2", "getItem_fnc"),
                 }},
                {249,
                 {
                     tap("s07_csafe", "CloseDC_fnc", {246}),
                 }},
                {250, {}},
                {251,
                 {
                     runOn("s07_mskexit", "setVisible", {when("key2_test_07")}),
                     runOn("s07_mskexitleaf", "setVisible", {when("key2_test_07")}),
                     tap("s07_opendoor", "openDoor_fnc1"),
                 }},
                {252,
                 {
                     tap("s07_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(38, {tap("s07_usemagnet", "f07_usemagnet")}),
                closeUpFrame(39, {tap("s07_userope", "f07_userope")}),
                closeUpFrame(40, {}),
                closeUpFrame(41, {run("play", {"Lap1"})}),
                closeUpFrame(42, {}),
            },
    };
}

}  // namespace

const ContentModule& room07() {
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
