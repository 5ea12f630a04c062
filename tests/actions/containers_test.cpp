/*
 * Plays taps in test room 05 and checks how its drawer, closet, safe and exit door open and close.
 * In each row the second field sets the scene and the third holds the tap under test with its
 * expectations. The closing list names the sounds and frame moves of that third field alone, so
 * effects of the setup do not appear in it.
 */
#include <gtest/gtest.h>

#include "support/action_room.h"

namespace keyhole::test {
namespace {

const std::string kOpenDrawer = "tap s05_drawer\ntap s05_1drwr\n";
const std::string kKeySelected = hold::key1 + "tap s05_key1\n";
// Ends on frame 7 with the closet open and the key spent, so rows that tap s05_2closet again close
// it first.
const std::string kClosetUnlocked = kKeySelected + "tap s05_closet\ntap s05_2closet\n";
const std::string kSafeSolved = "tap s05_safe\ntap s05_3safe\ntap s05_enter\n";

TEST(Containers, OpenAndCloseWithTheSoundsOfTheirKind) {
    // The drawer is shut on frame 3, open with the ring on 4 and open but empty on 5. Opening
    // therefore goes one frame on or two, depending on whether the ring was taken.
    playCases({
        {"a free drawer shows the item inside",
         "tap s05_drawer\n",
         "tap s05_1drwr\n",
         {"sound Opendrwr", "frame 4"}},
        {"once the item is taken it opens empty",
         kOpenDrawer + "tap s05_getring\ntap s05_xdrwr\n",
         "tap s05_1drwr\n",
         {"sound Opendrwr", "frame 5"}},
        {"a closer of the same kind",
         kOpenDrawer,
         "tap s05_xdrwr\n",
         {"sound Closedrwr", "frame 3"}},
        {"closers differ from openers only in the letter",
         kClosetUnlocked,
         "tap s05_xcloset\n",
         {"sound Closecloset", "frame 6"}},
    });
}

TEST(Containers, TheSmallKeyUnlocksOnlyWhileSelected) {
    // key1_foc_05 means the key is selected, key1_test_05 that it has been used. The unlocking tap
    // clears the first, sets the second, hides the icon and resets slot 1. From then on the closet
    // opens without the key.
    playCases({
        {"held but not selected",
         hold::key1 + "tap s05_closet\n",
         "tap s05_2closet\n"
         "expect frame 6\nexpect var key1_test_05 false\nexpect s05_key1 visible true\n",
         {"sound Closed"}},
        {"another item selected stays selected",
         hold::key1 + hold::ring + "tap s05_ring\ntap s05_closet\n",
         "tap s05_2closet\n"
         "expect var ring_foc_05 true\nexpect invplace_3 frame 2\nexpect var key1_test_05 false\n",
         {"sound Closed"}},
        {"the unlocking tap spends the key",
         kKeySelected + "tap s05_closet\n",
         "tap s05_2closet\n"
         "expect var key1_test_05 true\nexpect var key1_foc_05 false\n"
         "expect s05_key1 visible false\nexpect invplace_1 frame 1\n",
         {"sound Opencloset", "frame 7"}},
        {"later taps open without any item, following the flag",
         kClosetUnlocked + "tap s05_getbox\ntap s05_xcloset\n",
         "tap s05_2closet\n",
         {"sound Opencloset", "frame 8"}},
        {"later taps open while the item is still inside",
         kClosetUnlocked + "tap s05_xcloset\n",
         "tap s05_2closet\n",
         {"sound Opencloset", "frame 7"}},
    });
}

TEST(Containers, TheUnlockingTapShowsTheFullViewWhateverTheFlag) {
    ActionRoom room;
    room.play(kKeySelected + "tap s05_closet\n");
    // Sets the flag by hand, as if the box were gone before the closet was unlocked. The unlocking
    // tap still shows frame 7; the tap after closing follows the flag to frame 8.
    room.stage().setVar("box_pos_05", true);
    EXPECT_EQ(room.play("tap s05_2closet\n"),
              (std::vector<std::string>{"sound Opencloset", "frame 7"}));
    room.play("tap s05_xcloset\n");
    EXPECT_EQ(room.play("tap s05_2closet\n"),
              (std::vector<std::string>{"sound Opencloset", "frame 8"}));
}

TEST(Containers, APuzzleLockedContainerOpensItsPanelUntilSolved) {
    playCases({
        {"unsolved: the panel, silently", "tap s05_safe\n", "tap s05_3safe\n", {"frame 10"}},
        {"solved, item inside",
         kSafeSolved + "tap s05_xsafe\n",
         "tap s05_3safe\n",
         {"sound Opensafe", "frame 11"}},
        {"solved, item taken",
         kSafeSolved + "tap s05_getkey2\ntap s05_xsafe\n",
         "tap s05_3safe\n",
         {"sound Opensafe", "frame 12"}},
    });
}

TEST(Containers, TheExitDoorOpensWithTheSelectedBigKey) {
    // Brings the key to the door unselected. Rows that need it selected add a tap on s05_key2; the
    // lens row selects another item instead.
    const std::string atDoor = hold::key2 + "tap s05_door\n";
    playCases({
        {"nothing held", "tap s05_door\n", "tap s05_opendoor\nexpect frame 13\n", {"sound Closed"}},
        {"held but not selected",
         atDoor,
         "tap s05_opendoor\nexpect var key2_test_05 false\nexpect s05_key2 visible true\n",
         {"sound Closed"}},
        {"another item selected stays selected",
         hold::lens + atDoor + "tap s05_lens\n",
         "tap s05_opendoor\nexpect var lens_foc_05 true\nexpect invplace_4 frame 2\n",
         {"sound Closed"}},
        {"selected: opened and the key spent",
         atDoor + "tap s05_key2\n",
         "tap s05_opendoor\n"
         "expect var key2_test_05 true\nexpect var key2_foc_05 false\n"
         "expect s05_key2 visible false\nexpect invplace_2 frame 1\n",
         {"sound Opendoor", "frame 14"}},
        {"once unlocked it opens at every tap",
         atDoor + "tap s05_key2\ntap s05_opendoor\n"
                  "tap s05_back1\ntap s05_door\n",
         "tap s05_opendoor\n",
         {"sound Opendoor", "frame 14"}},
    });
}

}  // namespace
}  // namespace keyhole::test
