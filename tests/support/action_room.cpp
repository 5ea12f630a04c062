/*
 * Builds a small self-contained room out of asset text, a room table and a sound module, and plays
 * driver scripts against it so that tests can compare the events printed. The asset text places
 * the objects, the table binds actions to them by name, and content() compiles both once and
 * shares the result. Each ScriptedRoom then owns its own Stage over that content, with one printer
 * feeding one buffer. play() runs a script, empties that buffer and returns its lines, so a room
 * remembers its state between calls but not its earlier events.
 */
#include "support/action_room.h"

#include <gtest/gtest.h>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/name_grammar.h"
#include "actions/resets.h"
#include "platform/headless/driver_script.h"
#include "rooms/room_table.h"
#include "support/fixture.h"

namespace keyhole::test {

namespace {

// Object names and frame ranges here must agree with table(): s05_getring stands on frame 4 only
// because 4 is the drawer with the ring still in it, while s05_xdrwr spans 4-5 to shut it either
// way. Each mask in the hall shares the rectangle of its s05_get button and takes no taps. The
// close-up clip, at layer 50 with its buttons at 51, stacks over the room's layer 10; its box ends
// at 20 + 480 = 500, above s05_back1, which starts at 520.
const std::string kAssets = std::string(R"(
stage width=1280 height=720 frames=20 frame-ms=18

object examine_mc clip on=1-20 at=100,20,1080,480 frames=7 visible=false layer=50
object close1_btn button in=examine_mc on=2-7 at=1100,30,60,60 layer=51
object s05_uselens button in=examine_mc on=2 at=500,200,200,100 layer=51
object s05_turn button in=examine_mc on=3 at=500,200,200,100 layer=51
object s05_getcoin button in=examine_mc on=5 at=500,200,200,100 layer=51
object s05_usepen button in=examine_mc on=6 at=500,200,200,100 layer=51
clip-label examine_mc 2 scope_05
clip-label examine_mc 3 scope2_05
clip-label examine_mc 5 box_05
clip-label examine_mc 6 hint_05
clip-label examine_mc 7 hint2_05

)") + inventoryBar(20) + R"(
object s05_msklens button on=2 at=50,100,150,100 tappable=false
object s05_mskpen button on=2 at=250,100,150,100 tappable=false
object s05_mskoil button on=2 at=450,100,150,100 tappable=false
object s05_mskkey1 button on=2 at=650,100,150,100 tappable=false
object s05_mskhint button on=2 at=850,100,150,100 tappable=false
object s05_mskscope button on=2 at=1050,100,150,100 tappable=false
object s05_mskfuse button on=2 at=50,250,150,100 tappable=false
object s05_getlens button on=2 at=50,100,150,100 layer=10
object s05_getpen button on=2 at=250,100,150,100 layer=10
object s05_getoil button on=2 at=450,100,150,100 layer=10
object s05_getkey1 button on=2 at=650,100,150,100 layer=10
object s05_gethint button on=2 at=850,100,150,100 layer=10
object s05_getscope button on=2 at=1050,100,150,100 layer=10
object s05_getfuse button on=2 at=50,250,150,100 layer=10
object s05_drawer button on=2 at=250,250,150,100 layer=10
object s05_closet button on=2 at=450,250,150,100 layer=10
object s05_safe button on=2 at=650,250,150,100 layer=10
object s05_door button on=2 at=850,250,150,100 layer=10
object s05_socket button on=2 at=1050,250,150,100 layer=10
object s05_pieces button on=2 at=50,400,150,100 layer=10
object s05_desk button on=2 at=250,400,150,100 layer=10

object s05_back1 button on=3-20 at=50,520,150,60 layer=10
object s05_1drwr button on=3 at=50,100,150,100 layer=10
object s05_getring button on=4 at=50,100,150,100 layer=10
object s05_xdrwr button on=4-5 at=250,100,150,100 layer=10
object s05_2closet button on=6 at=50,100,150,100 layer=10
object s05_getbox button on=7 at=50,100,150,100 layer=10
object s05_xcloset button on=7-8 at=250,100,150,100 layer=10
object s05_3safe button on=9 at=50,100,150,100 layer=10
object s05_enter button on=10 at=50,100,150,100 layer=10
object close1_btn button on=10 at=1100,30,60,60 layer=10
object s05_getkey2 button on=11 at=50,100,150,100 layer=10
object s05_xsafe button on=11-12 at=250,100,150,100 layer=10
object s05_opendoor button on=13 at=50,100,150,100 layer=10
object s05_usering button on=15 at=50,100,150,100 layer=10
object s05_usefuse button on=15 at=250,100,150,100 layer=10
object s05_useoil button on=15 at=450,100,150,100 layer=10
object s05_mskoiltest button on=15-16 at=450,250,150,100 tappable=false
object s05_getbat1 button on=17 at=50,100,150,100 layer=10
object s05_getbat2 button on=17 at=250,100,150,100 layer=10
object s05_getgem1 button on=17 at=450,100,150,100 layer=10
object s05_getgem2 button on=17 at=650,100,150,100 layer=10
object s05_getgem3 button on=17 at=850,100,150,100 layer=10
object s05_deskdrawer button on=19 at=50,100,150,100 layer=10
object s05_getnote button on=20 at=50,100,150,100 layer=10
)";

// The code panel, a device of the room: its enter key solves it at once, opening the safe
// and spending the clue it was solved with, as the real checks do.
namespace codePanel {

// Nothing is compared and nothing tests whether the clue is held: hold::key2 opens the safe
// without taking any hint. The order of the calls shows in the printed events, the sound coming
// before the move to frame 11, so reordering them changes what the cases expect.
void checkCode(const Call& call) {
    Stage& stage = call.stage();
    // The shut safe on frame 9 takes this flag as its first condition, ahead of the panel frame
    // 10.
    stage.setVar("icode_05", true);
    stage.play("Opensafe");
    clearSelection(stage);
    // The room comes from the action's own name, f05_checkcode, and the item from its argument,
    // which frame 10 gives as hint2.
    const std::string clue = names::icon(names::room(call.name()), call.text(0));
    hideIcon(stage, clue);
    stage.spendIcon(stage.find(clue));
    stage.goToFrame(11);
}

// Declares the names checkCode uses that no table entry spells out for it: its flag, its sound and
// the icon composed from argument 0. A name added to or changed in checkCode has to be changed
// here too.
void composesCheck(ComposedNames& names) {
    names.variable("icode_05");
    names.sound("Opensafe");
    names.icon(names.use().text(0));
}

// The action name must match the one bound to s05_enter on frame 10, and icode_05 must also stay
// among the table's solvedFlags.
RoomDevice device() {
    return {
        .name = "code panel",
        .actions = {{"f05_checkcode", checkCode, "clue: text", {composesCheck}}},
        .solution =
            PuzzleEntry{
                .check = "s05_enter", .solvedFlag = "icode_05", .solution = "the enter key alone"},
    };
}

}  // namespace codePanel

// Works one way: the object is hidden when the flag is set, and no step here shows it again when
// it is not.
Step hideWhen(const std::string& flag, std::string object) {
    return guarded(flag, runOn(std::move(object), "setVisible", {when("false")}));
}

// Each item gets a pair of steps, one hiding its mask once it is held and one binding its s05_get
// button, so a new item needs both objects on frame 2 of the asset text.
Script hall() {
    Script steps;
    for (const char* item : {"lens", "pen", "oil", "key1", "hint", "scope", "fuse"}) {
        // The two name helpers take their arguments in opposite orders: item then room for the
        // flag, room then item for the mask.
        steps.push_back(hideWhen(names::possession(item, "05"), names::mask("05", item)));
        steps.push_back(tap(std::string("s05_get") + item, "getItem_fnc4"));
    }
    // Each number is the first frame of that place's group, so the closet leads to 6, its shut
    // state; s05_back1 returns from any of frames 3-20 to the hall.
    const std::pair<const char*, int> ways[] = {
        {"s05_drawer", 3},  {"s05_closet", 6},  {"s05_safe", 9}, {"s05_door", 13},
        {"s05_socket", 15}, {"s05_pieces", 17}, {"s05_desk", 19}};
    for (const auto& [hotspot, frame] : ways) {
        steps.push_back(tap(hotspot, "GoToNo_fnc", {frame, ""}));
    }
    return steps;
}

// Openable things follow one pattern: a shut frame, then one with the item and one without. The
// drawer on frame 3 is given ring_pos_05, 4 and 5, so it opens on 4 while the ring is there and on
// 5 once it is taken. Frames 14 and 18 and close-up frames 4 and 7 have nothing to tap but are
// still listed with empty scripts. Close-up numbers must match the clip labels, such as 2 for
// scope_05 and 5 for box_05.
const RoomTable& table() {
    static const RoomTable room{
        .number = "05",
        .items =
            {
                {.name = "key1", .slot = 1, .taken = true, .spent = true},
                {.name = "bat", .slot = 1},
                {.name = "bats", .slot = 1},
                {.name = "key2", .slot = 2, .taken = true, .spent = true},
                {.name = "gem1", .slot = 2},
                {.name = "gem2", .slot = 2},
                {.name = "gems", .slot = 2},
                {.name = "ring", .slot = 3, .taken = true, .spent = true},
                {.name = "note", .slot = 3, .taken = true},
                {.name = "lens", .slot = 4, .taken = true},
                {.name = "pen", .slot = 4, .taken = true},
                {.name = "scope", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "scope2", .slot = 5, .tap = IconAction::SelectAndExamine},
                {.name = "fuse", .slot = 5, .taken = true},
                {.name = "box", .slot = 6, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "coin", .slot = 6},
                {.name = "hint", .slot = 6, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "hint2", .slot = 6, .tap = IconAction::SelectAndExamine},
                {.name = "oil", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"icode_05"},
        .otherFlags = {"bat1_pos_05", "bat2_pos_05", "gem1_pos_05", "gem2_pos_05", "gem3_pos_05"},
        .backs = {{"back1", 2, "3-20"}},
        .devices = {codePanel::device()},
        .handlers =
            {
                {"f05_uselens", {run("combineItems", {"lens", "scope", "scope2", "Tick"})}},
                {"f05_turn", {run("stepOverlay", {"Click"})}},
                {"f05_getcoin", {run("extractItem", {"box", "coin"})}},
                {"f05_usepen", {run("combineItemsAndClose", {"pen", "hint", "hint2", "Scratch"})}},
            },
        .frames =
            {
                {2, hall()},
                {3, {tap("s05_1drwr", "openDC_fnc1", {when("ring_pos_05"), 4, 5})}},
                {4, {tap("s05_getring", "getItem_fnc"), tap("s05_xdrwr", "CloseDC_fnc", {3})}},
                {5, {tap("s05_xdrwr", "CloseDC_fnc", {3})}},
                {6, {tap("s05_2closet", "openDC_fnc2", {when("box_pos_05"), 7, 8})}},
                {7, {tap("s05_getbox", "getItem_fnc"), tap("s05_xcloset", "CloseDC_fnc", {6})}},
                {8, {tap("s05_xcloset", "CloseDC_fnc", {6})}},
                {9,
                 {tap("s05_3safe", "openDC_fnc3",
                      {when("icode_05"), when("key2_pos_05"), 10, 11, 12})}},
                {10,
                 {tap("s05_enter", "f05_checkcode", {"hint2"}),
                  tap("close1_btn", "closeBtn_fnc1")}},
                {11, {tap("s05_getkey2", "getItem_fnc"), tap("s05_xsafe", "CloseDC_fnc", {9})}},
                {12, {tap("s05_xsafe", "CloseDC_fnc", {9})}},
                {13, {tap("s05_opendoor", "openDoor_fnc1")}},
                {14, {}},
                {15,
                 {hideWhen("oil_test_05", "s05_mskoiltest"),
                  tap("s05_usering", "useItem_fnc", {"Tick"}),
                  tap("s05_usefuse", "useItem_fnc2", {"Coin"}),
                  tap("s05_useoil", "useItem_fnc3", {"Spill"})}},
                {16, {hideWhen("oil_test_05", "s05_mskoiltest")}},
                {17,
                 {tap("s05_getbat1", "getItem_fnc2"), tap("s05_getbat2", "getItem_fnc2"),
                  tap("s05_getgem1", "getItem_fnc3"), tap("s05_getgem2", "getItem_fnc3"),
                  tap("s05_getgem3", "getItem_fnc3")}},
                {18, {}},
                {19, {tap("s05_deskdrawer", "GoToNo_fnc", {20, ""})}},
                {20, {tap("s05_getnote", "getItem_fnc5")}},
            },
        .clipFrames =
            {
                closeUpFrame(2, {tap("s05_uselens", "f05_uselens")}),
                closeUpFrame(3, {tap("s05_turn", "f05_turn")}),
                closeUpFrame(4, {}),
                closeUpFrame(5, {tap("s05_getcoin", "f05_getcoin")}),
                closeUpFrame(6, {tap("s05_usepen", "f05_usepen")}),
                closeUpFrame(7, {}),
            },
    };
    return room;
}

// Names passed as action arguments, such as Tick, Coin and Scratch, and the Opensafe that
// checkCode plays are looked up by these left-hand names, so renaming one means changing its users
// as well.
const ContentModule& sounds() {
    static const ContentModule module{
        .name = "room 05 sounds",
        .sounds = {{"Getitem", "sndgetitem"},
                   {"Closed", "sndclosed"},
                   {"Tick", "sndtick"},
                   {"Click", "sndclick"},
                   {"Coin", "sndcoin"},
                   {"Spill", "sndspill"},
                   {"Scratch", "sndscratch"},
                   {"Opendrwr", "sndopendrwr1"},
                   {"Closedrwr", "sndclosedrwr1"},
                   {"Opencloset", "sndopencloset"},
                   {"Closecloset", "sndclosecloset"},
                   {"Opensafe", "sndopenfridge"},
                   {"Closesafe", "sndclosefridge"},
                   {"Opendoor", "sndopendoor"}},
    };
    return module;
}

// The first call builds; later calls hand out the same immutable content, so a fresh room per case
// costs only a new Stage.
std::shared_ptr<const Content> content() {
    // Static because the module list holds a pointer to it, and declared before the build that
    // uses it; the lambda can name it without a capture for the same reason.
    static const ContentModule room = makeRoomModule(table());
    static const std::shared_ptr<const Content> built = [] {
        auto modules = genericModules();
        modules.push_back(&room);
        modules.push_back(&sounds());
        return buildFixture(kAssets, modules);
    }();
    return built;
}

// A final newline adds no empty entry, so "a\nb\n" gives two lines and empty text gives none,
// while a blank line in the middle is kept as an empty string.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

}  // namespace

ScriptedRoom::ScriptedRoom(std::shared_ptr<const Content> content, int firstFrame)
    : printer_(out_) {
    // One printer fills three of the services, so sounds, page openings and stage events land in
    // out_ in the order they happen. No persistent store is given, and the fixed seed of 1 makes
    // each run repeat exactly.
    stage_ = std::make_unique<Stage>(std::move(content),
                                     Services{&printer_, &printer_, nullptr, &printer_}, 1);
    stage_->launch();
    // As start-up does: every icon bound once for the whole run.
    stage_->runScript(stage_->content().iconBindings, kNoObject, kNoObject);
    stage_->goToFrame(firstFrame);
    // Drops what launching and the jump to the first frame printed, so the first play() returns
    // only its own events.
    out_.str({});
}

std::vector<std::string> ScriptedRoom::play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream err;
    // The failure is recorded without stopping, since a fatal assertion cannot be used in a
    // function that returns a value; the events printed so far are still returned.
    if (DriverScript(*stage_, out_, err).runAll(in) != DriverScript::kOk) {
        ADD_FAILURE() << err.str() << "in the script\n" << script;
    }
    std::vector<std::string> events = lines(out_.str());
    // Without this the next call would return these events again, and playCases would see those of
    // `given` mixed into those of `when`.
    out_.str({});
    for (const std::string& event : events) {
        // Defects arrive as ordinary event lines, so they are picked out by prefix; they also stay
        // in the returned list.
        if (event.starts_with("defect ")) {
            ADD_FAILURE() << event;
        }
    }
    return events;
}

// Frame 2 is the hall, where each script in hold expects to begin.
ActionRoom::ActionRoom() : ScriptedRoom(content(), 2) {}

// Events of `given` are thrown away, but a failed expect or a defect in it still fails the case. A
// mismatch does not end the loop, so the remaining cases run, and the trace puts the case's name
// on each failure.
void playCases(const std::vector<PlayCase>& cases) {
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActionRoom room;
        room.play(c.given);
        EXPECT_EQ(room.play(c.when), c.events);
    }
}

}  // namespace keyhole::test
