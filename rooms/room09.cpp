#include <string>
#include <string_view>
#include <variant>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"
#include "actions/resets.h"
#include "puzzles/check.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The seaside room: a table with fruits, the sea with a fishing line, two chairs on the
// sand, a picture and the exit door. A shovel and a knife are joined from their parts in
// close-ups; the shovel digs up a box whose dial opens in its own close-up, the knife
// cuts the fish that swallowed the door key.
namespace keyhole {

namespace {

// The box's dial, inside the box's close-up: four wheels of the overlay's own and a
// check against the overlay's code, which the close-up sets as it opens.
namespace box_dial {

constexpr std::string_view kCode = "9645";
constexpr std::string_view kCodeVariable = "Code_09";
constexpr std::string_view kSolved = "icode_09";

std::string field(std::size_t k) { return names::wheelText("lock", static_cast<int>(k), "09"); }

// Every wheel against the code's digit in its place; the first that differs only sounds.
void enterCode(const Call& call) {
    Stage& stage = call.stage();
    const Value value = stage.var(kCodeVariable);
    const std::string* code = std::get_if<std::string>(&value);
    for (std::size_t k = 1; k <= kCode.size(); ++k) {
        const ObjectState* wheel = named(call, field(k));
        if (!code || k > code->size() || !wheel || wheel->text != code->substr(k - 1, 1)) {
            stage.play("Closed");
            return;
        }
    }
    stage.setVar(kSolved, true);
    hideIcon(stage, names::icon("09", "box"));
    showIcon(stage, names::icon("09", "box2"));
    stage.play("Openbox");
    clearSelection(stage);
    advanceOverlay(stage);
}

void composesEnterKey(ComposedNames& names) {
    names.fields("lock", kCode.size());
    names.variable(std::string(kCodeVariable));
    names.variable(std::string(kSolved));
    names.icon("box");
    names.icon("box2");
    for (const char* sound : {"Closed", "Openbox"}) names.sound(sound);
    names.overlayStep(+1);
}

RoomDevice device() {
    return {
        .name = "box dial",
        .variables = {{std::string(kCodeVariable), VarType::String}},
        .actions = {{"f09_enter1", enterCode, "", {composesEnterKey}}},
        .handlers =
            {
                // Once solved, the box opens past its dial, to the box opened.
                {"f09_openbox",
                 {guarded(kSolved, run("play", {"Openbox"})),
                  guarded(kSolved, runOn("examine_mc", "clipGoTo", {53})),
                  guarded("!" + std::string(kSolved), run("stepOverlay", {""}))}},
                // A wheel steps as a dial of a lock panel does.
                {"f09_lock", {run("LockBtn_fnc")}},
            },
        .clipFrames =
            {
                closeUpFrame(52,
                             {
                                 run("setVar", {std::string(kCodeVariable), std::string(kCode)}),
                                 tap("s09_lock1", "f09_lock"),
                                 tap("s09_lock2", "f09_lock"),
                                 tap("s09_lock3", "f09_lock"),
                                 tap("s09_lock4", "f09_lock"),
                                 tap("s09_enter1", "f09_enter1"),
                             }),
            },
        .solution = wheelWordEntry({.room = "09",
                                    .keys = "lock",
                                    .fields = "lock",
                                    .word = kCode,
                                    .cycle = 11,
                                    .check = "s09_enter1",
                                    .solvedFlag = std::string(kSolved)}),
    };
}

}  // namespace box_dial

RoomTable table() {
    return {
        .number = "09",
        .items =
            {
                {.name = "knife", .slot = 1},
                {.name = "knife1", .slot = 1, .tap = IconAction::SelectAndExamine, .taken = true},
                // The blade comes out of the box's close-up: its icon is the possession,
                // and its possession flag is never set.
                {.name = "knife2", .slot = 5, .taken = true},
                {.name = "box", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "box2", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "shavel1", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "shavel2", .slot = 2, .taken = true},
                {.name = "shavel", .slot = 2, .spent = true},
                {.name = "fish", .slot = 4, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "fish2", .slot = 4, .tap = IconAction::SelectAndExamine},
                {.name = "key2", .slot = 6, .spent = true},
            },
        .solvedFlags = {"icode_09"},
        .backs =
            {
                {"back1", 290, "291-297,299-303,311-312"},
                // Leaving the fish on the line still lands it.
                {"back2",
                 290,
                 "298",
                 {run("setVar", {"fish_pos_09", when("true")}), run("showIcon", {"fish"})}},
                {"back3", 303, "304-309"},
                {"back4", 311, "310"},
            },
        .devices = {box_dial::device()},
        .handlers =
            {
                {"f09_getknife2", {run("extractItem", {"box2", "knife2"})}},
                {"f09_useshavel2",
                 {run("combineItems", {"shavel2", "shavel1", "shavel", "Closebox"})}},
                {"f09_useknife2", {run("combineItems", {"knife2", "knife1", "knife", "Blade"})}},
                {"f09_useknife", {run("combineItems", {"knife", "fish", "fish2", "Blade"})}},
                {"f09_getkey2", {run("extractItem", {"fish2", "key2"})}},
            },
        .frames =
            {
                {290,
                 {
                     runOn("s09_mskexit", "setVisible", {when("key2_test_09")}),
                     runOn("s09_msk1", "setVisible", {when("!shavel1_pos_09")}),
                     tap("s09_right", "GoToNo_fnc", {303, ""}),
                     tap("s09_table", "GoToNo_fnc", {291, ""}),
                     tap("s09_sea", "GoToCo1_fnc", {when("fish_pos_09"), 296, 299, ""}),
                     tap("s09_front", "GoToNo_fnc", {311, ""}),
                 }},
                {291,
                 {
                     tap("s09_fruits1", "GoToCo1_fnc", {when("knife1_pos_09"), 292, 293, "Move1"}),
                 }},
                {292,
                 {
                     tap("s09_fruits2", "GoToNo_fnc", {291, "Lock"}),
                     tap("s09_getknife1", "getItem_fnc"),
                 }},
                {293,
                 {
                     tap("s09_fruits2", "GoToNo_fnc", {291, "Lock"}),
                 }},
                {294, {}},  // nothing in the room leads here
                {295, {}},  // nor here
                {296,
                 {
                     tap("s09_usehook", "GoToCo1_fnc", {when("fish_pos_09"), 297, 296, "Zip"}),
                 }},
                {297,
                 {
                     tap("s09_usehook2", "GoToNo_fnc", {298, "Water2"}),
                 }},
                {298,
                 {
                     tap("s09_getfish", "getItem_fnc"),
                 }},
                {299, {}},
                {300, {}},  // nothing in the room leads to 300 to 302
                {301, {}},
                {302, {}},
                {303,
                 {
                     runOn("s09_msk2", "setVisible", {when("shavel_test_09")}),
                     tap("s09_chair2", "GoToNo_fnc", {306, ""}),
                     tap("s09_chair1", "GoToCo1_fnc", {when("shavel2_pos_09"), 304, 305, ""}),
                 }},
                {304,
                 {
                     tap("s09_getshavel2", "getItem_fnc"),
                 }},
                {305, {}},
                {306,
                 {
                     tap("s09_movechair", "GoToCo2_fnc",
                         {when("shavel_test_09"), when("box_pos_09"), 307, 308, 309, "Movechair"}),
                 }},
                {307,
                 {
                     tap("s09_xchair", "GoToNo_fnc", {306, "Movechair"}),
                     tap("s09_useshavel", "useItem_fnc", {"Scratch"}),
                 }},
                {308,
                 {
                     tap("s09_xchair", "GoToNo_fnc", {306, "Movechair"}),
                     tap("s09_getbox", "getItem_fnc"),
                 }},
                {309,
                 {
                     tap("s09_xchair", "GoToNo_fnc", {306, "Movechair"}),
                 }},
                {310, {}},
                // The shovel head is taken in place at the door: coming back to the door
                // shows neither its picture nor a hotspot where it lay.
                {311,
                 {
                     runOn("s09_mskexit", "setVisible", {when("key2_test_09")}),
                     runOn("s09_mskexitleaf", "setVisible", {when("key2_test_09")}),
                     runOn("s09_mskshavel1", "setVisible", {when("!shavel1_pos_09")}),
                     runOn("s09_getshavel1", "setVisible", {when("!shavel1_pos_09")}),
                     tap("s09_opendoor", "openDoor_fnc1"),
                     tap("s09_getshavel1", "getItem_fnc4"),
                     tap("s09_pic", "GoToNo_fnc", {310, ""}),
                 }},
                {312,
                 {
                     runOn("s09_mskshavel1", "setVisible", {when("!shavel1_pos_09")}),
                     runOn("s09_getshavel1", "setVisible", {when("!shavel1_pos_09")}),
                     tap("s09_endlevel", "endLevel_fnc"),
                     tap("s09_getshavel1", "getItem_fnc4"),
                     tap("s09_pic", "GoToNo_fnc", {310, ""}),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(51, {tap("s09_openbox", "f09_openbox")}),
                closeUpFrame(53, {tap("s09_getknife2", "f09_getknife2")}),
                closeUpFrame(54, {tap("s09_useshavel2", "f09_useshavel2")}),
                closeUpFrame(55, {}),
                closeUpFrame(56, {tap("s09_useknife2", "f09_useknife2")}),
                closeUpFrame(57, {}),
                closeUpFrame(58, {tap("s09_useknife", "f09_useknife")}),
                closeUpFrame(59, {tap("s09_getkey2", "f09_getkey2")}),
            },
    };
}

}  // namespace

const ContentModule& room09() {
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
