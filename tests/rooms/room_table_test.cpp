/*
 * Checks what makeRoomModule makes of a room written as a table: the steps bound on its frames,
 * the handlers of its back buttons and the faults it finds. Small tables for room 11 are written
 * in the tests. Some are read directly as modules, others are joined by modulesWith to the generic
 * actions and built with kAssets into content that is played, refused or handed to the static
 * checks. Messages are expected to name the source line of the faulty row, so several tests note
 * __LINE__ right below a row, and those pairs of lines must stay together.
 */
#include "rooms/room_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "actions/composed_names.h"
#include "support/fixture.h"
#include "tools/check/static_checks.h"

namespace keyhole {
namespace {

// Room 11's frames, as a room file gives them: a bench seen from the overview, the paper
// on it and the cutter under the paper.
const std::string kAssets = R"(
stage frames=622
object examine_mc clip on=1-622 at=120,30,1040,560 frames=95 visible=false layer=50
)" + test::inventoryBar(622) +
                            R"(object menu_btn button on=340-350 at=1200,0,80,80 layer=10
object s11_bench button on=340 at=100,100,100,100 layer=10
object s11_back1 button on=341-350 at=0,500,100,80 layer=10
object s11_paper1 button on=341 at=100,100,100,100 layer=10
object s11_getcutter1 button on=342 at=100,100,100,100 layer=10
object s11_endlevel button on=350 at=100,100,100,100 layer=10
)";

// Written out by hand, so it has to follow the file if it is moved or renamed.
const std::string kFile = "tests/rooms/room_table_test.cpp:";

// The start of a message about a row on that line of this file, such as
// "tests/rooms/room_table_test.cpp:12: ".
std::string at(unsigned line) { return kFile + std::to_string(line) + ": "; }

// Gives the duties below something to run, so that steps naming them find an action and leave the
// stage as it is.
void nothing(const Call&) {}

// The generic actions, and stand-ins for the shell's duties that end a room's entry frame.
std::vector<const ContentModule*> modulesWith(const ContentModule& room) {
    // Static because the list returned holds pointers. For the same reason the room passed in must
    // live as long as the list and whatever is built from it, which is why the tests that build a
    // stage keep their modules static.
    static const ContentModule duties{
        .name = "level duties",
        .actions =
            {
                {"gotomm_fnc", nothing, "", {composesNone}},
                {"resetLevels_fnc", nothing, "", {composesNone}},
                {"setCurrentLevel", nothing, "", {composesNone}},
                {"setLevel_fnc", nothing, "", {composesNone}},
            },
    };
    auto modules = test::genericModules();
    modules.push_back(&duties);
    modules.push_back(&room);
    return modules;
}

// Looks for the text anywhere in a line, so a message may have more before or after it. Further
// messages do not count as a failure.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// The first step bound to the object on that frame, or null when there is none. The pointer leads
// into the module and is good as long as the module is.
const Step* bindingOf(const ContentModule& module, int frame, const std::string& object) {
    for (const FrameScript& row : module.frames) {
        if (row.frame != frame) continue;
        for (const Step& step : row.steps) {
            if (step.object == object) return &step;
        }
    }
    return nullptr;
}

TEST(RoomTable, BindsEachBackButtonOnItsFramesAheadOfTheirOwnRows) {
    const ContentModule module = makeRoomModule({
        .number = "11",
        .backs = {{"back1", 340, "341,343-344"}, {"back2", {when("key2_pos_11"), 341, 342}, "345"}},
        .frames =
            {{341, {tap("s11_paper1", "GoToNo_fnc", {342, ""})}}, {343, {}}, {344, {}}, {345, {}}},
    });
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(module.faults.empty()) << module.faults.front();
    ASSERT_EQ(module.frames[0].steps.size(), 2u);
    // The row of frame 341 gives one step of its own, and the back button's must stand before it.
    EXPECT_EQ(module.frames[0].steps[0].object, "s11_back1");
    EXPECT_EQ(module.frames[0].steps[0].action, "f11_back1");
    // Frame 344 comes from the range "343-344" and is bound although its row is empty. Frame 345
    // belongs to back2 and must not get back1 as well.
    EXPECT_NE(bindingOf(module, 344, "s11_back1"), nullptr);
    EXPECT_EQ(bindingOf(module, 345, "s11_back1"), nullptr);
    EXPECT_EQ(bindingOf(module, 345, "s11_back2")->action, "f11_back2");

    // Sums up a handler by its last step and its first action. That is enough here, as neither
    // back button has steps of its own to stand between the two.
    auto handler = [&](const std::string& name) {
        for (const auto& [own, steps] : module.handlers) {
            if (own == name) return describeStep(steps.back(), "") + " after " + steps[0].action;
        }
        return std::string("none");
    };
    // A plain target becomes GoToNo_fnc. One with a flag becomes GoToCo1_fnc, with the frame for a
    // false flag before the one for a true flag.
    EXPECT_EQ(handler("f11_back1"), "a script step -> GoToNo_fnc(340, \"\") after closeOverlay");
    EXPECT_EQ(handler("f11_back2"),
              "a script step -> GoToCo1_fnc(key2_pos_11, 341, 342, \"\") after closeOverlay");
}

TEST(RoomTable, ReportsBackButtonsOnFramesWithoutRowsOrOnFramesTwice) {
    const RoomBack first{"back1", 340, "341-342"};
    // Minus one, because the row stands on the line just above.
    const unsigned firstLine = __LINE__ - 1;
    const RoomBack second{"back2", 340, "342"};
    const unsigned secondLine = __LINE__ - 1;
    const RoomBack unreadable{"back3", 340, "34x"};
    const unsigned unreadableLine = __LINE__ - 1;
    // The table has a row for frame 342 alone. So first fails on 341 but takes 342, which then
    // leaves second nothing to bind, and the list of the third cannot be read at all.
    const ContentModule module = makeRoomModule(
        {.number = "11", .backs = {first, second, unreadable}, .frames = {{342, {}}}});
    const std::vector<std::string> expected = {
        at(firstLine) + "back button back1 of room 11: frame 341 has no row in the room's frames",
        at(secondLine) +
            "back button back2 of room 11: frame 342 already binds the back button back1",
        at(unreadableLine) + "back button back3 of room 11: '34x' is not a list of frames",
    };
    for (const std::string& fault : expected) {
        EXPECT_TRUE(mentions(module.faults, fault)) << fault;
    }
}

// A back button closes an open close-up before it moves, takes its own steps (here it
// hands the cutter back) and goes where its flag says.
TEST(RoomTable, ABackButtonClosesTheCloseUpTakesItsStepsAndGoesWhereItsFlagSays) {
    static const ContentModule room = makeRoomModule({
        .number = "11",
        .items = {{.name = "cutter", .slot = 1}},
        .otherFlags = {"key2_pos_11"},
        .backs = {{"back1", {when("key2_pos_11"), 340, 342}, "341", {run("showIcon", {"cutter"})}}},
        .frames = {{340, {}}, {341, {}}, {342, {}}},
    });
    const auto modules = modulesWith(room);
    for (const bool flag : {false, true}) {
        // A new stage for each value of the flag, so that the cutter shown in the first round
        // cannot satisfy the second.
        Stage stage(test::buildFixture(kAssets, modules), Services{}, 1);
        stage.launch();
        stage.goToFrame(341);
        const ObjectId overlay = stage.find("examine_mc");
        stage.object(overlay).visible = true;
        // Moved off its first frame, so that the test can tell a close-up that was rewound from
        // one that was just hidden.
        stage.clipGoTo(overlay, 3);
        stage.setVar("key2_pos_11", flag);
        // The middle of s11_back1, which covers 0 to 100 across and 500 to 580 down. The close-up
        // begins at 120 across, so it does not cover this point.
        stage.tapAt(50, 540);
        EXPECT_EQ(stage.frame(), flag ? 342 : 340);
        EXPECT_FALSE(stage.object(overlay).visible);
        EXPECT_EQ(stage.object(overlay).ownFrame, 1);
        // Shown by the button's own step: showIcon is given "cutter" and the object is s11_cutter.
        EXPECT_TRUE(stage.object(stage.find("s11_cutter")).visible);
    }
}

// A broken row of a room's file stops the game from starting, or fails the checker, with
// the file and line of the row and the object it names.
TEST(RoomTable, ABrokenRowIsReportedWithItsFileLineAndObject) {
    const Step unknownAction = tap("s11_bench", "GoToNowhere_fnc", {341, ""});
    const unsigned unknownLine = __LINE__ - 1;
    // The frame is given as a text, "342", where GoToNo_fnc takes a number. The message keeps the
    // quotes, which makes the mistake visible.
    const Step wrongKind = tap("s11_paper1", "GoToNo_fnc", {"342", ""});
    const unsigned wrongKindLine = __LINE__ - 1;
    static ContentModule broken;
    // back1 also names frames 342 to 350, which have no rows here. The two messages are therefore
    // looked for among whatever else is reported.
    broken = makeRoomModule({
        .number = "11",
        .backs = {{"back1", 340, "341-350"}},
        .frames = {{340, {unknownAction}}, {341, {wrongKind}}},
    });
    auto modules = modulesWith(broken);
    const auto errors = test::buildErrors(kAssets, modules);
    EXPECT_TRUE(mentions(errors, at(unknownLine) + "frame 340: s11_bench -> GoToNowhere_fnc(341, " +
                                     "\"\"): no action GoToNowhere_fnc is defined"));
    EXPECT_TRUE(mentions(errors, at(wrongKindLine) +
                                     "frame 341: s11_paper1 -> GoToNo_fnc(\"342\", " +
                                     "\"\"): argument 1 (frame) is \"342\", not a frame"));

    // The cutter left unbound: the room starts, and the checker names the frame's row.
    const FrameScript cutterRow{342, {}};
    // The row is kept in a constant of its own so that its line can be noted. Written inside the
    // table it would have no such line to refer to.
    const unsigned rowLine = __LINE__ - 1;
    static ContentModule unbound;
    // Frames 341 to 350 all need a row, if an empty one, because back1 is bound on each of them
    // and a frame without a row is a fault. The cutter's is then the one thing left wrong on
    // purpose.
    unbound = makeRoomModule({
        .number = "11",
        .otherFlags = {"cutter1_pos_11"},
        .backs = {{"back1", 340, "341-350"}},
        .frames =
            {
                {340, {tap("s11_bench", "GoToNo_fnc", {341, ""})}},
                {341, {tap("s11_paper1", "GoToCo1_fnc", {when("cutter1_pos_11"), 342, 343, ""})}},
                cutterRow,
                {343, {}},
                {344, {}},
                {345, {}},
                {346, {}},
                {347, {}},
                {348, {}},
                {349, {}},
                {350, {tap("s11_endlevel", "GoToNo_fnc", {340, ""})}},
            },
    });
    // The list still points to the broken room, so it is made anew for this one.
    modules = modulesWith(unbound);
    check::Findings findings;
    check::runStaticChecks(test::buildFixture(kAssets, modules), findings);
    std::vector<std::string> lines;
    for (const check::Finding& finding : findings.items()) lines.push_back(finding.text);
    // Two places are named: the row in this file and the object's line in the fixture. The 14
    // counts the lines of kAssets with the inventory bar's among them, so a line added above
    // s11_getcutter1 changes it.
    EXPECT_TRUE(mentions(lines, at(rowLine) + "frame 342: s11_getcutter1 (fixture.assets:14) can " +
                                    "be tapped there, but nothing is bound to it"));
}

}  // namespace
}  // namespace keyhole
