/*
 * Builds a small room around a laptop device and tests it three ways: by scripted taps, by the
 * level solver and by the static checks. The device bundles its actions, handlers, clip frames,
 * the names its actions compose and a stated solution; the room table takes it in and lets the
 * door depend on its solved flag. The content is built from that table together with the asset
 * text, so object names must agree in both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "rooms/room_table.h"
#include "support/action_room.h"
#include "support/fixture.h"
#include "tools/check/solver.h"
#include "tools/check/static_checks.h"

// A room with a device, written the way a room file writes one: a laptop on a desk, a
// clip of three screens with a three-letter entry of its own. The door opens once the
// laptop has taken its word. Rooms with clips, counters, jigsaws and computers follow
// this shape.
namespace keyhole {
namespace {

// The laptop: its code and its table, in a namespace of its own.
namespace laptop {

// The length sets how many fields are checked, reset and solved. Each letter has to occur in
// kLetters, or no number of taps could show it.
constexpr std::string_view kWord = "CAL";
// The order fixes the tap counts from the starting "A": C takes one tap, L takes three, and nine
// taps lead back to A.
constexpr std::array<std::string_view, 9> kLetters = {"A", "C", "G", "L", "O", "R", "S", "W", "X"};

// "s06_pass2" steps the field locktxt2_06 through the letters; any other text becomes "A".
std::string fieldOfKey(std::string_view key) {
    // Both the action and its list of composed names go through here, so the field that is stated
    // is the field that gets stepped.
    return names::wheelText("lock", names::pieceNumber(key, "pass"), names::room(key));
}

// One action serves the three letter keys and tells them apart by the name of the tapped object.
// The click comes before the lookup, so it sounds even when the field is not found.
void stepLetter(const Call& call) {
    call.stage().play("Click");
    const ObjectId field = call.find(fieldOfKey(call.name()));
    if (field == kNoObject) return;
    std::string& text = call.stage().object(field).text;
    auto at = std::find(kLetters.begin(), kLetters.end(), text);
    // The test for end() has to come first, since at + 1 may not be formed from it. Text not in
    // the list and the last letter, X, both lead to A.
    text = std::string(at == kLetters.end() || at + 1 == kLetters.end() ? kLetters.front()
                                                                        : *(at + 1));
}

// The word is checked as a whole; a wrong one sets every field back to "A".
void enterWord(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Click");
    bool right = true;
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        const ObjectId field = call.find(names::wheelText("lock", static_cast<int>(k), "06"));
        // A field that is not found counts as a wrong letter, and the test before the comparison
        // keeps kNoObject from being used to fetch an object.
        right = right && field != kNoObject && stage.object(field).text == kWord.substr(k - 1, 1);
    }
    if (right) {
        stage.play("Beepreset");
        // The flag outlives the clip's frames: it opens the door and later sends the start screen
        // straight to frame 3.
        stage.setVar("ichar_06", true);
        stage.clipGoTo(call.find("s06_lapmc"), 3);
        return;
    }
    stage.play("Beep");
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        const ObjectId field = call.find(names::wheelText("lock", static_cast<int>(k), "06"));
        // After a wrong word the tap counts start from A again, for the right letters too.
        if (field != kNoObject) stage.object(field).text = "A";
    }
}

// States the names stepLetter builds while it runs, which the static checks cannot read from the
// table. Without such facts the action is reported, as the last test shows.
void composesLetterKey(ComposedNames& names) {
    names.object(fieldOfKey(names.self()));
    names.sound("Click");
}

// The field count of 3 covers locktxt1_06 to locktxt3_06. A name or sound added to enterWord
// belongs in this list as well.
void composesEnterKey(ComposedNames& names) {
    names.fields("lock", kWord.size());
    names.variable("ichar_06");
    names.object("s06_lapmc");
    for (const char* sound : {"Click", "Beepreset", "Beep"}) names.sound(sound);
}

// Key k is tapped until field k shows letter k of the word; then enter.
PuzzleEntry solution() {
    // The pieces hold what is actually entered, key by key, while the quoted solution string is
    // what the solver prints. Both come from kWord here so that they agree.
    PuzzleEntry entry{.reading = PuzzleEntry::Reading::Text,
                      .cycle = static_cast<int>(kLetters.size()),
                      .check = "s06_enterp",
                      .solvedFlag = "ichar_06",
                      .solution = "\"" + std::string(kWord) + "\""};
    for (std::size_t k = 1; k <= kWord.size(); ++k) {
        entry.pieces.push_back({"s06_pass" + std::to_string(k),
                                names::wheelText("lock", static_cast<int>(k), "06"),
                                std::string(kWord.substr(k - 1, 1))});
    }
    return entry;
}

// The clip's frames are the start screen, the letter entry and the result. Entering frame 2 sets
// the three fields to A, so leftovers never carry over. The two guarded steps of f06_lmc1 exclude
// each other: one goes to the result if ichar_06 is set, the other to the entry if it is not.
RoomDevice device() {
    return {
        .name = "laptop",
        .actions =
            {
                {"f06_pass", stepLetter, "", {composesLetterKey}},
                {"f06_enterp", enterWord, "", {composesEnterKey}},
            },
        .handlers =
            {
                {"f06_lmc1",
                 {run("play", {"Click"}), guarded("ichar_06", runOn("s06_lapmc", "clipGoTo", {3})),
                  guarded("!ichar_06", runOn("s06_lapmc", "clipGoTo", {2}))}},
                {"f06_lmc2", {run("play", {"Click"}), runOn("s06_lapmc", "clipGoTo", {1})}},
            },
        .clipFrames =
            {
                {"s06_lapmc", 1, {tap("s06_lmc1", "f06_lmc1")}},
                {"s06_lapmc",
                 2,
                 {
                     runOn("locktxt1_06", "setText", {"A"}),
                     runOn("locktxt2_06", "setText", {"A"}),
                     runOn("locktxt3_06", "setText", {"A"}),
                     tap("s06_pass1", "f06_pass"),
                     tap("s06_pass2", "f06_pass"),
                     tap("s06_pass3", "f06_pass"),
                     tap("s06_enterp", "f06_enterp"),
                 }},
                {"s06_lapmc", 3, {tap("s06_lmc2", "f06_lmc2")}},
            },
        .solution = solution(),
    };
}

}  // namespace laptop

// Frame 20 has the laptop and the door, 21 is the laptop seen close up, and 22 lies behind the
// door. Frame 21 lists no steps of its own because the device supplies those for the clip shown
// there.
RoomTable table(RoomDevice laptop) {
    return {
        .number = "06",
        .solvedFlags = {"ichar_06"},
        .backs = {{"back1", 20, "21-22"}},
        .devices = {std::move(laptop)},
        .frames =
            {
                {20,
                 {
                     tap("s06_lap1", "GoToNo_fnc", {21, "Lap1"}),
                     tap("s06_door", "GoToCo1_fnc", {when("ichar_06"), 20, 22, ""}),
                 }},
                {21, {}},
                {22,
                 {
                     tap("s06_endlevel", "GoToNo_fnc", {25, ""}),
                 }},
            },
    };
}

// The keys and fields sit inside the clip on its frame 2, so they can be reached only while the
// entry screen is up. Field k lies below key k and takes no taps itself.
const std::string kAssets = R"(
stage frames=30
object examine_mc clip on=1-30 at=120,30,1040,560 frames=3 visible=false layer=50
)" + test::inventoryBar(30) +
                            R"(object s06_lap1 button on=20 at=100,100,200,100 layer=10
object s06_door button on=20 at=500,100,200,100 layer=10
object s06_back1 button on=21-22 at=0,500,100,80 layer=10
object s06_lapmc clip on=21 at=200,50,800,400 frames=3 layer=20
object s06_lmc1 button in=s06_lapmc on=1 at=300,200,200,100 layer=21
object s06_pass1 button in=s06_lapmc on=2 at=250,100,100,80 layer=21
object s06_pass2 button in=s06_lapmc on=2 at=400,100,100,80 layer=21
object s06_pass3 button in=s06_lapmc on=2 at=550,100,100,80 layer=21
object locktxt1_06 text in=s06_lapmc on=2 at=250,200,100,80 layer=21 tappable=false
object locktxt2_06 text in=s06_lapmc on=2 at=400,200,100,80 layer=21 tappable=false
object locktxt3_06 text in=s06_lapmc on=2 at=550,200,100,80 layer=21 tappable=false
object s06_enterp button in=s06_lapmc on=2 at=700,200,100,80 layer=21
object s06_lmc2 button in=s06_lapmc on=3 at=300,200,200,100 layer=21
object s06_endlevel button on=22 at=500,100,200,100 layer=10
)";

// The solver is given the same first and last frames as the table: 20, where the room starts, and
// 22, beyond the door.
const check::RoomReference kRoom{"06", 20, 22};

std::shared_ptr<const Content> build(RoomDevice laptop) {
    static const ContentModule sounds{.name = "sounds",
                                      .sounds = {{"Click", "sndclick"},
                                                 {"Beep", "sndbeep"},
                                                 {"Beepreset", "sndbeepreset"},
                                                 {"Lap1", "sndlap1"}}};
    // Held for the run: the content keeps pointers into the module's steps' conditions.
    static std::vector<std::unique_ptr<ContentModule>> rooms;
    // Each module is allocated separately, so its address stays the same when the vector grows for
    // a later build.
    rooms.push_back(std::make_unique<ContentModule>(makeRoomModule(table(std::move(laptop)))));
    auto modules = test::genericModules();
    modules.push_back(&sounds);
    modules.push_back(rooms.back().get());
    return test::buildFixture(kAssets, modules);
}

TEST(Device, PlaysItsClipsFramesWithItsOwnCode) {
    test::ScriptedRoom room(build(laptop::device()), 20);
    room.play("tap s06_lap1\ntap s06_lmc1\n");
    // One tap turns A into C. The word then reads CAA, which is refused, and the fields go back to
    // A.
    EXPECT_EQ(room.play("tap s06_pass1\nexpect locktxt1_06 text \"C\"\ntap s06_enterp\n"
                        "expect locktxt1_06 text \"A\"\n"),
              (std::vector<std::string>{"sound Click", "sound Click", "sound Beep"}));
    // From A, A, A the word CAL takes one tap on the first key, none on the second and three on
    // the third, through C and G to L.
    EXPECT_EQ(room.play("tap s06_pass1\ntap s06_pass3\ntap s06_pass3\ntap s06_pass3\n"
                        "tap s06_enterp\nexpect var ichar_06 true\nexpect s06_lapmc frame 3\n")
                  .back(),
              "sound Beepreset");
    // Once solved, the start screen leads straight to the result.
    room.play("tap s06_lmc2\nexpect s06_lapmc frame 1\ntap s06_lmc1\nexpect s06_lapmc frame 3\n");
}

TEST(Device, ItsStatedSolutionIsEnteredByTheChecker) {
    const check::LevelSolution level = check::solveLevel(build(laptop::device()), kRoom);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(level.problems.empty()) << level.problems.front();
    EXPECT_EQ(level.softLocks, 0u);
    EXPECT_NE(std::find(level.playthrough.begin(), level.playthrough.end(),
                        "solve s06_enterp with \"CAL\""),
              level.playthrough.end());
}

// A stated solution that is not the device's, an action without facts and a device
// with no stated solution are each found.
TEST(Device, WhatItLeavesWrongOrUnstatedIsFound) {
    RoomDevice wrong = laptop::device();
    // X is in the letter cycle, so the solver can enter CAX, and the laptop refuses it. The
    // expected message still quotes CAL because only the piece was changed, not the solution
    // string.
    wrong.solution->pieces[2].entry = "X";
    const check::LevelSolution level = check::solveLevel(build(std::move(wrong)), kRoom);
    EXPECT_NE(std::find(level.problems.begin(), level.problems.end(),
                        "frame 21, solve s06_enterp with \"CAL\": entering the solution \"CAL\" "
                        "did not set ichar_06"),
              level.problems.end())
        << (level.problems.empty() ? "no problem" : level.problems.front());

    RoomDevice unstated = laptop::device();
    // The first action is f06_pass. Clearing its facts and dropping the solution below should give
    // two separate findings.
    unstated.actions[0].facts = {};
    unstated.solution.reset();
    check::Findings findings;
    check::runStaticChecks(build(std::move(unstated)), findings);
    auto found = [&](const std::string& text) {
        // Comparing the beginning is enough, so a finding may go on with further detail.
        return std::any_of(findings.items().begin(), findings.items().end(),
                           [&](const check::Finding& f) { return f.text.starts_with(text); });
    };
    EXPECT_TRUE(found("action f06_pass of room 06 states no facts"));
    EXPECT_TRUE(found("the solved flag ichar_06 belongs to no puzzle whose solution is stated"));
}

}  // namespace
}  // namespace keyhole
