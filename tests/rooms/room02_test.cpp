#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace keyhole {
namespace {

// The solution a check on a panel frame is bound with, as text: the argument at `index`
// of the first step on that frame running `action`.
std::vector<std::string> solutionOn(const Content& content, int frame, const std::string& action,
                                    std::size_t index) {
    for (const Step& step : content.stage().scripts[frame - 1]) {
        if (step.action != action || step.args.size() <= index) continue;
        const Arg& arg = step.args[index];
        if (arg.kind == Arg::Kind::List) return arg.items;
        std::vector<std::string> entries;
        for (char c : arg.text) entries.emplace_back(1, c);
        return entries;
    }
    ADD_FAILURE() << "frame " << frame << " binds no " << action;
    return {};
}

const Placement& placed(const Content& content, const std::string& name) {
    const auto& ids = content.placementsNamed(name);
    EXPECT_FALSE(ids.empty()) << name << " is not placed";
    return content.placements[ids.front()];
}

// What a drawn clue tells the player, one entry per piece of its lock.
std::vector<std::string> writtenClue(const Content& content, const std::string& name) {
    const auto& art = placed(content, name).art;
    const auto clue = art.find("clue");
    if (clue == art.end()) return {};
    std::vector<std::string> entries;
    for (char c : clue->second) {
        if (c != ' ') entries.emplace_back(1, c);
    }
    return entries;
}

std::vector<std::string> drawnArrows(const Content& content) {
    std::vector<std::string> angles;
    for (const char* arrow : {"s02_arrow1", "s02_arrow2", "s02_arrow3"}) {
        angles.push_back(std::to_string(static_cast<int>(placed(content, arrow).rotation)));
    }
    return angles;
}

// A player who reads the clues in the close-ups must be able to open every lock.
TEST(Room02, CluesShowTheSolutionsTheLocksCheck) {
    const auto content = test::shippedContent();
    ASSERT_TRUE(content);
    EXPECT_EQ(writtenClue(*content, "s02_rubbednote"),
              solutionOn(*content, 70, "checkCode_fnc1", 1));
    EXPECT_EQ(writtenClue(*content, "s02_tableton"), solutionOn(*content, 78, "checkChar_fnc1", 0));
    EXPECT_EQ(drawnArrows(*content), solutionOn(*content, 82, "checkAng_fnc1", 0));
}

}  // namespace
}  // namespace keyhole
