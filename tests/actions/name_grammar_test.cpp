/*
 * Pins down the naming scheme in both directions: cutting a room, item or digit out of an object's
 * name, and building variable, icon, object and sound names from such parts. The expected values
 * are literals, so a shifted position or a changed affix shows up here directly.
 */
#include "actions/name_grammar.h"

#include <gtest/gtest.h>

namespace keyhole {
namespace {

TEST(NameGrammar, PartsAreCutAtFixedPositions) {
    // Holding the function in the row lets one loop test all the cutters. Positions count from the
    // start: s01_getglass loses its first seven characters to give glass. A name too short for its
    // part, such as s01_ge, gives an empty result.
    struct Case {
        std::string_view (*part)(std::string_view);
        const char* name;
        const char* expected;
    } cases[] = {
        {names::room, "s08_1safe", "08"},
        {names::containerKind, "s08_1safe", "safe"},
        {names::containerKind, "s01_xbox", "box"},
        {names::actedItem, "s01_getglass", "glass"},
        {names::actedItem, "s01_usering", "ring"},
        {names::iconItem, "s01_scope2", "scope2"},
        {names::setBase, "s18_getbat1", "bat"},
        {names::setPiece, "s18_getbat1", "1"},
        {names::room, "s", ""},
        {names::actedItem, "s01_ge", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.part(c.name), c.expected) << c.name;
}

// Positions count from zero, so 8 in s19_lock3 is the final 3. A letter there, or a position just
// past the end, gives -1.
TEST(NameGrammar, DigitsAreReadFromOnePosition) {
    EXPECT_EQ(names::digitAt("s19_lock3", 8), 3);
    EXPECT_EQ(names::digitAt("s15_rom1", 7), 1);
    EXPECT_EQ(names::digitAt("s19_no7", 6), 7);
    EXPECT_EQ(names::digitAt("s19_noX", 6), -1);
    EXPECT_EQ(names::digitAt("s19_no", 6), -1);
}

TEST(NameGrammar, ComposedNames) {
    const std::pair<std::string, const char*> cases[] = {
        {names::possession("ring", "01"), "ring_pos_01"},
        {names::selection("scope2", "01"), "scope2_foc_01"},
        {names::used("iron", "20"), "iron_test_20"},
        {names::solved("ord", "01"), "iord_01"},
        {names::symbolState(2, "01"), "is2_01"},
        {names::sequenceCounter("08"), "ch_08"},
        {names::icon("19", "powder2"), "s19_powder2"},
        {names::mask("01", "glass"), "s01_mskglass"},
        {names::usedMask("01", "glass"), "s01_mskglasstest"},
        {names::piece("12", "col", 12), "s12_col12"},
        {names::wheelText("lock", 1, "19"), "locktxt1_19"},
        {names::keypadDisplay("19"), "numtxt_19"},
        {names::slot(3), "invplace_3"},
        {names::closeUp("coke", "08"), "coke_08"},
        {names::openSound("drwr"), "Opendrwr"},
        {names::closeSound("wd"), "Closewd"},
        {names::twoDigits(0), "00"},
        {names::twoDigits(4), "04"},
        {names::twoDigits(12), "12"},
        {names::setPart("bat", "2"), "bat2"},
        {names::fullSet("bat"), "bats"},
        {names::icon("18", names::fullSet(names::setBase("s18_getbat2"))), "s18_bats"},
    };
    // The last row chains three helpers: s18_getbat2 gives bat, then bats, then s18_bats.
    for (const auto& [composed, expected] : cases) EXPECT_EQ(composed, expected);
}

}  // namespace
}  // namespace keyhole
