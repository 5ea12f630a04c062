/*
 * Runs the whole check on three rooms of the shipped game with three threads, then solves each
 * room again on one thread and compares the two. A difference would mean that the searches disturb
 * one another or that results depend on timing.
 */
#include "tools/check/check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/game_content.h"
#include "tools/check/static_checks.h"

namespace keyhole::check {
namespace {

// The vector is local, but the reference returned is to the room its pointer leads to.
const RoomReference& shipped(const Content& content, std::string_view number) {
    const auto rooms = shippedRooms(content);
    auto found = std::find_if(rooms.begin(), rooms.end(),
                              [&](const RoomReference* room) { return room->number == number; });
    EXPECT_NE(found, rooms.end()) << "room " << number << " is not shipped";
    return **found;
}

// Levels searched side by side, one on each thread, come back in play order, each with
// the figures and comparison it has when searched alone.
TEST(RunCheck, LevelsSearchedSideBySideAreAsEachSearchedAlone) {
    const auto content = loadGame(KEYHOLE_TEST_ASSETS).content;
    ASSERT_TRUE(content);
    CheckOptions options;
    // Play order is 11, 01, 15, which is neither the order given here nor the order of the
    // numbers, so a report in either of those fails.
    options.rooms = {"15", "11", "01"};
    options.compare = true;
    options.solver.threads = 3;
    const CheckReport report = runCheck(content, options);
    ASSERT_EQ(report.levels.size(), 3u);
    ASSERT_EQ(report.comparisons.size(), 3u);
    const char* inPlayOrder[] = {"11", "01", "15"};
    for (std::size_t i = 0; i < 3; ++i) {
        const LevelSolution& level = report.levels[i];
        ASSERT_EQ(level.room, inPlayOrder[i]);
        SCOPED_TRACE("room " + level.room);
        const RoomReference& room = shipped(*content, level.room);
        const LevelSolution alone = solveLevel(content, room, {.threads = 1, .progress = true});
        EXPECT_EQ(level.states, alone.states);
        EXPECT_EQ(level.playthrough, alone.playthrough);
        EXPECT_EQ(level.notes, alone.notes);
        EXPECT_EQ(level.reached, alone.reached);
        EXPECT_EQ(level.fairStates, alone.fairStates);
        // The comparison in the report has to match an exhaustive search, so that is repeated
        // alone too.
        const LevelSolution exhaustive =
            solveLevel(content, room, {.threads = 1, .exhaustive = true, .progress = true});
        EXPECT_EQ(report.comparisons[i].states, exhaustive.states);
        EXPECT_TRUE(report.comparisons[i].problems.empty());
    }
    EXPECT_TRUE(report.ok());
}

}  // namespace
}  // namespace keyhole::check
