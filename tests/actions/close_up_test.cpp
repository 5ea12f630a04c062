/*
 * Plays the close-up clip examine_mc in a test room: combining two items, taking one out of
 * another, stepping to a further look, and closing. A case holds a title, a script that sets the
 * scene, the script under test and the log expected from it. Expect lines that hold add nothing to
 * the log, so an empty list means the taps set off no sound or clip move.
 */
#include <gtest/gtest.h>

#include "support/action_room.h"

namespace keyhole::test {
namespace {

// After this the scope is selected and its close-up is open on frame 2 of examine_mc, with the
// lens held but not selected.
const std::string kScopeOpen = hold::scope + hold::lens + "tap s05_scope\n";
const std::string kHintOpen = hold::hint + hold::pen + "tap s05_hint\n";
const std::string kBoxOpen = hold::box + "tap s05_box\n";

// The cases where nothing happens check that the selection or the close-up stays as it was. After
// a combination, lens_pos_05 and scope_pos_05 stay true although both items are hidden.
TEST(CloseUp, CombiningNeedsTheToolSelectedWhileTheCloseUpIsOpen) {
    playCases({
        {"the tool selected: the result replaces both, the close-up moves on to it",
         kScopeOpen + "tap s05_lens\n",
         "tap s05_uselens\n"
         "expect s05_scope visible false\nexpect s05_lens visible false\n"
         "expect s05_scope2 visible true\nexpect var lens_foc_05 false\n"
         "expect invplace_4 frame 1\nexpect examine_mc visible true\n"
         "expect var lens_pos_05 true\nexpect var scope_pos_05 true\n",
         {"sound Tick", "clip examine_mc 3"}},
        {"only the examined item selected: nothing",
         kScopeOpen,
         "tap s05_uselens\nexpect var scope_foc_05 true\nexpect s05_scope visible true\n",
         {}},
        {"another item selected stays selected",
         hold::key1 + kScopeOpen + "tap s05_key1\n",
         "tap s05_uselens\nexpect var key1_foc_05 true\nexpect invplace_1 frame 2\n"
         "expect examine_mc frame 2\nexpect s05_lens visible true\n",
         {}},
        {"combining and closing",
         kHintOpen + "tap s05_pen\n",
         "tap s05_usepen\n"
         "expect s05_hint visible false\nexpect s05_pen visible false\n"
         "expect s05_hint2 visible true\nexpect var pen_foc_05 false\n"
         "expect examine_mc visible false\n",
         {"sound Scratch", "clip examine_mc 1"}},
        {"combining and closing without the tool: nothing",
         kHintOpen,
         "tap s05_usepen\nexpect examine_mc visible true\nexpect examine_mc frame 6\n",
         {}},
    });
}

// Extracting hides the box, ends its selection, sets its slot back to frame 1 and closes the
// close-up. A step moves the clip from frame 3 to 4 and keeps it open.
TEST(CloseUp, ExtractingAndStepping) {
    playCases({
        {"the found item replaces the examined one and the close-up closes",
         kBoxOpen,
         "tap s05_getcoin\n"
         "expect s05_box visible false\nexpect s05_coin visible true\n"
         "expect var box_foc_05 false\nexpect invplace_6 frame 1\nexpect examine_mc visible "
         "false\n",
         {"sound Getitem", "clip examine_mc 1"}},
        {"extracting needs no selection",
         hold::lens + kBoxOpen + "tap s05_lens\ntap s05_lens\n",
         "tap s05_getcoin\nexpect s05_coin visible true\n",
         {"sound Getitem", "clip examine_mc 1"}},
        {"a step shows the next look whatever is selected",
         kScopeOpen + "tap s05_lens\ntap s05_uselens\n",
         "tap s05_turn\nexpect examine_mc visible true\nexpect s05_scope2 visible true\n",
         {"sound Click", "clip examine_mc 4"}},
    });
}

TEST(CloseUp, EveryCloseUpFrameClosesWithItsOwnButton) {
    // Combining puts the clip on frame 3 and the step after it on frame 4, while the hint's
    // close-up is frame 6. The same button name is tapped on all three.
    const std::string scope2Open = kScopeOpen + "tap s05_lens\ntap s05_uselens\n";
    const std::string close = "tap examine_mc/close1_btn\nexpect examine_mc visible false\n";
    playCases({
        {"reached by a label", kHintOpen, close, {"clip examine_mc 1"}},
        {"reached by combining", scope2Open, close, {"clip examine_mc 1"}},
        {"reached by a step", scope2Open + "tap s05_turn\n", close, {"clip examine_mc 1"}},
    });
}

}  // namespace
}  // namespace keyhole::test
