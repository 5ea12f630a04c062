/*
 * Builds small contents from a text asset table and a room module written in code, runs the static
 * checks on them and searches the findings for pieces of text. The case table goes through
 * problemsOf, which takes one base room, swaps in a case's scripts and returns the problems as
 * lines for mentions to search. The base room lacks things the checks ask for, so a run on it
 * already yields problems, and the tests look for single lines rather than an empty list. Two
 * tests build modules of their own and keep findings of any severity.
 */
#include "tools/check/static_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fixture.h"

namespace keyhole::check {
namespace {

// Room 11 on the game's own frame numbers: its views 340 to 350 and an exit frame.
const char* kAssets = R"(
stage frames=622
object examine_mc clip on=1-622 at=120,30,1040,560 frames=95 visible=false layer=50
object invplace_1 clip on=1-622 at=275,612,110,100 frames=2 layer=60
object s11_bench button on=340 at=100,100,100,100 layer=10
object s11_back1 button on=341-349 at=0,500,100,80 layer=10
object s11_paper1 button on=341 at=100,100,100,100 layer=10
object s11_getpaper button on=341 at=300,100,100,100 layer=10
object s11_endlevel button on=350 at=100,100,100,100 layer=10
)";

// An empty frames list checks the base room as it stands, so such a case relies on what that room
// lacks or has.
struct Case {
    const char* name;
    std::vector<FrameScript> frames;  // replace the room's own scripts of these frames
    const char* finding;              // a line the checks must report, or
    bool reported = true;             // one they must not
};

std::vector<std::string> problemsOf(const std::vector<FrameScript>& changes) {
    ContentModule room{
        .name = "room 11",
        .variables = {{"cutter1_pos_11", VarType::Bool, VarGroup::RoomFlag}},
        .sounds = {{"Move1", "sndmove1"}},
    };
    // Frame f lands at index f - 340, which the fills below rely on, so the frames must be pushed
    // in order and without gaps. Frame 350 keeps an empty script: it counts as scripted but leaves
    // s11_endlevel unbound, and the exit case looks for just that.
    for (int f = 340; f <= 350; ++f) room.frames.push_back({f, {}});
    room.frames[0].steps = {tap("s11_bench", "GoToNo_fnc", {341, ""})};
    for (int f = 341; f <= 349; ++f)
        room.frames[f - 340].steps = {tap("s11_back1", "GoToNo_fnc", {340, ""})};
    // A change replaces the steps of its frame and does not add to them: the case that binds
    // s11_paper1 on frame 341 has to list s11_back1 again to keep it bound. A frame the base room
    // does not have, such as 351, is appended as a new script.
    for (const FrameScript& change : changes) {
        auto own = std::find_if(room.frames.begin(), room.frames.end(),
                                [&](const FrameScript& f) { return f.frame == change.frame; });
        if (own == room.frames.end()) {
            room.frames.push_back(change);
        } else {
            own->steps = change.steps;
        }
    }
    auto modules = test::genericModules();
    // The module list holds a pointer to this local room, so the checks must run before the
    // function returns.
    modules.push_back(&room);
    Findings findings;
    runStaticChecks(test::buildFixture(kAssets, modules), findings);
    std::vector<std::string> lines;
    // Findings below problem severity are dropped. The part goes in front of the text, so a case
    // can also pin who a fault is charged to, as in "shell: frame 351" against "11: close-up frame
    // 62".
    for (const Finding& finding : findings.items()) {
        if (finding.severity == Finding::Severity::Problem)
            lines.push_back(finding.part + ": " + finding.text);
    }
    return lines;
}

// Matches a piece of a line, not the whole, so cases can leave out the row position that comes
// before the text. With no lines the answer is false.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

TEST(StaticChecks, ReportTheFrameObjectAndNameOfEachFault) {
    // The expected texts depend on the fixture's layout. In fixture.assets:7 the 7 is the line of
    // s11_paper1 in kAssets, where the empty line after the opening parenthesis counts as 1; a
    // line added above it shifts the number. Likewise s11_back1 is one object over frames 341 to
    // 349, so rebinding it on 345 alone clashes with the other frames of that span.
    const Case cases[] = {
        {"the shell's missing frames", {}, "shell: frame 9 (\"lvls\") has no scene script"},
        {"a room frame without a script", {}, "11: frame 350 has no scene script", false},
        {"a script on a frame no view uses", {{351, {}}}, "shell: frame 351 has a scene script"},
        {"a move to a frame without a script",
         {{340, {tap("s11_bench", "GoToNo_fnc", {339, ""})}}},
         "frame 340: s11_bench -> GoToNo_fnc(339, \"\"): frame 339 has no scene script"},
        {"a step's fault after the line of its row",
         {{340, {tap("s11_bench", "GoToNo_fnc", {339, ""})}}},
         "11: tests/tools/check/static_checks_test.cpp:"},
        {"an unregistered sound",
         {{340, {tap("s11_bench", "GoToNo_fnc", {341, "Creak"})}}},
         "sound sndCreak is not registered"},
        {"an unknown label",
         {{340, {tap("s11_bench", "GoToLa_fnc", {"nowhere", ""})}}},
         "no frame carries the label \"nowhere\""},
        {"a step on an object that is not there",
         {{340, {tap("s11_paper1", "GoToNo_fnc", {341, ""})}}},
         "frame 340: s11_paper1 -> GoToNo_fnc(341, \"\"): s11_paper1 does not stand there"},
        {"a close button that backs out of the room",
         {{340, {tap("s11_bench", "closeBtn_fnc1")}}},
         "frame 340: s11_bench -> closeBtn_fnc1: moves to frame 339, which has no scene script"},
        {"a taken item's flag that is not declared",
         {{341, {tap("s11_getpaper", "getItem_fnc4")}}},
         "frame 341: s11_getpaper -> getItem_fnc4: variable paper_pos_11 does not exist"},
        {"a taken item's picture that does not stand in the view",
         {{341, {tap("s11_getpaper", "getItem_fnc4")}}},
         "object s11_mskpaper does not stand on frame 341"},
        {"one object bound differently on frames of one span",
         {{345, {tap("s11_back1", "GoToNo_fnc", {341, ""})}}},
         "s11_back1 stands here as one object with other frames that bind"},
        {"the exit not bound", {}, "exit frame 350 does not bind s11_endlevel to endLevel_fnc"},
        {"counts against the room's table",
         {},
         "room 11 has 1 taken flags (_pos_); its table gives 3"},
        {"the room's close-up frames", {}, "11: close-up frame 62 has no script"},
        {"the overlay's size", {}, "the close-up overlay has", false},
        {"a hotspot placed to be tapped and bound to nothing",
         {},
         "frame 341: s11_paper1 (fixture.assets:7) can be tapped there, but nothing is bound"},
        {"a hotspot bound on its frame",
         {{341,
           {tap("s11_back1", "GoToNo_fnc", {340, ""}),
            tap("s11_paper1", "GoToNo_fnc", {341, ""})}}},
         "s11_paper1 (fixture.assets:7) can be tapped there",
         false},
    };
    // The room is built afresh for each case, so no change carries over. Comparing with reported
    // covers both directions: a fault that must show up and a line that must stay away.
    for (const Case& c : cases) {
        EXPECT_EQ(mentions(problemsOf(c.frames), c.finding), c.reported) << c.name;
    }
}

// A clip that stands in a close-up (a tablet's screens) names itself and the close-up's
// other pictures from its own scripts, as the game looks them up: through the close-up,
// not on the stage's frames. A name that stands nowhere on that way is still found.
TEST(StaticChecks, ReadAClipInsideACloseUpAsTheGameLooksItsNamesUp) {
    // s11_tabmc and s11_frame stand side by side on frame 62 of the close-up, and s11_on lies one
    // level deeper, on frame 1 of s11_tabmc. Its handler therefore names the clip it sits in and a
    // neighbour of that clip.
    const std::string assets = std::string(kAssets) +
                               "object s11_tabmc clip in=examine_mc on=62 at=300,100,400,300 "
                               "frames=2 layer=52 tappable=false\n"
                               "object s11_frame button in=examine_mc on=62 at=300,100,400,300 "
                               "layer=51 tappable=false\n"
                               "object s11_on button in=s11_tabmc on=1 at=400,200,100,60 layer=5\n";
    // Runs the checks with f11_on showing the object named by shown; its first step addresses
    // s11_tabmc in either run. The room has no stage frames here, so other findings are to be
    // expected and the callers search for one text.
    auto problemsWith = [&](const char* shown) {
        ContentModule room{
            .name = "room 11",
            .variables = {{"cutter1_pos_11", VarType::Bool, VarGroup::RoomFlag}},
            .handlers = {{"f11_on",
                          {runOn("s11_tabmc", "clipGoTo", {2}),
                           runOn(shown, "setVisible", {when("true")})}}},
            .clipFrames = {{"s11_tabmc", 1, {tap("s11_on", "f11_on")}}, {"s11_tabmc", 2, {}}},
        };
        auto modules = test::genericModules();
        modules.push_back(&room);
        Findings findings;
        runStaticChecks(test::buildFixture(assets, modules), findings);
        std::vector<std::string> lines;
        for (const Finding& finding : findings.items()) lines.push_back(finding.text);
        return lines;
    };
    // The searched text carries no object name, so this covers both steps of the handler: the clip
    // itself and its neighbour must be found.
    EXPECT_FALSE(mentions(problemsWith("s11_frame"), "does not stand there"));
    // s11_bench stands on stage frame 340 and not in the close-up, so the way up from s11_on does
    // not meet it.
    const auto lines = problemsWith("s11_bench");
    EXPECT_TRUE(mentions(lines, "s11_bench -> setVisible(true): s11_bench does not stand there"))
        << (lines.empty() ? "no finding" : lines.front());
    EXPECT_FALSE(mentions(lines, "s11_tabmc does not stand there"));
}

// Gives the action f11_hum below something to call; its body plays no part in what the test
// expects.
void nothing(const Call&) {}

// An action without facts, and a solved flag that no stated puzzle sets, are found.
TEST(StaticChecks, ReportWhatTheContentLeavesUnstated) {
    // The flag is declared, but the module lists no puzzle to go with it, and the action's last
    // braces are left empty. These are the two gaps the expectations name.
    ContentModule room{
        .name = "room 11",
        .variables = {{"icode_11", VarType::Bool, VarGroup::RoomFlag}},
        .actions = {{"f11_hum", nothing, "", {}}},
    };
    auto modules = test::genericModules();
    modules.push_back(&room);
    Findings findings;
    runStaticChecks(test::buildFixture(kAssets, modules), findings);
    // Findings of every severity are kept here, unlike in problemsOf, so the test does not depend
    // on how severe these two are.
    std::vector<std::string> lines;
    for (const Finding& finding : findings.items())
        lines.push_back(finding.part + ": " + finding.text);
    EXPECT_TRUE(mentions(lines, "11: action f11_hum of room 11 states no facts"));
    EXPECT_TRUE(mentions(lines,
                         "11: the solved flag icode_11 belongs to no puzzle whose solution "
                         "is stated"));
}

TEST(StaticChecks, CountOnlyWhatTheShippedRoomsHave) {
    // With one room shipped the game's totals are not compared, only noted.
    const auto lines = problemsOf({});
    // problemsOf leaves out mere notes, so a noted total does not trip this.
    EXPECT_FALSE(mentions(lines, "scripted frames"));
    // Frame 20 lies outside the one room passed in, 340 to 350, so its missing script is no
    // problem. Frame 9 differs: it is charged to the shell and reported even for this room.
    EXPECT_FALSE(mentions(lines, "frame 20 has no scene script"));
}

}  // namespace
}  // namespace keyhole::check
