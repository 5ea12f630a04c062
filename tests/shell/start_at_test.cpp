#include "shell/start_at.h"

#include <gtest/gtest.h>

#include "rooms/room_frames.h"
#include "shell/level_order.h"
#include "shell/progress.h"
#include "support/fixture.h"
#include "support/standin_rooms.h"

namespace keyhole {
namespace {

class StartAtTest : public ::testing::Test {
protected:
    StartAtTest() : stage_(test::standInGame(), recorder_.services(), 1) { stage_.launch(); }

    test::Recorder recorder_;
    Stage stage_;
};

TEST_F(StartAtTest, ARoomsFrameIsReachedThroughItsLevelsEntry) {
    const RoomFrames room = kRoomFrames[0];
    stage_.setVar(test::standInFlag(1), true);  // left over, as a level chosen clears it
    ASSERT_EQ(startAt(stage_, room.exit), "");
    EXPECT_EQ(stage_.frame(), room.exit);
    const std::string label(stage_.content().stage().labels[room.entry - 1]);
    const auto position = playPosition(label);
    ASSERT_TRUE(position) << label;
    // The entry's duties: the level in play, its marker and its number on screen.
    EXPECT_EQ(std::get<std::string>(stage_.var("currentLevel")), label);
    EXPECT_TRUE(stage_.flag(progressMarker(*position)));
    EXPECT_EQ(stage_.object(stage_.find("lvl_txt")).text, std::to_string(*position));
    EXPECT_FALSE(stage_.flag(test::standInFlag(1)));
    EXPECT_TRUE(stage_.musicPlaying());  // the start-up ran its course
    const auto events = recorder_.take();
    EXPECT_TRUE(test::contains(events, "frame 5"));
    EXPECT_TRUE(test::contains(events, "frame " + std::to_string(room.entry)));
    EXPECT_TRUE(recorder_.defects.empty()) << recorder_.defects.front();
}

TEST_F(StartAtTest, AShellScreenIsReachedFromTheMenu) {
    ASSERT_EQ(startAt(stage_, stage_.frameOfLabel("lvls")), "");
    EXPECT_EQ(stage_.frame(), stage_.frameOfLabel("lvls"));
    EXPECT_EQ(std::get<std::string>(stage_.var("currentLevel")), "");
}

TEST_F(StartAtTest, FramesThatPlayNeverShowsAreRefused) {
    struct Case {
        int frame;
        const char* says;
    };
    for (const Case c : {Case{0, "no frame 0"}, Case{623, "no frame 623"},
                         Case{54, "no scene script"}, Case{30, "no scene script"}}) {
        const std::string problem = startAt(stage_, c.frame);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.frame << ": " << problem;
        EXPECT_EQ(stage_.frame(), 1);
    }
}

}  // namespace
}  // namespace keyhole
