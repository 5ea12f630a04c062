/*
 * Builds small game contents out of text asset records and one fixed room module, runs the name
 * check and the layout pass over them, and compares the findings as plain lines. Table cases go
 * through one helper that checks the content as it is placed, without playing. The second test
 * drives a stage and hands its screens to the layout pass, which gathers them until its report is
 * asked for. The last test skips the pass and measures a laid-out screen directly.
 */
#include "tools/check/presentation_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/screen_layout.h"
#include "runtime/stage.h"
#include "support/fixture.h"
#include "support/scratch_folder.h"

namespace keyhole::check {
namespace {

// Room 11 on the game's own frames, with two icons and a close-up that steps on to a
// second; each case adds the assets it is about.
const char* kAssets = R"(
stage frames=622
frame 340 caption="The yard"
object examine_mc clip on=1-622 at=120,30,1040,560 frames=95 visible=false layer=50
clip-label examine_mc 62 cutter2_11
object invplace_1 clip on=1-622 at=275,612,110,100 frames=2 layer=60
object invplace_2 clip on=1-622 at=400,612,110,100 frames=2 layer=60
object s11_endlevel button on=350 at=100,100,100,100 layer=10 caption="Out"
)";

// Names for the two icons. The close-up on overlay frame 62 takes its title from s11_cutter2, so
// leaving that record out costs both the icon its name and the close-up its title.
const char* kItemNames = R"(
item s11_cutter1 caption="Cutter handles"
item s11_cutter2 caption="Cutter jaws"
)";
// Overlay frame 63 has no clip label tying it to an item, so it needs a caption of its own. With
// this added to the two item names, the base assets give no findings, which is what the "clean"
// case proves.
const std::string kNamed =
    kItemNames + std::string("frame 63 in=examine_mc caption=\"Bolt cutter\"\n");

struct Case {
    const char* name;
    std::string assets;
    // Matched as part of a reported line, so a case can stop before measured sizes, as in "the
    // caption is drawn at", and need not change with them.
    const char* finding;    // a line that must be reported, or "" for none at all
    // False where the case is about a missing name: adding the full set would supply that name and
    // the finding would not appear.
    bool withNames = true;  // both items and the second close-up named as well
};

// A folder of pictures for the cases, made once: a picture twice as wide as high.
const std::filesystem::path& pictures() {
    // Made on the first call and kept for the whole run, so that all cases share one folder.
    static const std::filesystem::path folder = [] {
        auto made = test::scratchFolder("keyhole-presentation-pictures");
        std::filesystem::create_directories(made);
        // The stream is a temporary, closed at the end of this statement, so the picture is fully
        // written before any check can read it.
        std::ofstream(made / "wide.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"></svg>)";
        return made;
    }();
    return folder;
}

const ContentModule& roomModule() {
    // Static because the builder is handed a pointer to the module; each content built here points
    // to this same one. Frames 340 and 341 carry no steps: the cases place their objects on 341
    // and test how they look, not what they do.
    static const ContentModule room{
        .name = "room 11",
        .icons = {{"s11_cutter1", 1}, {"s11_cutter2", 2, IconAction::SelectAndExamine}},
        .frames = {{340, {}}, {341, {}}, {350, {tap("s11_endlevel", "GoToNo_fnc", {340, ""})}}},
        .clipFrames = {{"examine_mc", 62, {}}, {"examine_mc", 63, {}}},
    };
    return room;
}

// Only the asset text varies between contents. The base text ends in a newline, so a case's first
// record starts on a line of its own.
std::shared_ptr<const Content> contentOf(const std::string& assets) {
    auto modules = test::genericModules();
    modules.push_back(&roomModule());
    return test::buildFixture(kAssets + assets, modules);
}

// Joins part and text with a colon, which is why expected lines start with "11: " for the room's
// names and "layout: " for what the layout pass finds.
std::vector<std::string> linesOf(const Findings& findings) {
    std::vector<std::string> lines;
    for (const Finding& f : findings.items()) lines.push_back(f.part + ": " + f.text);
    return lines;
}

std::vector<std::string> problemsOf(const std::string& assets) {
    const auto content = contentOf(assets);
    // Returned as a finding, so that assets that fail to build fail their case, the clean ones
    // included, instead of passing for lack of findings.
    if (!content) return {"does not build"};
    Findings findings;
    checkItemNames(*content, findings);
    LayoutPass layout(content);
    layout.checkFixed(pictures());
    // Findings reach the list only with this call, after the name check's own.
    layout.report(findings);
    return linesOf(findings);
}

TEST(PresentationChecks, FindWhatAPlayerCannotReadOrName) {
    // The sizes are chosen to break one rule each. The letter strip needs 59 px above a wheel at y
    // 200, so it starts at 141, and the arrow from 150 to 190 lies under it. The wide picture is
    // 20 x 10, so a box 100 wide should be 50 high. The top button starts at 10 and is 56 high, so
    // it ends at 66, below the panel's start at 30.
    const std::vector<Case> cases = {
        {"clean", "", ""},
        {"an icon without a name", "item s11_cutter2 caption=\"Cutter jaws\"\n",
         "11: icon s11_cutter1 has no name for the player", false},
        {"a close-up whose item has no name", "item s11_cutter1 caption=\"Cutter handles\"\n",
         "11: close-up \"cutter2_11\" (overlay frame 62) has no title", false},
        {"a close-up a step on without a caption", kItemNames,
         "11: close-up overlay frame 63, a step on from s11_cutter2's, has no title", false},
        {"an item record of no icon", "item s11_cutter9 caption=\"Nine\"\n",
         "item s11_cutter9: names no item icon"},
        {"a caption too long for the top", "frame 341 caption=\"" + std::string(120, 'W') + "\"\n",
         "layout: frame 341: the caption is drawn at"},
        {"a hint too long to read",
         "object s11_far button on=341 at=100,100,100,100 layer=10 caption=\"" +
             std::string(60, 'W') + "\"\n",
         "layout: frame 341: the hint label of s11_far"},
        {"a colour tile's number, named like a hotspot",
         "object s11_tile button on=341 at=100,100,100,100 layer=10 art=tile caption=\"" +
             std::string(60, '1') + "\"\n",
         "layout: frame 341: the hint label of s11_tile"},
        {"three names with no room apart",
         "object s11_a button on=341 at=100,560,100,20 layer=10 caption=\"One thing\"\n"
         "object s11_b button on=341 at=110,560,100,20 layer=10 caption=\"Two thing\"\n"
         "object s11_c button on=341 at=120,560,100,20 layer=10 caption=\"Six thing\"\n",
         "layout: frame 341: the hint label of s11_c finds no free place: it overlaps the hint "
         "label of s11_a"},
        {"a clue under a picture",
         "object s11_note button on=341 at=300,300,200,100 layer=5 tappable=false art=note "
         "clue=\"613\"\n"
         "object s11_box button on=341 at=350,320,200,100 layer=6 tappable=false art=picture\n",
         "layout: frame 341: the clue on s11_note is covered by s11_box"},
        {"a clue with too many words for its card",
         "object s11_card button on=341 at=300,300,200,60 layer=5 tappable=false art=note "
         "clue=\"" +
             std::string(40, 'x') + " " + std::string(40, 'y') + "\"\n",
         "layout: frame 341: the clue on s11_card is drawn at"},
        {"back buttons of two sizes",
         "object s11_back1 button on=341 at=10,510,100,80 layer=30 art=back\n"
         "object s11_back2 button on=350 at=10,500,100,90 layer=30 art=back\n",
         "layout: the back buttons have 2 looks"},
        {"a letter strip over the arrow above its wheel",
         "object chartxt1_11 text on=341 at=500,200,110,140 layer=5 tappable=false art=letters "
         "text=\"A\"\n"
         "object s11_up button on=341 at=500,150,110,40 layer=20 art=hotspot shape=arrow "
         "caption=\"Turn\"\n",
         "layout: frame 341: the letter strip above chartxt1_11 lies over s11_up: the wheel "
         "needs 59 px free above it"},
        {"letter wheels too close for their strips",
         "object chartxt1_11 text on=341 at=500,200,110,140 layer=5 tappable=false art=letters\n"
         "object chartxt2_11 text on=341 at=560,200,110,140 layer=5 tappable=false art=letters\n",
         "layout: frame 341: the letter strip above chartxt1_11 lies over the letter strip of "
         "chartxt2_11"},
        {"a picture in a box of another shape",
         "object s11_wide button on=341 at=100,100,100,100 layer=5 tappable=false "
         "picture=wide.svg\n",
         "s11_wide is 100 x 100 but its picture wide.svg is 20 x 10: give the object its "
         "picture's proportions (100 x 50)"},
        {"a picture in its own proportions",
         "object s11_wide button on=341 at=100,100,200,100 layer=5 tappable=false "
         "picture=wide.svg\n",
         ""},
        {"a background of another shape", "frame 341 background=wide.svg\n",
         "layout: frame 341: the background wide.svg is 20 x 10, not the view's 1280 x 600"},
        {"a close-up's panel under a button along the top",
         "object s11_top button on=1-622 at=140,10,150,56 layer=70 art=button "
         "caption=\"Walkthrough\"\n",
         "layout: close-up 62 of room 11: the close-up's panel lies under s11_top, a button along "
         "the top: it starts at 30, the button ends at 66"},
        {"a button word shrunk away",
         "object s11_go button on=341 at=600,300,60,30 layer=10 art=button caption=\"Go on to "
         "the next room\"\n",
         "layout: frame 341: the words of s11_go"},
    };
    for (const Case& c : cases) {
        const auto lines = problemsOf(c.assets + (c.withNames ? kNamed : ""));
        // A case without a finding demands an empty list; the others ask only that their line is
        // among those reported, so further findings do not fail them.
        if (std::string(c.finding).empty()) {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines.front());
            continue;
        }
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(c.finding) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.name << ": nothing says \"" << c.finding << "\"; "
                           << (lines.empty() ? "no findings" : lines.front());
    }
}

// A screen is checked as play shows it: with what the bag holds, and with what a view
// shows or hides once a thing has been done, described by what differs from the frame
// as placed.
TEST(PresentationChecks, LayOutTheScreensThatPlayReaches) {
    const auto content = contentOf(std::string(kNamed) +
                                   "item s11_cutter1 picture=handles.svg\n"
                                   "object s11_handles button on=341 at=300,300,200,100 layer=5 "
                                   "tappable=false picture=handles.svg\n"
                                   "object s11_far button on=341 at=600,100,100,100 layer=10 "
                                   "visible=false caption=\"" +
                                   std::string(60, 'W') + "\"\n");
    ASSERT_TRUE(content);
    LayoutPass layout(content);
    // Run before any play. The long caption of s11_far is not reported here, since the object is
    // placed hidden.
    layout.checkFixed({});
    Stage stage(content, {}, 1);
    stage.launch();
    stage.goToFrame(341);
    layout.reached(stage);  // as placed: nothing wrong
    // Holding the item is just its icon being visible. The test selects nothing, yet the first
    // expected line says "s11_cutter1 selected": the pass tries the held item as selected by
    // itself.
    stage.object(stage.find("s11_cutter1")).visible = true;
    stage.object(stage.find("s11_far")).visible = true;
    layout.reached(stage);
    layout.reached(stage);  // the same screen again adds nothing
    Findings findings;
    layout.report(findings);
    // The whole list is compared, in order, so a finding from the untouched screen or a second
    // copy from the repeated one would fail the test.
    EXPECT_EQ(linesOf(findings),
              (std::vector<std::string>{
                  "layout: frame 341 (s11_far shown, s11_cutter1 selected): s11_handles shows "
                  "handles.svg, the picture of s11_cutter1, while that item is in the bag: hide it "
                  "once the item is taken",
                  "layout: frame 341 (s11_far shown): the hint label of s11_far (\"" +
                      std::string(60, 'W') + "\") is drawn at 6 px: shorten it",
              }));
}

// A label keeps clear of the band over the bag where a selected item's name shows, even
// while nothing is selected, so that no label moves when an item is.
TEST(PresentationChecks, LabelsKeepClearOfTheNamesOverTheBag) {
    // The statue ends at y 555 and stands above the first bag slot, which starts at 612, so a
    // label placed just under it would land where the item's name is drawn.
    const auto content = contentOf(std::string(kNamed) +
                                   "object s11_tall button on=341 at=280,100,100,455 layer=10 "
                                   "caption=\"Statue\"\n");
    ASSERT_TRUE(content);
    Stage stage(content, {}, 1);
    stage.launch();
    stage.goToFrame(341);
    const ObjectId icon = stage.find("s11_cutter1");
    // Asked for while the icon is still hidden, so the band is known before the item is held.
    const auto name = layout::selectionName(stage, icon);
    ASSERT_TRUE(name);
    for (bool held : {false, true}) {
        stage.object(icon).visible = held;
        const layout::Screen screen = layout::layOut(stage);
        // The statue is the one captioned hotspot on frame 341, so the first hint is its label.
        ASSERT_EQ(screen.hints.size(), 1u);
        const Rect& band = screen.hints.front().band;
        // Two boxes overlap only if they do so both across and down. The comparisons are strict,
        // so bands that merely share an edge count as clear of each other.
        EXPECT_FALSE(band.x < name->band.x + name->band.w && name->band.x < band.x + band.w &&
                     band.y < name->band.y + name->band.h && name->band.y < band.y + band.h)
            << held;
    }
}

}  // namespace
}  // namespace keyhole::check
