// Room 18, the bedroom: a mirror over two drawers, a rack with a television and a card
// box, a bed between two bedside tables, an air conditioner blowing on a tree, a picture
// over a safe and the exit door. The batteries found in two places power the remote, the
// remote starts the air conditioner, whose draught shakes the drawer key from the tree;
// the tablet in that drawer takes the card cut from the mattress, and once shown to the
// card box its screen gives the safe's colours.
#include "actions/close_up.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

namespace keyhole {

namespace {

// The tablet's screen in its close-up: switched on, it asks for the card box until it
// has been shown there, then shows three colours.
namespace tablet {

RoomDevice device() {
    return {
        .name = "tablet",
        .handlers =
            {
                {"f18_imc1",
                 {run("play", {"Lap1"}),
                  guarded("ipad2_test_18", runOn("s18_ipadmc", "clipGoTo", {3})),
                  guarded("!ipad2_test_18", runOn("s18_ipadmc", "clipGoTo", {2}))}},
            },
        .clipFrames =
            {
                {"s18_ipadmc", 1, {tap("s18_imc1", "f18_imc1")}},
                {"s18_ipadmc", 2, {}},
                {"s18_ipadmc", 3, {}},
            },
    };
}

}  // namespace tablet

// The tiles' three colours, as their buttons step them.
Script colourPanel() {
    Script steps;
    for (int k = 1; k <= 3; ++k) {
        steps.push_back(
            tap("s18_col" + std::to_string(k), "colBtn_fnc1",
                {list({"colViolet", "colGreen", "colBlack", "colCyan", "colYellow", "colRed"})}));
    }
    steps.push_back(tap("s18_enter1", "checkCol_fnc1",
                        {list({"colYellow", "colCyan", "colGreen"}), "Opensafe", "ipad2"}));
    steps.push_back(tap("close1_btn", "closeBtn_fnc1"));
    return steps;
}

RoomTable table() {
    return {
        .number = "18",
        .items =
            {
                {.name = "scissors", .slot = 1, .taken = true, .spent = true},
                {.name = "card", .slot = 1, .taken = true},
                {.name = "bat", .slot = 2},
                {.name = "bats", .slot = 2},
                {.name = "remote", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "remote2", .slot = 3, .spent = true},
                {.name = "key1", .slot = 4, .taken = true, .spent = true},
                {.name = "ipad", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "ipad2", .slot = 5, .tap = IconAction::SelectAndExamine, .spent = true},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"icol_18"},
        .otherFlags = {"bat1_pos_18", "bat2_pos_18"},  // the two batteries, each taken
        .backs =
            {
                {"back1", 533, "534-541,545,554-564"},
                {"back2", 539, "542-543"},
                {"back3", 539, "544", {run("showIcon", {"ipad2"})}},
                {"back4", 545, "546-553"},
            },
        .devices = {tablet::device()},
        .clues =
            {
                {"s18_enter1", {onScreen("s18_ipadmc", 3)}},  // the tablet's three colours
            },
        .handlers =
            {
                {"f18_getipad2",
                 {run("play", {"Getitem"}), run("showIcon", {"ipad2"}),
                  run("GoToNo_fnc", {542, ""})}},
                {"f18_rem1", {run("stepOverlay", {"Move1"})}},
                {"f18_usebats", {run("combineItems", {"bats", "remote", "remote2", "Tick"})}},
                {"f18_rem2", {run("closeOverlay")}},
                {"f18_usecard",
                 {guarded("card_foc_18", run("play", {"Click"})),
                  run("combineItems", {"card", "ipad", "ipad2", "Beepreset"})}},
            },
        .frames =
            {
                {533,
                 {
                     // The tablet lies on the card box until it is taken back there; a
                     // player who left that view by the menu comes back here and finds it
                     // in the bag again, so that its colours can still be seen.
                     guarded("ipad2_test_18", runOn("s18_ipad2", "showIcon", {"ipad2"})),
                     runOn("s18_mskexit", "setVisible", {when("key2_test_18")}),
                     tap("s18_mirror", "GoToNo_fnc", {534, ""}),
                     tap("s18_rack", "GoToNo_fnc", {539, ""}),
                     tap("s18_bed", "GoToNo_fnc", {545, ""}),
                     tap("s18_cond", "GoToCo1_fnc", {when("remote2_test_18"), 554, 555, ""}),
                     // The key shows in the tree while the draught has shaken it loose and
                     // it is still there.
                     tap("s18_tree", "GoToCo1_fnc",
                         {when("!key1_pos_18 && remote2_test_18"), 557, 556, ""}),
                     tap("s18_pic", "GoToNo_fnc", {558, ""}),
                     tap("s18_door", "GoToNo_fnc", {563, ""}),
                 }},
                {534,
                 {
                     tap("s18_1drwr", "openDC_fnc1", {when("remote_pos_18"), 535, 536}),
                     tap("s18_2drwr", "openDC_fnc2", {when("ipad_pos_18"), 537, 538}),
                 }},
                {535,
                 {
                     tap("s18_xdrwr", "CloseDC_fnc", {534}),
                     tap("s18_getremote", "getItem_fnc"),
                 }},
                {536,
                 {
                     tap("s18_xdrwr", "CloseDC_fnc", {534}),
                 }},
                {537,
                 {
                     tap("s18_1drwr", "openDC_fnc1", {when("remote_pos_18"), 535, 536}),
                     tap("s18_xdrwr", "CloseDC_fnc", {534}),
                     tap("s18_getipad", "getItem_fnc"),
                 }},
                {538,
                 {
                     tap("s18_1drwr", "openDC_fnc1", {when("remote_pos_18"), 535, 536}),
                     tap("s18_xdrwr", "CloseDC_fnc", {534}),
                 }},
                {539,
                 {
                     tap("s18_cardb", "GoToCo1_fnc", {when("ipad2_test_18"), 543, 542, ""}),
                     tap("s18_tv1", "GoToCo1_fnc", {when("bat1_pos_18"), 540, 541, "Opensafe"}),
                 }},
                {540,
                 {
                     tap("s18_cardb", "GoToCo1_fnc", {when("ipad2_test_18"), 543, 542, ""}),
                     tap("s18_tv2", "GoToNo_fnc", {539, "Closesafe"}),
                     tap("s18_getbat1", "getItem_fnc2"),
                 }},
                {541,
                 {
                     tap("s18_cardb", "GoToCo1_fnc", {when("ipad2_test_18"), 543, 542, ""}),
                     tap("s18_tv2", "GoToNo_fnc", {539, "Closesafe"}),
                 }},
                {542, {}},
                {543,
                 {
                     tap("s18_useipad2", "useItem_fnc", {"Click"}),
                 }},
                {544,
                 {
                     tap("s18_getipad2", "f18_getipad2"),
                 }},
                {545,
                 {
                     runOn("s18_msk1", "setVisible", {when("scissors_test_18")}),
                     tap("s18_com1", "GoToCo1_fnc", {when("bat2_pos_18"), 546, 547, ""}),
                     tap("s18_bed2", "GoToCo2_fnc",
                         {when("scissors_test_18"), when("card_pos_18"), 548, 549, 550, ""}),
                     tap("s18_com2", "GoToNo_fnc", {551, ""}),
                 }},
                {546,
                 {
                     tap("s18_getbat2", "getItem_fnc2"),
                 }},
                {547, {}},
                {548,
                 {
                     tap("s18_usescissors", "useItem_fnc", {"Blade"}),
                 }},
                {549,
                 {
                     tap("s18_getcard", "getItem_fnc"),
                 }},
                {550, {}},
                {551,
                 {
                     tap("s18_vase1", "GoToCo1_fnc", {when("scissors_pos_18"), 552, 553, "Move1"}),
                 }},
                {552,
                 {
                     tap("s18_getscissors", "getItem_fnc"),
                     tap("s18_vase2", "GoToNo_fnc", {551, "Closebox"}),
                 }},
                {553,
                 {
                     tap("s18_vase2", "GoToNo_fnc", {551, "Closebox"}),
                 }},
                {554,
                 {
                     tap("s18_useremote2", "useItem_fnc", {"Beep"}),
                 }},
                {555,
                 {
                     tap("s18_tree", "GoToCo1_fnc",
                         {when("!key1_pos_18 && remote2_test_18"), 557, 556, ""}),
                 }},
                {556,
                 {
                     tap("s18_getkey1", "getItem_fnc"),
                 }},
                {557, {}},
                {558,
                 {
                     tap("s18_pic1", "GoToNo_fnc", {559, "Move1"}),
                 }},
                {559,
                 {
                     tap("s18_pic2", "GoToNo_fnc", {558, "Movechair"}),
                     tap("s18_1safe", "openDC_fnc3",
                         {when("icol_18"), when("key2_pos_18"), 560, 561, 562}),
                 }},
                {560, colourPanel()},
                {561,
                 {
                     tap("s18_pic2", "GoToNo_fnc", {558, "Movechair"}),
                     tap("s18_xsafe", "CloseDC_fnc", {559}),
                     tap("s18_getkey2", "getItem_fnc"),
                 }},
                {562,
                 {
                     tap("s18_pic2", "GoToNo_fnc", {558, "Movechair"}),
                     tap("s18_xsafe", "CloseDC_fnc", {559}),
                 }},
                {563,
                 {
                     runOn("s18_mskexit", "setVisible", {when("key2_test_18")}),
                     runOn("s18_mskexitleaf", "setVisible", {when("key2_test_18")}),
                     tap("s18_opendoor", "openDoor_fnc1"),
                 }},
                {564,
                 {
                     tap("s18_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(85, {tap("s18_rem1", "f18_rem1")}),
                closeUpFrame(86, {tap("s18_usebats", "f18_usebats")}),
                closeUpFrame(87, {tap("s18_rem2", "f18_rem2")}),
                closeUpFrame(88, {tap("s18_usecard", "f18_usecard")}),
                closeUpFrame(89, {}),
            },
    };
}

}  // namespace

const ContentModule& room18() {
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
