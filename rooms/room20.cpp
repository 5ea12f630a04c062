/*
 * Describes room 20 as data: which flags and icons its items need, which view each tap leads to,
 * and which answers its two locks take. Nothing here acts by itself. table() states the rows, and
 * makeRoomModule turns them into a content module, adding flags, back buttons and the level
 * duties. The rows meet through frame numbers and flag names written as plain text, so a change to
 * either has to be made in each row that uses it. Play starts at frame 595, branches out to the
 * other views and ends at 622, the same pair that kRoomFrames holds for room 20.
 */
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The dressmaker's room, the last one: a table with a bag and a pot, an ironing board with
// an iron that lacks its cord, a dress on its form, a clothes rack with a lettered drawer
// and a box, the models with their jointed legs, a safe of numeral wheels and the exit
// door. Ironing the cloth brings out the safe's numerals.
namespace keyhole {

namespace {

// States the room's rows and computes nothing. The four items ask for both optional flags, so each
// yields three Booleans, and with the two solved flags and iron_test_20 the module gets 15 room
// flags. The back buttons share out frames 596 to 622 with no gap and no overlap: back1 takes 22
// of them, back2 one, back3 and back4 two each, 27 in all. A new view therefore needs a row of its
// own and a place in one of these lists, since a frame listed twice or without a row becomes a
// fault of the module.
RoomTable table() {
    // Designated initialisers have to follow the order in which RoomTable declares its members,
    // and the members left out here, such as devices and clues, stay empty. Frames 605 and 607
    // have empty scripts but must keep their rows, because back2 and back1 are bound there. In
    // f20_iron1 the flag is set before the move, so it already holds when frame 603 is entered.
    // The drawer's three letter fields start at A and its check is given HAZ; the safe's three
    // fields start as a blank and its check is given the list X, I, V.
    return {
        .number = "20",
        .items =
            {
                {.name = "key1", .slot = 1, .taken = true, .spent = true},
                {.name = "cloth", .slot = 2, .taken = true, .spent = true},
                {.name = "wire", .slot = 3, .taken = true, .spent = true},
                {.name = "key2", .slot = 4, .taken = true, .spent = true},
            },
        .solvedFlags = {"ichar_20", "irom_20"},
        .otherFlags = {"iron_test_20"},  // the cloth has been ironed
        .backs =
            {
                {"back1", 595, "596-604,606-611,614,617-622"},
                {"back2", 604, "605"},
                {"back3", 608, "612-613"},
                {"back4", 614, "615-616"},
            },
        // The letters in the box and the numerals pressed into the cloth are pictures
        // placed with the locks they open.
        .handlers =
            {
                {"f20_iron1",
                 {run("setVar", {"iron_test_20", when("true")}), run("GoToNo_fnc", {603, "Iron"})}},
            },
        .frames =
            {
                {595,
                 {
                     runOn("s20_mskexit", "setVisible", {when("key2_test_20")}),
                     runOn("s20_msk1", "setVisible", {when("cloth_test_20")}),
                     tap("s20_table", "GoToNo_fnc", {596, ""}),
                     tap("s20_iron", "GoToCo3_fnc",
                         {when("wire_test_20"), when("cloth_test_20"), when("iron_test_20"), 600,
                          601, 602, 604, "", ""}),
                     tap("s20_dress", "GoToCo1_fnc", {when("cloth_pos_20"), 606, 607, ""}),
                     tap("s20_rack", "GoToNo_fnc", {608, ""}),
                     tap("s20_models", "GoToNo_fnc", {614, ""}),
                     tap("s20_safe", "GoToNo_fnc", {617, ""}),
                     tap("s20_door", "GoToNo_fnc", {621, ""}),
                 }},
                {596,
                 {
                     tap("s20_bag1", "GoToCo1_fnc", {when("key1_pos_20"), 597, 598, "Move1"}),
                     tap("s20_pot1", "GoToNo_fnc", {599, "Move1"}),
                 }},
                {597,
                 {
                     tap("s20_pot1", "GoToNo_fnc", {599, "Move1"}),
                     tap("s20_bag2", "GoToNo_fnc", {596, "Lock"}),
                     tap("s20_getkey1", "getItem_fnc"),
                 }},
                {598,
                 {
                     tap("s20_pot1", "GoToNo_fnc", {599, "Move1"}),
                     tap("s20_bag2", "GoToNo_fnc", {596, "Lock"}),
                 }},
                // The pot moved aside; tapping it again sets it back where it stood.
                {599,
                 {
                     tap("s20_bag1", "GoToCo1_fnc", {when("key1_pos_20"), 597, 598, "Move1"}),
                     tap("s20_bag2", "GoToNo_fnc", {596, "Lock"}),
                 }},
                {600,
                 {
                     tap("s20_usewire", "useItem_fnc", {"Tick"}),
                 }},
                {601,
                 {
                     tap("s20_usecloth", "useItem_fnc", {"Zip"}),
                 }},
                {602,
                 {
                     tap("s20_iron1", "f20_iron1"),
                 }},
                {603,
                 {
                     tap("s20_iron2", "GoToNo_fnc", {604, "Iron"}),
                 }},
                {604,
                 {
                     tap("s20_iron3", "GoToNo_fnc", {605, ""}),
                 }},
                {605, {}},
                {606,
                 {
                     tap("s20_getcloth", "getItem_fnc"),
                 }},
                {607, {}},
                {608,
                 {
                     tap("s20_box", "GoToNo_fnc", {612, ""}),
                     tap("s20_1drwr", "openDC_fnc3",
                         {when("ichar_20"), when("wire_pos_20"), 609, 610, 611}),
                 }},
                {609,
                 {
                     runOn("chartxt1_20", "setText", {"A"}),
                     runOn("chartxt2_20", "setText", {"A"}),
                     runOn("chartxt3_20", "setText", {"A"}),
                     tap("s20_char1", "charBtn_fnc1"),
                     tap("s20_char2", "charBtn_fnc1"),
                     tap("s20_char3", "charBtn_fnc1"),
                     tap("s20_enter1", "checkChar_fnc1", {"HAZ", "Opendrwr", "", 610}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {610,
                 {
                     tap("s20_xdrwr", "CloseDC_fnc", {608}),
                     tap("s20_getwire", "getItem_fnc"),
                     tap("s20_box", "GoToNo_fnc", {612, ""}),
                 }},
                {611,
                 {
                     tap("s20_xdrwr", "CloseDC_fnc", {608}),
                     tap("s20_box", "GoToNo_fnc", {612, ""}),
                 }},
                {612,
                 {
                     tap("s20_1box", "openDC_fnc2", {when("key1_pos_20"), 613, 613}),
                 }},
                {613,
                 {
                     tap("s20_xbox", "CloseDC_fnc", {612}),
                 }},
                {614,
                 {
                     tap("s20_model1", "GoToNo_fnc", {615, ""}),
                 }},
                {615,
                 {
                     tap("s20_leg1", "GoToNo_fnc", {616, "Move1"}),
                 }},
                {616,
                 {
                     tap("s20_leg2", "GoToNo_fnc", {615, "Closebox"}),
                 }},
                {617,
                 {
                     tap("s20_1safe", "openDC_fnc3",
                         {when("irom_20"), when("key2_pos_20"), 618, 619, 620}),
                 }},
                {618,
                 {
                     runOn("romtxt1_20", "setText", {" "}),
                     runOn("romtxt2_20", "setText", {" "}),
                     runOn("romtxt3_20", "setText", {" "}),
                     tap("s20_rom1", "romBtn_fnc"),
                     tap("s20_rom2", "romBtn_fnc"),
                     tap("s20_rom3", "romBtn_fnc"),
                     tap("s20_enter2", "checkRom_fnc", {list({"X", "I", "V"}), "Opensafe", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {619,
                 {
                     tap("s20_xsafe", "CloseDC_fnc", {617}),
                     tap("s20_getkey2", "getItem_fnc"),
                 }},
                {620,
                 {
                     tap("s20_xsafe", "CloseDC_fnc", {617}),
                 }},
                {621,
                 {
                     runOn("s20_mskexit", "setVisible", {when("key2_test_20")}),
                     runOn("s20_mskexitleaf", "setVisible", {when("key2_test_20")}),
                     tap("s20_opendoor", "openDoor_fnc1"),
                 }},
                {622,
                 {
                     tap("s20_endlevel", "endLevel_fnc"),
                 }},
            },
    };
}

}  // namespace

// Hands out the one module of this room. The reference stays good for the rest of the program,
// which roomModules relies on when it stores the module's address in its list.
const ContentModule& room20() {
    // A function's static is built on the first call only, and the language makes that first call
    // work across threads. Mistakes in the rows do not stop the build: makeRoomModule notes them
    // in the module's faults.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
