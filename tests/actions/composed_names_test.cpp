/*
 * Checks which names a native action will look up, given the tapped object and the arguments of
 * its step. composesOf finds the action's composing function in the game's own module tables,
 * composed runs it through composedNames, and listed turns the resulting needs into text that can
 * be compared with literals. Because the real tables are read, a change to an action's row is
 * tested here too.
 */
#include "actions/composed_names.h"

#include <gtest/gtest.h>

#include "shell/game_content.h"

namespace keyhole {
namespace {

using Kind = NameNeed::Kind;

// The facts the game's table row of the action states.
ComposesFn composesOf(std::string_view action) {
    for (const ContentModule* module : gameModules()) {
        for (const ActionSpec& spec : module->actions) {
            if (spec.name == action) return spec.facts.composes;
        }
    }
    // ADD_FAILURE is not fatal: the test runs on with the null returned below, and this message
    // tells a misspelt action from one whose row states no facts.
    ADD_FAILURE() << "no module defines " << action;
    return nullptr;
}

std::vector<NameNeed> composed(const ActionUse& use) {
    return composedNames(composesOf(use.step.action), use);
}

// Keeps order and repeats, so the comparisons below are strict about both. A need with a name
// prints it, as in "variable ring_foc_01"; one with an empty name prints its frame number instead,
// as in "frame 31".
std::vector<std::string> listed(const std::vector<NameNeed>& needs) {
    std::vector<std::string> out;
    for (const NameNeed& need : needs) {
        out.push_back(std::string(describe(need.kind)) + " " +
                      (need.name.empty() ? std::to_string(need.frame) : need.name));
    }
    return out;
}

struct Case {
    const char* self;
    Step step;
    std::vector<std::string> expected;
};

// Each action composes its names from the positions of the tapped name that it reads.
TEST(ComposedNames, AreCutFromTheTappedNameAsTheActionCutsThem) {
    // In s01_usering, 01 is the room and ring is what follows s01_use, which gives ring_foc_01,
    // ring_test_01 and s01_ring, while Tick comes from the step. Some rows reach beyond the tapped
    // object: s01_ord2 needs s01_ord1 to s01_ord5.
    const Case cases[] = {
        {"s01_usering",
         run("useItem_fnc", {"Tick"}),
         {"variable ring_foc_01", "variable ring_test_01", "icon s01_ring", "sound Tick",
          "frame 31"}},
        {"s01_getglass",
         run("getItem_fnc4"),
         {"variable glass_pos_01", "icon s01_glass", "sound Getitem", "object s01_mskglass"}},
        {"s15_usebrush",
         run("useItem_fnc3", {"Spill"}),
         {"variable brush_foc_15", "variable brush_test_15", "icon s15_brush", "sound Spill",
          "object s15_mskbrushtest"}},
        {"s18_getbat2",
         run("getItem_fnc2"),
         {"variable bat1_pos_18", "variable bat2_pos_18", "icon s18_bat", "icon s18_bats",
          "sound Getitem", "frame 31"}},
        {"s08_2safe",
         run("openDC_fnc2", {when("a"), 40, 41}),
         {"sound Opensafe", "variable key1_test_08", "variable key1_foc_08", "icon s08_key1",
          "sound Closed"}},
        {"s01_xbox", run("CloseDC_fnc", {24}), {"sound Closebox"}},
        {"s01_scope2",
         run("hitItem_fnc2", {4}),
         {"variable scope2_foc_01", "object invplace_4", "object examine_mc",
          "close-up label scope2_01"}},
        {"s19_lock3", run("LockBtn_fnc"), {"object locktxt3_19", "sound Click"}},
        {"s02_enter1",
         run("checkCode_fnc1", {71, "613", "Openwd", "hint2"}),
         {"object locktxt1_02", "object locktxt2_02", "object locktxt3_02", "variable icode_02",
          "sound Openwd", "icon s02_hint2", "sound Closed"}},
        {"s15_rom1", run("romBtn_fnc"), {"object romtxt1_15", "sound Lock"}},
        {"s01_mov2", run("SymBtn_fnc"), {"variable is2_01", "object s01_sym2", "sound Lock"}},
        {"s01_ord2",
         run("ordBtn_fnc1", {3, 5, "hint2", "Lock"}),
         {"object s01_ord1", "object s01_ord2", "object s01_ord3", "object s01_ord4",
          "object s01_ord5", "variable ch_01", "variable iord_01", "sound Lock", "icon s01_hint2",
          "sound Opencloset", "frame 31"}},
        {"s12_enter2",
         run("checkCol_fnc1", {list({"colBlue", "colRed"}), "Beepreset", ""}),
         {"object s12_col1", "object s12_col2", "colour colBlue", "colour colRed",
          "variable icol_12", "sound Beepreset", "sound Closed", "frame 31"}},
        {"close1_btn", run("closeBtn_fnc1"), {"frame 29"}},
        {"s01_usebrush",
         run("combineItems", {"brush", "hint", "hint2", "Scratch"}),
         {"variable brush_foc_01", "icon s01_brush", "icon s01_hint", "icon s01_hint2",
          "sound Scratch"}},
        {"s01_statues", run("GoToNo_fnc", {21, ""}), {}},
    };
    for (const Case& c : cases) {
        // The rows share stage frame 30, so actions that move on expect 31, and close1_btn, which
        // steps back, expects 29.
        EXPECT_EQ(listed(composed({c.self, c.step, 30})), c.expected) << c.self;
    }
}

TEST(ComposedNames, ACloseUpMethodThatMovesOnNeedsTheOverlaysNextFrame) {
    // With stage frame 0 and overlay frame 12, moving on needs frame 13 of the close-up and
    // nothing of the stage.
    const Step step = run("stepOverlay", {"Click"});
    EXPECT_EQ(listed(composed({"s02_usecube", step, 0, 12})),
              (std::vector<std::string>{"sound Click", "close-up frame 13"}));
}

TEST(ComposedNames, InsideAClipNoStageFrameIsComposed) {
    // At stage frame 30 the same tap needs frame 31, as the table above shows; with 0 that need
    // must disappear.
    const Step step = run("useItem_fnc", {"Tick"});
    for (const NameNeed& need : composed({"s01_usering", step, 0})) {
        EXPECT_NE(need.kind, Kind::Frame);
    }
}

// The checker reports an action without facts; every action the game ships states them.
TEST(ComposedNames, EveryNativeActionOfTheGameStatesWhatItComposes) {
    for (const ContentModule* module : gameModules()) {
        for (const ActionSpec& spec : module->actions) {
            EXPECT_NE(spec.facts.composes, nullptr) << spec.name << " of " << module->name;
        }
    }
}

}  // namespace
}  // namespace keyhole
