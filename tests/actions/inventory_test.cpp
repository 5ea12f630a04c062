/*
 * Checks the inventory bar: which item is selected, which slot is highlighted and when the
 * close-up overlay examine_mc is open. A selection lives in two places, the item's foc variable
 * and frame 2 of its slot, and the tests require the two to agree after each tap. The last test
 * leaves the test room for the shipped content and checks that the open overlay does not cover the
 * slots.
 */
#include <gtest/gtest.h>

#include "actions/name_grammar.h"
#include "support/action_room.h"
#include "support/fixture.h"

namespace keyhole::test {
namespace {

TEST(InventoryBar, TappingAnIconSelectsItsItemOrClearsTheSelection) {
    playCases({
        {"select",
         hold::lens,
         "tap s05_lens\nexpect var lens_foc_05 true\nexpect invplace_4 frame 2\n",
         {}},
        {"the selected icon again clears it",
         hold::lens + "tap s05_lens\n",
         "tap s05_lens\nexpect var lens_foc_05 false\nexpect invplace_4 frame 1\n",
         {}},
        {"another icon moves the selection",
         hold::lens + hold::key1 + "tap s05_lens\n",
         "tap s05_key1\n"
         "expect var lens_foc_05 false\nexpect invplace_4 frame 1\n"
         "expect var key1_foc_05 true\nexpect invplace_1 frame 2\n",
         {}},
    });
}

TEST(InventoryBar, AnExaminableIconOpensItsCloseUp) {
    const std::string both = hold::scope + hold::hint;
    // The close-up and the selection are separate states. Tapping the selected scope hides the
    // overlay but leaves it on frame 2, so no clip effect is listed, while close1 rewinds it to
    // frame 1 and keeps the scope selected. That is why the last row taps the scope twice after
    // close1: the first tap only clears the selection, the second selects it and opens the
    // close-up again.
    playCases({
        {"open",
         hold::scope,
         "tap s05_scope\n"
         "expect var scope_foc_05 true\nexpect invplace_5 frame 2\nexpect examine_mc visible "
         "true\n",
         {"clip examine_mc 2"}},
        {"the same icon again hides it without rewinding",
         hold::scope + "tap s05_scope\n",
         "tap s05_scope\n"
         "expect var scope_foc_05 false\nexpect examine_mc visible false\nexpect examine_mc frame "
         "2\n",
         {}},
        {"another examinable icon switches the close-up",
         both + "tap s05_scope\n",
         "tap s05_hint\n"
         "expect var scope_foc_05 false\nexpect var hint_foc_05 true\n"
         "expect invplace_5 frame 1\nexpect invplace_6 frame 2\nexpect examine_mc visible true\n",
         {"clip examine_mc 6"}},
        {"a selection-only icon leaves the close-up open",
         hold::scope + hold::lens + "tap s05_scope\n",
         "tap s05_lens\n"
         "expect var lens_foc_05 true\nexpect var scope_foc_05 false\n"
         "expect examine_mc visible true\nexpect examine_mc frame 2\n",
         {}},
        {"close1 closes and rewinds, keeping the selection",
         hold::scope + "tap s05_scope\n",
         "tap examine_mc/close1_btn\n"
         "expect examine_mc visible false\nexpect var scope_foc_05 true\nexpect invplace_5 frame "
         "2\n",
         {"clip examine_mc 1"}},
        {"the close-up opens again after close1",
         hold::scope + "tap s05_scope\ntap examine_mc/close1_btn\n"
                       "tap s05_scope\n",
         "tap s05_scope\nexpect examine_mc visible true\n",
         {"clip examine_mc 2"}},
    });
}

// Whatever the player taps, at most one slot is highlighted: the slot of the one
// selected item.
TEST(InventoryBar, OnlyOneSlotIsEverHighlighted) {
    ActionRoom room;
    room.play(hold::lens + hold::key1 + hold::scope + hold::hint + hold::ring);
    Stage& stage = room.stage();
    // The order matters. Doubled names check that a second tap clears the selection, switches
    // between icons check that the old slot goes dark, and close1_btn follows a scope tap because
    // the overlay has to be open for it to be tapped.
    const char* taps[] = {"s05_ring",
                          "s05_key1",
                          "s05_scope",
                          "s05_lens",
                          "s05_hint",
                          "s05_hint",
                          "s05_scope",
                          "s05_scope",
                          "s05_ring",
                          "s05_scope",
                          "examine_mc/close1_btn",
                          "s05_key1",
                          "s05_key1",
                          "s05_hint",
                          "s05_lens"};
    for (const char* name : taps) {
        SCOPED_TRACE(name);
        room.play(std::string("tap ") + name + "\n");
        std::vector<int> highlighted;
        for (int slot = 1; slot <= 6; ++slot) {
            if (stage.object(stage.find(names::slot(slot))).ownFrame == 2) {
                highlighted.push_back(slot);
            }
        }
        std::vector<int> selected;
        for (const IconDecl& icon : stage.content().icons) {
            // Rebuilds the variable from the icon's name: s05_lens gives item lens and room 05,
            // hence lens_foc_05.
            if (stage.flag(names::selection(names::iconItem(icon.name), names::room(icon.name)))) {
                selected.push_back(icon.slot);
            }
        }
        // Zero is allowed, since tapping the selected icon again leaves nothing selected; both
        // lists are then empty and still equal.
        EXPECT_LE(selected.size(), 1u);
        EXPECT_EQ(highlighted, selected);
    }
}

// The shipped package: the open overlay covers the view, never the inventory bar.
TEST(InventoryBar, TheOpenOverlayLeavesTheBarTappable) {
    Recorder recorder;
    Stage stage(shippedContent(), recorder.services(), 1);
    stage.launch();
    stage.goToFrame(20);
    const ObjectId overlay = stage.find("examine_mc");
    ASSERT_NE(overlay, kNoObject);
    // Opens the overlay directly, so no item has to be held or selected first.
    stage.object(overlay).visible = true;
    for (int slot = 1; slot <= 6; ++slot) {
        const ObjectId id = stage.find(names::slot(slot));
        ASSERT_NE(id, kNoObject);
        const Rect r = stage.boundsOf(id);
        // Probes the centre of each slot: the topmost object there must be the slot itself, and
        // its layer must lie above the overlay's.
        EXPECT_EQ(stage.topmostAt(r.x + r.w / 2, r.y + r.h / 2), id) << names::slot(slot);
        EXPECT_LT(stage.placement(overlay).layer, stage.placement(id).layer);
    }
}

}  // namespace
}  // namespace keyhole::test
