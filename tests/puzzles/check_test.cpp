/*
 * Checks how puzzle widgets are solved, refused and reported. A table lists the taps that solve
 * each widget; one test plays them and looks at the flag, events, selected item and clue, and
 * another adds one spoiling tap and expects nothing but a failure sound. Further tests call
 * runCheck and the solution helpers directly. The last group replays games as driver scripts and
 * compares the printed event lines.
 */
#include "puzzles/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "platform/headless/driver_script.h"
#include "platform/headless/headless_services.h"
#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

struct Taps {
    const char* piece;
    int times;
};

// Every widget, solved from the state its panel opens in.
struct Solved {
    const char* widget;
    int panel;
    // Pieces left out already stand right when the panel opens: the dials need no tap on
    // s01_lock4, yet one tap on it spoils them. Changing a panel's opening state therefore changes
    // these counts.
    std::vector<Taps> taps;
    const char* enter;  // nullptr: the last tap solves it
    const char* flag;
    // Compared with the end of the recorded events only, as widgets without an enter button record
    // the sounds of earlier taps as well.
    std::vector<std::string> finalEvents;  // of the check, or of the last tap
    bool spendsClue;
    bool clearsSelection = true;
};

// Returns a reference to one static table. A caller takes begin() and end() from separate calls,
// which form a valid range only because both refer to the same vector.
const std::vector<Solved>& solvedCases() {
    // clang-format off
    static const std::vector<Solved> cases = {
        {"dials", kDial, {{"s01_lock1", 2}, {"s01_lock2", 7}, {"s01_lock3", 5}},
         "s01_enter1", "icode_01", {"sound Openbox", "frame 40"}, true},
        {"letters", kLetters, {{"s01_char1", 6}, {"s01_char3", 14}},
         "s01_enter1", "ichar_01", {"sound Opendrwr", "frame 40"}, false},
        {"numerals", kNumerals, {{"s01_rom1", 10}, {"s01_rom2", 1}, {"s01_rom3", 5}},
         "s01_enter1", "irom_01", {"sound Opensafe", "frame 10"}, true},
        {"keypad", kKeypad, {{"s01_no1", 1}, {"s01_no9", 1}, {"s01_no0", 1}, {"s01_no5", 1}},
         "s01_enter1", "inum_01", {"sound Beepreset", "sound Beepreset", "frame 12"}, false},
        {"symbols", kSymbols, {{"s01_mov1", 2}, {"s01_mov2", 1}, {"s01_mov3", 6}},
         "s01_enter1", "isym_01", {"sound Openbox", "frame 40"}, false},
        {"colours", kColours, {{"s01_col1", 5}, {"s01_col2", 1}, {"s01_col3", 2}},
         "s01_enter1", "icol_01", {"sound Openbox", "frame 16"}, true},
        {"toggles", kToggles, {{"s01_alph1", 1}, {"s01_alph3", 1}},
         "s01_enter1", "ialph_01", {"sound Openbox", "frame 40"}, false},
        {"fifth dimmers", kFifths,
         {{"s01_drk1", 3}, {"s01_drk2", 2}, {"s01_drk3", 4}, {"s01_drk4", 1}},
         "s01_enter1", "idrk_01", {"sound Opensafe", "frame 40"}, false},
        {"quarter dimmers", kQuarters, {{"s01_drk1", 2}, {"s01_drk2", 3}, {"s01_drk3", 1}},
         "s01_enter1", "idrk_01", {"sound Openbox", "frame 40"}, false},
        {"pointers", kPointers, {{"s01_ang1", 3}, {"s01_ang2", 2}},
         "s01_enter1", "iang_01", {"sound Openbox", "frame 40"}, false},
        {"step pointers", kStepPointers, {{"s01_ang1", 3}, {"s01_ang2", 3}},
         "s01_enter1", "iang_01", {"sound Openbox", "frame 40"}, true},
        {"sliders", kSliders, {{"s01_ind1", 1}, {"s01_ind3", 2}},
         "s01_enter1", "iind_01", {"sound Opencloset", "frame 40"}, false},
        {"jigsaw", kJigsaw, {{"s01_jig1", 4}},
         nullptr, "ijig_01", {"sound Click", "sound Beepreset", "frame 30"}, false, false},
        {"sequence", kSequence, {{"s01_ord1", 1}, {"s01_ord2", 1}, {"s01_ord3", 1}},
         nullptr, "iord_01", {"sound Lock", "sound Opencloset", "frame 34"}, true},
        {"beeping sequence", kBeepSequence,
         {{"s01_ord1", 1}, {"s01_ord2", 1}, {"s01_ord3", 1}, {"s01_ord4", 1}},
         nullptr, "iord_01", {"sound Beep", "sound Beepreset", "frame 36"}, true},
    };
    // clang-format on
    return cases;
}

class Checks : public test::PuzzlePanels {
protected:
    // Every standing object's state that a puzzle can change.
    using Look = std::tuple<ObjectId, bool, int, double, double, std::uint32_t, std::string, int>;
    // Goes through the draw list in order, so comparing two results also reveals an object that
    // appeared, vanished or changed its place in that order.
    std::vector<Look> looks() {
        std::vector<Look> out;
        for (ObjectId id : stage_.drawList()) {
            const ObjectState& s = stage_.object(id);
            out.emplace_back(id, s.visible, s.opacitySteps, s.rotation, s.y, s.tint, s.text,
                             s.ownFrame);
        }
        return out;
    }
};

TEST_F(Checks, EverySolvedWidgetSetsItsFlagPlaysClearsSpendsAndMoves) {
    for (const Solved& c : solvedCases()) {
        SCOPED_TRACE(c.widget);
        // One stage serves all the cases, and some share a flag: both dimmer widgets set idrk_01
        // and both sequences set iord_01. Without this reset the later case would find its flag
        // already set, and a clue hidden by an earlier case would stay hidden.
        stage_.vars().clearAll();
        stage_.clearSpentIcons();
        object("s01_hint").visible = true;
        open(c.panel);
        // An item has to be selected beforehand, or the later check that solving clears the
        // selection would prove nothing.
        selectItem();
        for (const Taps& taps : c.taps) {
            tap(taps.piece, taps.times);
        }
        if (c.enter) {
            EXPECT_FALSE(flag(c.flag));
            // Drains the sounds of the taps so far, so that what is read below comes from the
            // enter button alone.
            events();
            tap(c.enter);
        }
        const std::vector<std::string> seen = events();
        // Must stop the test on failure: with fewer events than expected, the subtraction below
        // would point before the start of the vector.
        ASSERT_GE(seen.size(), c.finalEvents.size());
        EXPECT_EQ(std::vector<std::string>(seen.end() - c.finalEvents.size(), seen.end()),
                  c.finalEvents);
        EXPECT_TRUE(flag(c.flag));
        EXPECT_EQ(itemSelected(), !c.clearsSelection);
        EXPECT_EQ(clueShown(), !c.spendsClue);
        EXPECT_EQ(clueSpent(), c.spendsClue);
    }
}

// The piece to tap once more to spoil the first, then the last, piece of a solution.
struct Spoiled {
    const char* widget;
    const char* first;
    const char* last;
    const char* failSound = "Closed";
};

TEST_F(Checks, AWrongFirstOrLastPiecePlaysTheFailureSoundAndChangesNothing) {
    // The keypad is left out because a wrong entry changes its text to "Wrong". The jigsaw and the
    // two sequences have no enter button to press after a spoiling tap.
    const Spoiled cases[] = {
        {"dials", "s01_lock1", "s01_lock4"},
        {"letters", "s01_char1", "s01_char3", "Beepreset"},
        {"numerals", "s01_rom1", "s01_rom3"},
        {"symbols", "s01_mov1", "s01_mov3"},
        {"colours", "s01_col1", "s01_col3"},
        {"toggles", "s01_alph1", "s01_alph3"},
        {"fifth dimmers", "s01_drk1", "s01_drk4"},
        {"quarter dimmers", "s01_drk1", "s01_drk3"},
        {"pointers", "s01_ang1", "s01_ang3"},
        {"step pointers", "s01_ang1", "s01_ang2"},
        {"sliders", "s01_ind1", "s01_ind3"},
    };
    for (const Spoiled& c : cases) {
        // The result is dereferenced at once, so each widget name here must also appear in
        // solvedCases(), on an entry with an enter button. Comparing through string_view compares
        // the text and not the pointers.
        const Solved& solved =
            *std::find_if(solvedCases().begin(), solvedCases().end(),
                          [&](const Solved& s) { return std::string_view(s.widget) == c.widget; });
        // Spoiling each end in turn shows that the check covers the first piece as well as the
        // last.
        for (const char* spoiler : {c.first, c.last}) {
            SCOPED_TRACE(std::string(c.widget) + ", spoiled by " + spoiler);
            open(solved.panel);
            selectItem();
            for (const Taps& taps : solved.taps) {
                tap(taps.piece, taps.times);
            }
            tap(spoiler);
            events();
            // Both snapshots are taken after the spoiling tap, so any difference can only come
            // from pressing enter. The variables are copied by value; a reference would follow
            // later changes and always compare equal.
            const auto before = looks();
            const VariableStore variables = stage_.vars();
            tap(solved.enter);
            EXPECT_EQ(events(), std::vector<std::string>{std::string("sound ") + c.failSound});
            EXPECT_EQ(stage_.frame(), solved.panel);
            EXPECT_TRUE(looks() == before);
            EXPECT_TRUE(stage_.vars() == variables);
            EXPECT_FALSE(clueSpent());
        }
    }
}

TEST_F(Checks, TheComparisonStopsAtTheFirstWrongPiece) {
    open(kDial);
    // Built by hand so that runCheck can be given its own matching function, without tapping a
    // real widget.
    const Call call(stage_, stage_.find("s01_enter1"), kNoObject, {});
    std::vector<int> asked;
    const bool solved = runCheck(call, {Solution("abcd"),
                                        [&](int k, std::string_view entry) {
                                            asked.push_back(k);
                                            return entry != "b";
                                        },
                                        {.kind = "code", .sound = "Openbox"}});
    EXPECT_FALSE(solved);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(events(), std::vector<std::string>{"sound Closed"});
    EXPECT_FALSE(flag("icode_01"));
}

TEST(SolutionEntries, TextGivesOneEntryPerCharacterAndListsOnePerItem) {
    const Solution text("216");
    ASSERT_EQ(text.size(), 3);
    // Entries count from 1, so the third entry of "216" is its last character.
    EXPECT_EQ(text.entry(3), "6");
    const std::vector<std::string> items = {"VIII", "-135"};
    const Solution list(items);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.entry(1), "VIII");
    EXPECT_EQ(digitOf("7"), 7);
    // -1 marks text that is not exactly one digit, so "12" is refused and not read as 1. numberOf
    // needs the whole text to be a number and returns an empty result for "90deg", as -1 could be
    // a real value there.
    EXPECT_EQ(digitOf("x"), -1);
    EXPECT_EQ(digitOf("12"), -1);
    EXPECT_EQ(numberOf("-135"), -135);
    EXPECT_EQ(numberOf("90deg"), std::nullopt);
}

// The headless driver sees the same games through its event lines.
std::string playThroughDriver(int panel, const std::string& lines) {
    std::ostringstream out;
    std::ostringstream err;
    EventPrinter printer(out);
    Stage stage(test::puzzlePanels(), {&printer, &printer, nullptr, &printer}, 7);
    stage.launch();
    stage.goToFrame(panel);
    // Launching and moving to the panel print events of their own; they are dropped so that
    // callers compare only what the script caused.
    out.str("");
    DriverScript driver(stage, out, err);
    std::istringstream script(lines);
    // A non-fatal check, because the fatal ASSERT forms cannot be used in a function that returns
    // a value.
    EXPECT_EQ(driver.runAll(script), DriverScript::kOk) << err.str();
    return out.str();
}

TEST(ChecksThroughTheDriver, ADialOneWheelShortFails) {
    // Two taps set the first wheel right, but the second gets one of the seven it needs, so enter
    // plays Closed and no frame line follows.
    EXPECT_EQ(playThroughDriver(kDial, R"(
tap s01_lock1
tap s01_lock1
tap s01_lock2
tap s01_enter1
expect frame 3
expect var icode_01 false
)"),
              "sound Click\nsound Click\nsound Click\nsound Closed\n");
}

TEST(ChecksThroughTheDriver, SymbolWheelsOpenOnceTheLastWheelWrapsToSix) {
    // The failed check leaves the first two wheels as they were set, so only the six taps of
    // s01_mov3 are still needed. The piece tapped and the clip showing the symbol, s01_sym3, are
    // separate objects.
    EXPECT_EQ(playThroughDriver(kSymbols, R"(
tap s01_mov1
tap s01_mov1
tap s01_mov2
tap s01_enter1
expect frame 13
tap s01_mov3
tap s01_mov3
tap s01_mov3
tap s01_mov3
tap s01_mov3
tap s01_mov3
expect s01_sym3 frame 7
tap s01_enter1
expect var isym_01 true
)"),
              "sound Lock\nsound Lock\nsound Lock\nsound Closed\n"
              "sound Lock\nsound Lock\nsound Lock\nsound Lock\nsound Lock\nsound Lock\n"
              "sound Openbox\nframe 40\n");
}

TEST(ChecksThroughTheDriver, AWrongKeypadEntryShowsWrongAndTheNextDigitStartsAfresh) {
    // The 7 replaces the whole text: neither "Wrong" nor the earlier 1 and 2 remain in front of
    // it.
    EXPECT_EQ(playThroughDriver(kKeypad, R"(
tap s01_no1
tap s01_no2
tap s01_enter1
expect numtxt_01 text "Wrong"
tap s01_no7
expect numtxt_01 text "7"
)"),
              "sound Beep\nsound Beep\nsound Beepreset\nsound Beep\n");
}

TEST(ChecksThroughTheDriver, AWrongSequenceTapOnlyResets) {
    // After two right taps the wrong one discards the progress, so all three have to be tapped
    // again. It sounds the same Lock as a right tap, which makes six of them before Opencloset.
    EXPECT_EQ(playThroughDriver(kSequence, R"(
tap s01_ord1
tap s01_ord2
tap s01_ord4
expect s01_ord4 opacity 0.5
expect s01_ord2 opacity 0
tap s01_ord1
tap s01_ord2
tap s01_ord3
expect var iord_01 true
expect s01_hint visible false
)"),
              "sound Lock\nsound Lock\nsound Lock\nsound Lock\nsound Lock\nsound Lock\n"
              "sound Opencloset\nframe 34\n");
}

}  // namespace
}  // namespace keyhole
