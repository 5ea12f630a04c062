/*
 * Checks the table of named colours and the tiles that step through a cycle of them when tapped.
 * The tile tests work on the colours panel and compare a tile's tint with the table's value before
 * and after taps, including tints outside the cycle and a name that the table lacks.
 */
#include <gtest/gtest.h>

#include "puzzles/colours.h"
#include "support/puzzle_panels.h"

namespace keyhole {
namespace {

using namespace test::panel;

TEST(ColourTable, HoldsTheTwelveNamedTints) {
    // The values are plain RGB numbers written in decimal: colRed, 16711680, is 0xFF0000. The size
    // check below catches an added colour, which the loop alone would miss.
    const std::pair<const char*, std::uint32_t> expected[] = {
        {"colDis", 10982748},  {"colFoc", 6737151},  {"colViolet", 4915330},
        {"colCyan", 7328767},  {"colBlue", 3342540}, {"colYellow", 16763904},
        {"colPink", 16737945}, {"colGreen", 26112},  {"colOrange", 16747520},
        {"colOlive", 3945487}, {"colRed", 16711680}, {"colBlack", 0},
    };
    EXPECT_EQ(namedColours().size(), std::size(expected));
    for (const auto& [name, rgb] : expected) {
        EXPECT_EQ(colourNamed(name), rgb) << name;
    }
    EXPECT_EQ(colourNamed("colWhite"), std::nullopt);
}

class ColourTiles : public test::PuzzlePanels {
protected:
    ColourTiles() { open(kColours); }
    // An untinted tile reads as 0, the same value as colBlack, so this helper cannot tell the two
    // apart.
    std::uint32_t tint(const char* tile) { return object(tile).tinted ? object(tile).tint : 0; }
    // The name must be in the table, since the result is dereferenced unchecked.
    static std::uint32_t colour(const char* name) { return *colourNamed(name); }
};

TEST_F(ColourTiles, AnUntintedTileStartsAfterBlackAndTheLastColourWrapsToTheFirst) {
    EXPECT_EQ(tint("s01_col1"), 0u);
    // Six colours make up the cycle; the seventh tap returns to colCyan and proves the wrap.
    for (const char* name :
         {"colCyan", "colOrange", "colRed", "colViolet", "colGreen", "colBlack", "colCyan"}) {
        tap("s01_col1");
        EXPECT_EQ(tint("s01_col1"), colour(name)) << name;
        EXPECT_EQ(events(), std::vector<std::string>{"sound Lock"});
    }
    // The neighbouring tile has kept its state, so each tile steps on its own.
    EXPECT_EQ(tint("s01_col2"), 0u);
}

TEST_F(ColourTiles, ATintOffTheCycleTurnsRed) {
    // These names are in the table but not in the tile's cycle, so there is no next colour to
    // find. The tap gives colRed, not the cycle's first colour, colCyan.
    for (const char* name : {"colDis", "colFoc", "colYellow"}) {
        object("s01_col2").setTint(colour(name));
        tap("s01_col2");
        EXPECT_EQ(tint("s01_col2"), colour("colRed")) << name;
    }
}

TEST_F(ColourTiles, AnUnknownColourNameIsReportedAsAContentDefect) {
    defectsExpected_ = true;
    // The untinted tile counts as black, the last in this list, so the tap wraps to the start. The
    // unknown colMauve is passed over there, which makes colGreen the first colour.
    runAs("s01_col3", "colBtn_fnc1", {list({"colMauve", "colGreen", "colBlack"})});
    EXPECT_EQ(recorder_.defects.size(), 1u);
    EXPECT_EQ(tint("s01_col3"), colour("colGreen"));  // the known colours still cycle
}

}  // namespace
}  // namespace keyhole
