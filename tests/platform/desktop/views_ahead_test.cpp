#include "platform/desktop/views_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_test.h"

namespace keyhole {
namespace {

class ViewsAheadTest : public test::GameTest {
protected:
    bool ahead(int timeline, int frame) {
        const auto views = desktop::viewsOneTapAway(*stage_);
        return std::find(views.begin(), views.end(), desktop::TimelineFrame{timeline, frame}) !=
               views.end();
    }
    int overlay() { return stage_->placement(stage_->find("examine_mc")).ownTimeline; }
};

TEST_F(ViewsAheadTest, TheViewsTheHotspotsLeadToAreAhead) {
    toMenu(test::shippedContent());
    stage_->goToFrame(340);
    // The bench, the tree and the bike in each of their states, and the door.
    for (const int frame : {341, 344, 345, 346, 347, 348, 349})
        EXPECT_TRUE(ahead(0, frame)) << frame;
    EXPECT_FALSE(ahead(0, 340));  // shown now
    EXPECT_FALSE(ahead(0, 343));  // two taps away
    // A back button's handler leads back; using an item goes one frame on.
    stage_->goToFrame(349);
    EXPECT_TRUE(ahead(0, 340));
    EXPECT_TRUE(ahead(0, 350));
}

TEST_F(ViewsAheadTest, TheCloseUpsOfHeldItemsAndTheNextCloseUpAreAhead) {
    toMenu(test::shippedContent());
    stage_->goToFrame(340);
    tap("s11_tree");
    EXPECT_FALSE(ahead(overlay(), 62));
    tap("s11_getcutter2");
    EXPECT_TRUE(ahead(overlay(), 62));  // the jaws' close-up, from their icon
    tap("s11_cutter2");
    EXPECT_FALSE(ahead(overlay(), 62));  // open now
    EXPECT_TRUE(ahead(overlay(), 63));   // joined, it goes one on
}

}  // namespace
}  // namespace keyhole
