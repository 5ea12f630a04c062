#include "tools/check/presentation_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fixture.h"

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

const char* kItemNames = R"(
item s11_cutter1 caption="Cutter handles"
item s11_cutter2 caption="Cutter jaws"
)";
const std::string kNamed =
    kItemNames + std::string("frame 63 in=examine_mc caption=\"Bolt cutter\"\n");

struct Case {
    const char* name;
    std::string assets;
    const char* finding;    // a line that must be reported, or "" for none at all
    bool withNames = true;  // both items and the second close-up named as well
};

std::vector<std::string> problemsOf(const std::string& assets) {
    static const ContentModule room{
        .name = "room 11",
        .icons = {{"s11_cutter1", 1}, {"s11_cutter2", 2, IconAction::SelectAndExamine}},
        .frames = {{340, {}}, {341, {}}, {350, {tap("s11_endlevel", "GoToNo_fnc", {340, ""})}}},
        .clipFrames = {{"examine_mc", 62, {}}, {"examine_mc", 63, {}}},
    };
    auto modules = test::genericModules();
    modules.push_back(&room);
    const auto content = test::buildFixture(kAssets + assets, modules);
    if (!content) return {"does not build"};
    Findings findings;
    checkItemNames(*content, findings);
    checkLayout(content, findings);
    std::vector<std::string> lines;
    for (const Finding& f : findings.items()) lines.push_back(f.part + ": " + f.text);
    return lines;
}

TEST(PresentationChecks, FindWhatAPlayerCannotReadOrName) {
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
        {"a button word shrunk away",
         "object s11_go button on=341 at=600,300,60,30 layer=10 art=button caption=\"Go on to "
         "the next room\"\n",
         "layout: frame 341: the words of s11_go"},
    };
    for (const Case& c : cases) {
        const auto lines = problemsOf(c.assets + (c.withNames ? kNamed : ""));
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

}  // namespace
}  // namespace keyhole::check
