/*
 * Covers taking items, collecting pieces into sets and using items where they belong, all in test
 * room 05. Three kinds of variable carry the state: pos for taken, foc for selected and test for
 * used. The tables state a setup, the tap under test and the effects of that tap, and an empty
 * effect list means that the tap plays no sound and moves no frame. takeInOrder plays whole sets,
 * since their icons depend on how many pieces are held.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/action_room.h"

namespace keyhole::test {
namespace {

const std::string kAtDrawer = "tap s05_drawer\ntap s05_1drwr\n";
const std::string kAtDeskDrawer = "tap s05_desk\ntap s05_deskdrawer\n";

TEST(Items, Taking) {
    // Taking the ring moves on from frame 4 to 5, the view without it. The lens is taken in place,
    // so its picture and take button are hidden instead and must stay hidden when the room is
    // entered again. The note sets no pos variable, which is why the same drawer can hand it out
    // twice.
    playCases({
        {"take, then the view without the item",
         kAtDrawer,
         "tap s05_getring\nexpect var ring_pos_05 true\nexpect s05_ring visible true\n",
         {"sound Getitem", "frame 5"}},
        {"taking keeps the selection",
         hold::lens + "tap s05_lens\n" + kAtDrawer,
         "tap s05_getring\nexpect var lens_foc_05 true\nexpect invplace_4 frame 2\n",
         {"sound Getitem", "frame 5"}},
        {"taken in place: the stage stays",
         "",
         "tap s05_getlens\n"
         "expect frame 2\nexpect var lens_pos_05 true\nexpect s05_lens visible true\n"
         "expect s05_msklens visible false\nexpect s05_getlens visible false\n",
         {"sound Getitem"}},
        {"a view taken in place shows neither picture nor a working take",
         hold::lens + "tap s05_drawer\ntap s05_back1\n",
         "expect s05_msklens visible false\ntap s05_getlens\nexpect s05_lens visible true\n",
         {}},
        {"handed back: no possession flag",
         kAtDeskDrawer,
         "tap s05_getnote\nexpect var note_pos_05 false\nexpect s05_note visible true\n",
         {"sound Getitem", "frame 19"}},
        {"handed back again at the next tap",
         kAtDeskDrawer + "tap s05_getnote\ntap s05_deskdrawer\n",
         "tap s05_getnote\n",
         {"sound Getitem", "frame 19"}},
    });
}

// Takes the pieces in the given order with the ring selected. After each piece exactly
// one of the set's icons (named by their suffixes) shows: `shownAfter[k]`.
void takeInOrder(const std::vector<std::string>& order, const std::string& base,
                 const std::vector<std::string>& icons,
                 const std::vector<std::string>& shownAfter) {
    // Each order gets a fresh room, so no piece or selection carries over from the order before.
    ActionRoom room;
    room.play(hold::ring + "tap s05_ring\n");
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string piece = base + order[k];
        SCOPED_TRACE(piece);
        // Each round starts in the room view: the first tap enters the pieces view on frame 17,
        // the second takes the piece and moves on to 18.
        EXPECT_EQ(room.play("tap s05_pieces\ntap s05_get" + piece + "\n"),
                  (std::vector<std::string>{"frame 17", "sound Getitem", "frame 18"}));
        // The selection survives the first piece only.
        std::string check = "expect var " + piece + "_pos_05 true\nexpect var ring_foc_05 " +
                            (k == 0 ? "true" : "false") + "\n";
        for (const std::string& icon : icons) {
            check.append("expect s05_").append(base).append(icon);
            // The icon follows the count, not the piece. In the order 3, 1, 2 the first piece
            // taken is gem3, yet s05_gem1 shows; after the second it is s05_gem2, and after the
            // third s05_gems.
            check.append(icon == shownAfter[k] ? " visible true\n" : " visible false\n");
        }
        // Going back is part of the round, because the next one begins by tapping s05_pieces in
        // the room view.
        room.play(check + "tap s05_back1\n");
    }
}

TEST(Items, ATwoPieceSetInEitherOrder) {
    for (const std::vector<std::string>& order : {std::vector<std::string>{"1", "2"}, {"2", "1"}}) {
        takeInOrder(order, "bat", {"", "s"}, {"", "s"});
    }
}

TEST(Items, AThreePieceSetInAnyOrder) {
    // Must start sorted: next_permutation returns false after the last ordering, so the loop
    // covers all six only from the lowest one.
    std::vector<std::string> order = {"1", "2", "3"};
    do {
        takeInOrder(order, "gem", {"1", "2", "s"}, {"1", "2", "s"});
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Items, Using) {
    const std::string atSocket = "tap s05_socket\n";
    const std::string ringSelected = hold::ring + "tap s05_ring\n" + atSocket;
    // Three ways of using differ in what remains. The ring sets ring_test_05, so later taps lead
    // on to frame 16 without it. The fuse is spent and leads on too, but no test variable is
    // expected. The oil stays on frame 15 and hides s05_mskoiltest, which must still be hidden
    // after leaving and coming back.
    playCases({
        {"the selected item is spent and remembered",
         ringSelected,
         "tap s05_usering\n"
         "expect var ring_test_05 true\nexpect var ring_foc_05 false\n"
         "expect s05_ring visible false\nexpect invplace_3 frame 1\n",
         {"sound Tick", "frame 16"}},
        {"held but not selected: nothing",
         hold::ring + atSocket,
         "tap s05_usering\nexpect frame 15\nexpect var ring_test_05 false\n",
         {}},
        {"another item selected stays selected",
         hold::ring + hold::lens + "tap s05_lens\n" + atSocket,
         "tap s05_usering\nexpect var lens_foc_05 true\nexpect invplace_4 frame 2\n",
         {}},
        {"used before: it leads on without any item",
         ringSelected + "tap s05_usering\ntap s05_back1\n" + atSocket,
         "tap s05_usering\n",
         {"sound Tick", "frame 16"}},
        {"used without remembering",
         hold::fuse + "tap s05_fuse\n" + atSocket,
         "tap s05_usefuse\nexpect s05_fuse visible false\nexpect var fuse_foc_05 false\n",
         {"sound Coin", "frame 16"}},
        {"used without remembering needs the selection",
         hold::fuse + atSocket,
         "tap s05_usefuse\nexpect s05_fuse visible true\n",
         {}},
        {"used in place: the picture goes at once",
         hold::oil + "tap s05_oil\n" + atSocket,
         "tap s05_useoil\n"
         "expect frame 15\nexpect var oil_test_05 true\nexpect s05_mskoiltest visible false\n"
         "expect s05_oil visible false\n",
         {"sound Spill"}},
        {"used in place stays so on every entry",
         hold::oil + "tap s05_oil\n" + atSocket + "tap s05_useoil\ntap s05_back1\n",
         atSocket + "expect s05_mskoiltest visible false\n",
         {"frame 15"}},
        {"used in place needs the selection",
         hold::oil + atSocket,
         "tap s05_useoil\nexpect s05_mskoiltest visible true\nexpect var oil_test_05 false\n",
         {}},
    });
}

}  // namespace
}  // namespace keyhole::test
