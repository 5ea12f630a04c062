/*
 * Checks that clues placed in the assets agree with the solutions of the puzzles they name. The
 * puzzles are fixed, and each case adds its clue objects to the asset text, builds a fresh
 * content, runs checkClues and compares the texts of the findings in order. An empty list means
 * the clue is right.
 */
#include "tools/check/clue_checks.h"

#include <gtest/gtest.h>

#include "puzzles/modules.h"
#include "support/fixture.h"

namespace keyhole::check {
namespace {

// A dial of three wheels, two pointers and two lamps on frame 2, each with its check; the clues
// are added by each case.
const std::string kAssets = R"(
stage frames=4
object s11_lock1 button on=2 at=0,0,10,10
object s11_lock2 button on=2 at=20,0,10,10
object s11_lock3 button on=2 at=40,0,10,10
object s11_enter1 button on=2 at=60,0,10,10
object s11_ang1 button on=2 at=0,20,10,10
object s11_ang2 button on=2 at=20,20,10,10
object s11_enter2 button on=2 at=60,20,10,10
object s11_drk1 button on=2 at=0,40,10,10
object s11_drk2 button on=2 at=20,40,10,10
object s11_enter3 button on=2 at=60,40,10,10
)";

// The three checks take 6 1 3, then 90 and -45 degrees, then 2 1 in steps of a quarter. The room
// is static since the content points into it, and can be shared because the cases differ only in
// their assets.
std::vector<std::string> clueFindings(const std::string& clues) {
    static const ContentModule room{
        .name = "room 11",
        .frames = {{2,
                    {tap("s11_enter1", "checkCode_fnc1", {3, "613", "", ""}),
                     tap("s11_enter2", "checkAng_fnc1", {list({"90", "-45"}), "", "", 3}),
                     tap("s11_enter3", "checkDrk_fnc2", {3, "21", "", ""})}}},
    };
    auto modules = test::genericModules();
    for (const ContentModule* puzzle : puzzleModules()) modules.push_back(puzzle);
    modules.push_back(&room);
    const auto content = test::buildFixture(kAssets + clues, modules);
    Findings findings;
    checkClues(ContentIndex(*content), findings);
    std::vector<std::string> lines;
    for (const Finding& finding : findings.items()) lines.push_back(finding.text);
    return lines;
}

TEST(ClueChecks, AClueShowsTheSolutionOfThePuzzleItSolves) {
    // Pointers are read in the order they are declared, not by the number in their names: arrow2
    // before arrow1 reads -45 90. Lamps are read in quarters, so opacities 0.5 and 0.25 read 2 1,
    // and 0.75 reads 3. A clue made of several objects gives one finding, at its first. The last
    // case names a dial wheel, not the object that carries the check.
    const struct {
        const char* name;
        std::string clues;
        std::vector<std::string> findings;
    } cases[] = {
        {"the digits spaced out",
         "object note button on=3 at=0,0,1,1 clue=\"6 1 3\" solves=s11_enter1\n",
         {}},
        {"a wrong digit",
         "object note button on=3 at=0,0,1,1 clue=\"614\" solves=s11_enter1\n",
         {"fixture.assets:13: the clue note shows 6 1 4 where the puzzle at s11_enter1 takes "
          "6 1 3"}},
        {"pointers drawn in order",
         "object arrow1 button on=3 at=0,0,1,1 rotation=90 solves=s11_enter2\n"
         "object arrow2 button on=3 at=0,0,1,1 rotation=-45 solves=s11_enter2\n",
         {}},
        {"pointers drawn the other way round",
         "object arrow2 button on=3 at=0,0,1,1 rotation=-45 solves=s11_enter2\n"
         "object arrow1 button on=3 at=0,0,1,1 rotation=90 solves=s11_enter2\n",
         {"fixture.assets:13: the clue arrow2 shows -45 90 where the puzzle at s11_enter2 takes "
          "90 -45"}},
        {"lamps lit as the lock's must be",
         "object lamp1 button on=3 at=0,0,1,1 opacity=0.5 solves=s11_enter3\n"
         "object lamp2 button on=3 at=0,0,1,1 opacity=0.25 solves=s11_enter3\n",
         {}},
        {"a lamp lit a quarter too bright",
         "object lamp1 button on=3 at=0,0,1,1 opacity=0.75 solves=s11_enter3\n"
         "object lamp2 button on=3 at=0,0,1,1 opacity=0.25 solves=s11_enter3\n",
         {"fixture.assets:13: the clue lamp1 shows 3 1 where the puzzle at s11_enter3 takes "
          "2 1"}},
        {"a clue of nothing",
         "object note button on=3 at=0,0,1,1 clue=\"613\" solves=s11_lock1\n",
         {"fixture.assets:13: the clue note solves s11_lock1, where no puzzle starts"}},
    };
    for (const auto& c : cases) {
        // The case name is printed on failure, and later cases still run.
        EXPECT_EQ(clueFindings(c.clues), c.findings) << c.name;
    }
}

}  // namespace
}  // namespace keyhole::check
