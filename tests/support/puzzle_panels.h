#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/stage.h"
#include "support/fixture.h"

namespace keyhole::test {

// A test room "01" with one panel of every puzzle widget, declared the way rooms declare
// theirs. Each panel is entered from the empty view one frame before it.
namespace panel {
inline constexpr int kDial = 3;           // 4 dials, "2750", "Openbox", clue "hint"
inline constexpr int kLetters = 5;        // 3 letter wheels, "HAZ", "Opendrwr", no clue
inline constexpr int kShortCycles = 7;    // wheel 1 over " ABCD", wheel 2 over " XO"
inline constexpr int kNumerals = 9;       // ["X", "I", "V"], "Opensafe", clue "hint"
inline constexpr int kKeypad = 11;        // at most 4 digits, "1905", "Beepreset"
inline constexpr int kSymbols = 13;       // "216", "Openbox"
inline constexpr int kColours = 15;       // violet green black cyan orange red
inline constexpr int kToggles = 17;       // "101"
inline constexpr int kFifths = 19;        // 4 dimmers by 0.2, "3241"
inline constexpr int kQuarters = 21;      // 3 dimmers by 0.25, "231"; a 4th placed at 1
inline constexpr int kPointers = 23;      // angBtn_fnc1, [-45, 90, 0]
inline constexpr int kStepPointers = 25;  // steps 45 and 90, [135, -90], clue "hint"
inline constexpr int kSliders = 27;       // (360, 2, 230), "102"
inline constexpr int kJigsaw = 29;        // 13 tiles at 0 but the 13th at 90
inline constexpr int kScrambled = 31;     // the same tiles, scrambled on entry
inline constexpr int kSequence = 33;      // (3, 5, "hint", "Lock")
inline constexpr int kBeepSequence = 35;  // (4, 4, "hint", "Beep")
inline constexpr int kBoard = 37;         // the tiles as a board of 13 of its own, "Beep"
inline constexpr int kOpened = 40;        // where checks with a frame argument go
}  // namespace panel

// The panels' content, built once.
std::shared_ptr<const Content> puzzlePanels();

class PuzzlePanels : public ::testing::Test {
protected:
    PuzzlePanels();
    ~PuzzlePanels() override;

    void open(int frame);  // from the view before it; forgets the events so far
    void tap(std::string_view name, int times = 1);
    void taps(std::initializer_list<std::string_view> names);
    // Runs an action as if the object had been tapped with these fixed arguments.
    void runAs(std::string_view object, std::string_view action, const std::vector<Arg>& args);
    ObjectState& object(std::string_view name);
    const std::string& text(std::string_view name) { return object(name).text; }
    std::vector<std::string> events() { return recorder_.take(); }
    bool flag(const char* name) { return stage_.flag(name); }
    std::int64_t count(const char* name) { return std::get<std::int64_t>(stage_.var(name)); }

    // An item selected in the inventory bar, as the inventory actions leave it.
    void selectItem();
    bool itemSelected();
    bool clueShown();  // the icon s01_hint
    bool clueSpent();

    Recorder recorder_;
    Stage stage_;
    bool defectsExpected_ = false;
};

}  // namespace keyhole::test
