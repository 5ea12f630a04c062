#include <array>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The bathroom: a rack with two closets and a tube of paste, a soap dish that hides the
// box key, a safe, a fan, the bath corner (curtains, a stool with box 1, a panel of
// tiles), the basin and the door, which has a colour lock of its own and no key.
namespace keyhole {

namespace {

// The sprayer and the used brush are spent with no flag to say so, and only the back
// buttons of their views give them back. A player who leaves those views by the menu
// button comes back through the overview, which gives them back too while they are lent:
// the sprayer while it is made (the spray bottle, which only the nozzle turns into it,
// is gone from the bag) and the box key still lies in the soap; the used brush while the
// brush is used (it is gone from the bag) and the used brush is still to be taken.
namespace loans {

struct Loan {
    std::string_view lent;    // the item handed back
    std::string_view source;  // the taken item that is gone from the bag once it is lent
    std::string_view over;    // the possession flag that ends the loan
};

constexpr std::array<Loan, 2> kLoans = {{
    {"spray2", "spray", "key1_pos_12"},
    {"brush2", "brush", "brush2_pos_12"},
}};

void giveBack(const Call& call) {
    Stage& stage = call.stage();
    for (const Loan& loan : kLoans) {
        if (!stage.flag(names::possession(loan.source, "12")) || stage.flag(loan.over)) continue;
        const ObjectState* source = named(call, names::icon("12", loan.source));
        if (source && !source->visible) showIcon(stage, names::icon("12", loan.lent));
    }
}

void composesGivingBack(ComposedNames& names) {
    for (const Loan& loan : kLoans) {
        names.variable(names::possession(loan.source, "12"));
        names.variable(std::string(loan.over));
        names.object(names::icon("12", loan.source));
        names.object(names::icon("12", loan.lent));
    }
}

RoomDevice device() {
    return {
        .name = "loans",
        .actions = {{"f12_giveback", giveBack, "", {composesGivingBack}}},
    };
}

}  // namespace loans

RoomTable table() {
    return {
        .number = "12",
        .items =
            {
                {.name = "paste", .slot = 1, .taken = true, .spent = true},
                {.name = "brush", .slot = 2, .taken = true},
                {.name = "brush2", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "spray", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "spray2", .slot = 3},
                {.name = "tool", .slot = 4, .taken = true, .spent = true},
                {.name = "spiller", .slot = 4, .taken = true},
                {.name = "key1", .slot = 5, .taken = true, .spent = true},
                {.name = "hint", .slot = 6, .tap = IconAction::SelectAndExamine, .taken = true},
            },
        .solvedFlags = {"icode_12", "iord_12", "icol_12"},
        .puzzleState = {{"ch_12", VarType::Unsigned}},
        .backs =
            {
                {"back1", 353, "354-359,361-369,378-379,381-384"},
                {"back2", 369, "370-377"},
                {"back3", 353, "380", {run("showIcon", {"brush2"})}},
                {"back4", 353, "360", {run("showIcon", {"spray2"})}},
            },
        .devices = {loans::device()},
        .clues =
            {
                {"s12_enter1", {onView(374)}},    // the striped towels behind the curtains
                {"s12_ord1", {inCloseUp(64)}},    // the strip caught in the used brush
                {"s12_enter3", {inCloseUp(67)}},  // the note's twelve dots
            },
        .handlers =
            {
                {"f12_usespiller", {run("combineItems", {"spiller", "spray", "spray2", "Lock"})}},
            },
        .frames =
            {
                {353,
                 {
                     runOn("s12_mskexit", "setVisible", {when("icol_12")}),
                     runOn("s12_msk1", "setVisible", {when("!paste_pos_12")}),
                     run("f12_giveback"),
                     tap("s12_rack", "GoToNo_fnc", {354, ""}),
                     tap("s12_panio", "GoToCo1_fnc", {when("key1_pos_12"), 359, 361, ""}),
                     tap("s12_safe", "GoToNo_fnc", {362, ""}),
                     tap("s12_fan", "GoToCo2_fnc",
                         {when("tool_test_12"), when("spiller_pos_12"), 366, 367, 368, ""}),
                     tap("s12_bath", "GoToNo_fnc", {369, ""}),
                     // The basin shows the brushing done once the used brush is taken.
                     tap("s12_basin", "GoToCo2_fnc",
                         {when("paste_test_12"), when("brush2_pos_12"), 378, 379, 381, ""}),
                     tap("s12_door", "GoToNo_fnc", {382, ""}),
                 }},
                // The paste is taken in place from any of the rack's five views: once taken,
                // neither its picture nor its hotspot comes back.
                {354,
                 {
                     runOn("s12_mskpaste", "setVisible", {when("!paste_pos_12")}),
                     runOn("s12_getpaste", "setVisible", {when("!paste_pos_12")}),
                     tap("s12_getpaste", "getItem_fnc4"),
                     tap("s12_1closet", "openDC_fnc2", {when("hint_pos_12"), 355, 356}),
                     tap("s12_2closet", "openDC_fnc1", {when("brush_pos_12"), 357, 358}),
                 }},
                {355,
                 {
                     runOn("s12_mskpaste", "setVisible", {when("!paste_pos_12")}),
                     runOn("s12_getpaste", "setVisible", {when("!paste_pos_12")}),
                     tap("s12_getpaste", "getItem_fnc4"),
                     tap("s12_2closet", "openDC_fnc1", {when("brush_pos_12"), 357, 358}),
                     tap("s12_xcloset", "CloseDC_fnc", {354}),
                     tap("s12_gethint", "getItem_fnc"),
                 }},
                {356,
                 {
                     runOn("s12_mskpaste", "setVisible", {when("!paste_pos_12")}),
                     runOn("s12_getpaste", "setVisible", {when("!paste_pos_12")}),
                     tap("s12_getpaste", "getItem_fnc4"),
                     tap("s12_2closet", "openDC_fnc1", {when("brush_pos_12"), 357, 358}),
                     tap("s12_xcloset", "CloseDC_fnc", {354}),
                 }},
                {357,
                 {
                     runOn("s12_mskpaste", "setVisible", {when("!paste_pos_12")}),
                     runOn("s12_getpaste", "setVisible", {when("!paste_pos_12")}),
                     tap("s12_getpaste", "getItem_fnc4"),
                     tap("s12_1closet", "openDC_fnc2", {when("hint_pos_12"), 355, 356}),
                     tap("s12_xcloset", "CloseDC_fnc", {354}),
                     tap("s12_getbrush", "getItem_fnc"),
                 }},
                {358,
                 {
                     runOn("s12_mskpaste", "setVisible", {when("!paste_pos_12")}),
                     runOn("s12_getpaste", "setVisible", {when("!paste_pos_12")}),
                     tap("s12_getpaste", "getItem_fnc4"),
                     tap("s12_1closet", "openDC_fnc2", {when("hint_pos_12"), 355, 356}),
                     tap("s12_xcloset", "CloseDC_fnc", {354}),
                 }},
                {359,
                 {
                     tap("s12_usespray2", "useItem_fnc2", {"Water1"}),
                 }},
                {360,
                 {
                     tap("s12_getkey1", "getItem_fnc"),
                 }},
                {361, {}},
                {362,
                 {
                     tap("s12_1safe", "openDC_fnc3",
                         {when("icode_12"), when("tool_pos_12"), 363, 364, 365}),
                 }},
                {363,
                 {
                     tap("s12_lock1", "LockBtn_fnc"),
                     tap("s12_lock2", "LockBtn_fnc"),
                     tap("s12_lock3", "LockBtn_fnc"),
                     tap("s12_enter1", "checkCode_fnc1", {364, "534", "Opensafe", ""}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {364,
                 {
                     tap("s12_xsafe", "CloseDC_fnc", {362}),
                     tap("s12_gettool", "getItem_fnc"),
                 }},
                {365,
                 {
                     tap("s12_xsafe", "CloseDC_fnc", {362}),
                 }},
                {366,
                 {
                     tap("s12_usetool", "useItem_fnc", {"Tick"}),
                 }},
                {367,
                 {
                     tap("s12_getspiller", "getItem_fnc"),
                 }},
                {368, {}},
                {369,
                 {
                     tap("s12_curtains", "GoToNo_fnc", {373, ""}),
                     tap("s12_kbane", "GoToNo_fnc", {370, ""}),
                     tap("s12_tiles", "GoToCo1_fnc", {when("iord_12"), 376, 375, ""}),
                 }},
                {370,
                 {
                     tap("s12_1box", "openDC_fnc1", {when("spray_pos_12"), 371, 372}),
                 }},
                {371,
                 {
                     tap("s12_xbox", "CloseDC_fnc", {370}),
                     tap("s12_getspray", "getItem_fnc"),
                 }},
                {372,
                 {
                     tap("s12_xbox", "CloseDC_fnc", {370}),
                 }},
                {373,
                 {
                     tap("s12_curtain1", "GoToNo_fnc", {374, "Zip"}),
                 }},
                {374,
                 {
                     tap("s12_curtain2", "GoToNo_fnc", {373, "Zip"}),
                 }},
                {375,
                 {
                     tap("s12_tiles1", "GoToNo_fnc", {377, "Opensafe"}),
                 }},
                {376,
                 {
                     run("setVar", {"ch_12", 0}),
                     tap("s12_ord1", "ordBtn_fnc1", {4, 4, "brush2", "Beep"}),
                     tap("s12_ord2", "ordBtn_fnc1", {4, 4, "brush2", "Beep"}),
                     tap("s12_ord3", "ordBtn_fnc1", {4, 4, "brush2", "Beep"}),
                     tap("s12_ord4", "ordBtn_fnc1", {4, 4, "brush2", "Beep"}),
                 }},
                {377,
                 {
                     tap("s12_tiles2", "GoToNo_fnc", {375, "Closebox"}),
                 }},
                {378,
                 {
                     tap("s12_usepaste", "useItem_fnc", {"Spill"}),
                 }},
                {379,
                 {
                     tap("s12_usebrush", "useItem_fnc2", {"Zip"}),
                 }},
                {380,
                 {
                     tap("s12_getbrush2", "getItem_fnc"),
                 }},
                {381, {}},
                {382,
                 {
                     runOn("s12_mskexit", "setVisible", {when("icol_12")}),
                     runOn("s12_mskexitleaf", "setVisible", {when("icol_12")}),
                     runOn("s12_doorlock", "setVisible", {when("!icol_12")}),
                     tap("s12_1door", "openDC_fnc3",
                         {when("icol_12"), when("icol_12"), 383, 384, 384}),
                 }},
                // The door's twelve buttons, each stepping blue, red, black and back to blue.
                {383,
                 {
                     tap("s12_col1", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col2", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col3", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col4", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col5", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col6", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col7", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col8", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col9", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col10", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col11", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_col12", "colBtn_fnc1", {list({"colBlue", "colRed", "colBlack"})}),
                     tap("s12_enter3", "checkCol_fnc1",
                         {list({"colRed", "colBlue", "colRed", "colBlue", "colBlue", "colBlue",
                                "colRed", "colBlue", "colRed", "colBlue", "colRed", "colRed"}),
                          "Opendoor", "hint"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {384,
                 {
                     tap("s12_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(64, {}),
                closeUpFrame(65, {tap("s12_usespiller", "f12_usespiller")}),
                closeUpFrame(66, {}),
                closeUpFrame(67, {}),
            },
    };
}

}  // namespace

const ContentModule& room12() {
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
