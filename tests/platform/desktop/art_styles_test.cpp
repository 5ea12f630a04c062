/*
 * Checks which drawing style a placed object ends up with, and the measurements behind two puzzle
 * drawings. The style tests take the shipped content or build a short asset text and look at the
 * reported problems or the resolved style. The strip and jigsaw tests work on numbers alone,
 * without a renderer.
 */
#include "platform/desktop/art_styles.h"

#include <gtest/gtest.h>

#include "platform/desktop/joined_picture.h"
#include "puzzles/text_locks.h"
#include "runtime/screen_layout.h"
#include "support/fixture.h"

namespace keyhole {
namespace {

TEST(ArtStylesTest, ShippedObjectsUseKnownStyles) {
    const auto problems = desktop::unknownArtStyles(*test::shippedContent());
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(ArtStylesTest, AnUnknownStyleIsReportedWithItsPlaceAndDrawnAsAPicture) {
    const auto content = test::buildFixture(R"(
stage width=200 height=100 frames=1 frame-ms=18
object fine button on=1 at=0,0,10,10 art=hotspot
object typo button on=1 at=0,0,10,10 art=hotpsot
)",
                                            test::genericModules());
    ASSERT_TRUE(content);
    EXPECT_EQ(
        desktop::unknownArtStyles(*content),
        std::vector<std::string>{
            "fixture.assets:4: object typo: unknown art style 'hotpsot'; drawn as a picture"});
    EXPECT_EQ(desktop::artStyleOf(content->placements[1]).name, "picture");
}

TEST(ArtStylesTest, ObjectsWithoutAStyleAreDrawnAsTheirKindUsuallyIs) {
    const auto content = test::buildFixture(R"(
stage width=200 height=100 frames=1 frame-ms=18
object b button on=1 at=0,0,10,10
object t text on=1 at=0,0,10,10
object c clip on=1 at=0,0,10,10
)",
                                            test::genericModules());
    ASSERT_TRUE(content);
    // The placements follow the order of the text: b, t, c.
    EXPECT_EQ(desktop::artStyleOf(content->placements[0]).name, "hotspot");
    EXPECT_EQ(desktop::artStyleOf(content->placements[1]).name, "text");
    EXPECT_EQ(desktop::artStyleOf(content->placements[2]).name, "group");
}

// A letter wheel's strip holds every letter the wheel has, above the wheel and within
// its width, so that it stays clear of the arrow below it and of the wheels beside it.
TEST(ArtStylesTest, ALetterWheelsStripHoldsItsLettersAboveIt) {
    const auto& rules = layout::rules();
    // The grid may have cells to spare but must not have fewer cells than the wheel has letters.
    EXPECT_GE(static_cast<std::size_t>(rules.stripColumns * rules.stripRows),
              letterWheelCycle().size());
    const Rect wheel{360, 180, 110, 140};
    const layout::LetterStrip strip = layout::letterStrip(wheel);
    EXPECT_LE(strip.band.y + strip.band.h, wheel.y);
    EXPECT_GE(strip.band.x, wheel.x);
    EXPECT_LE(strip.band.x + strip.band.w, wheel.x + wheel.w);
    // Cells count from 0, so the last letter's cell is the one that would run over the band's
    // right or bottom edge first.
    const int last = static_cast<int>(letterWheelCycle().size()) - 1;
    const Rect end = strip.cell(last);
    EXPECT_LE(end.y + end.h, strip.band.y + strip.band.h);
    // The small allowance covers floating-point rounding in the cell's position and width.
    EXPECT_LE(end.x + end.w, strip.band.x + strip.band.w + 1e-9);
    // Each letter has room to be drawn at the strip's size.
    EXPECT_GE(end.h, layout::lineHeight(rules.stripSize));
    EXPECT_GE(end.w, layout::textWidth("W", rules.stripSize));
}

TEST(ArtStylesTest, AJigsawIsCutIntoTheSquarestGridItsPiecesFill) {
    // Grids are columns by rows: 12 pieces make 4 by 3 and 24 make 6 by 4. The prime 13 would only
    // fit exactly as a single row, so 4 by 4 is expected, with three cells over.
    const std::pair<int, std::pair<int, int>> cases[] = {{4, {2, 2}}, {12, {4, 3}}, {24, {6, 4}},
                                                         {9, {3, 3}}, {13, {4, 4}}, {1, {1, 1}}};
    for (const auto& [pieces, grid] : cases) {
        EXPECT_EQ(desktop::jigsawGrid(pieces), grid) << pieces << " pieces";
    }
}

}  // namespace
}  // namespace keyhole
