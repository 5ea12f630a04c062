/*
 * Compares what the author overlay outlines with what taps really reach, then checks its drawn
 * pixels and the text of its panel. The reference is the stage's own hit test, sampled over a
 * grid, so the overlay is not measured against a second copy of its rules. The drawing test
 * renders one stage with and without the sheet and compares chosen pixels. The shipped views and a
 * small view made for the purpose go through the same comparison.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/desktop/author_mode.h"
#include "platform/desktop/author_sheet.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/offscreen.h"
#include "shell/start_at.h"
#include "support/fixture.h"
#include "support/offscreen_sdl.h"

namespace keyhole {
namespace {

using desktop::AuthorSheet;
using desktop::Colour;

// What the stage's dispatch reaches: the object a tap goes to at each point of a fine
// grid over the stage.
std::set<ObjectId> reachedByDispatch(const Stage& stage) {
    std::set<ObjectId> reached;
    const Content& content = stage.content();
    // Samples lie at 0.5, 2.5, 4.5 and so on, so a reachable area less than two units wide or high
    // can fall between them.
    for (double y = 0.5; y < content.stageHeight; y += 2) {
        for (double x = 0.5; x < content.stageWidth; x += 2) {
            if (const ObjectId id = stage.topmostAt(x, y); id != kNoObject) reached.insert(id);
        }
    }
    return reached;
}

// A set drops order and repeats, which makes the result comparable with the sampled one.
std::set<ObjectId> outlined(const AuthorSheet& sheet) {
    std::set<ObjectId> ids;
    for (const desktop::Outline& outline : sheet.outlines) ids.insert(outline.object);
    return ids;
}

std::string names(const Stage& stage, const std::set<ObjectId>& ids) {
    std::string text;
    for (ObjectId id : ids) text += stage.placement(id).name + " ";
    return text;
}

// Equality works both ways: an outline that no tap reaches fails, and so does a reachable object
// without an outline. The names are there for the failure message.
void expectOutlinesAreWhatTapsReach(const Stage& stage) {
    const std::set<ObjectId> overlay = outlined(desktop::authorSheet(stage, std::nullopt, {}));
    const std::set<ObjectId> dispatch = reachedByDispatch(stage);
    EXPECT_EQ(overlay, dispatch) << "frame " << stage.frame()
                                 << "\n  outlined: " << names(stage, overlay)
                                 << "\n  tapped:   " << names(stage, dispatch);
}

TEST(AuthorOverlay, OutlinesWhatTapsReachOnTheShippedViews) {
    // A new stage for each frame keeps anything opened or changed on one view from reaching the
    // next.
    for (const int frame : {5, 9, 20, 30}) {
        Stage stage(test::shippedContent(), {}, 1);
        stage.launch();
        ASSERT_EQ(startAt(stage, frame), "");
        expectOutlinesAreWhatTapsReach(stage);
    }
    // With a close-up open over the view.
    Stage stage(test::shippedContent(), {}, 1);
    stage.launch();
    ASSERT_EQ(startAt(stage, 20), "");
    const ObjectId hint = stage.find("s01_hint");
    // The hint is shown by hand, in place of playing up to the point where it is found.
    stage.object(hint).visible = true;
    const Rect icon = stage.boundsOf(hint);
    stage.tapAt(icon.x + icon.w / 2, icon.y + icon.h / 2);
    // Without this check, a tap that opened nothing would leave the plain view to be compared a
    // second time.
    ASSERT_TRUE(stage.shown(stage.find("examine_mc")));
    expectOutlinesAreWhatTapsReach(stage);
}

// Beside one another: a bound hotspot, one that takes taps and does nothing, a picture
// only looked at; below: a hidden hotspot, and one wholly covered by a bigger one.
const char* kView = R"(
stage width=400 height=200 frames=1 frame-ms=18
object bound button on=1 at=20,20,100,80 layer=1 art=hotspot
object idle button on=1 at=140,20,100,80 layer=1 art=hotspot
object looked button on=1 at=260,20,100,80 layer=1 art=hotspot tappable=false
object hidden button on=1 at=20,110,100,80 layer=1 art=hotspot visible=false
object under button on=1 at=160,120,60,60 layer=1 art=hotspot
object cover button on=1 at=140,110,100,80 layer=2 art=hotspot
)";

// Static because the module list holds its address. The hidden and covered hotspots are bound on
// purpose: having a binding must not be enough to earn an outline. The idle one has none and is
// still outlined, in another colour.
const ContentModule& viewModule() {
    static const ContentModule module{
        .name = "view",
        .sounds = {{"Click", "sndclick"}},
        .frames = {{1,
                    {tap("bound", "play", {"Click"}), tap("hidden", "play", {"Click"}),
                     tap("under", "play", {"Click"}), tap("cover", "play", {"Click"})}}},
    };
    return module;
}

// The pitch counts bytes, so the row is found before the cast to 32-bit pixels. Red, green and
// blue are read from bits 16, 8 and 0: 0xFF102030 gives 0x10, 0x20 and 0x30. Alpha is not read but
// reported as 255.
Colour pixel(const SDL_Surface& surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
}

TEST(AuthorOverlay, DrawsAnOutlineRoundEachObjectATapReaches) {
    const desktop::FontFiles& fonts = test::offscreenSdl();
    auto modules = test::genericModules();
    modules.push_back(&viewModule());
    Stage stage(test::buildFixture(kView, modules), {}, 1);
    stage.launch();
    expectOutlinesAreWhatTapsReach(stage);

    AuthorSheet sheet = desktop::authorSheet(stage, std::nullopt, {});
    sheet.lines.clear();  // the panel would hide half of so small a stage
    // Both pictures have the same size, twice the 400 by 200 stage, so one pair of coordinates
    // serves for both.
    const desktop::SurfaceHandle plain =
        desktop::drawOffscreen(stage, fonts, KEYHOLE_TEST_ASSETS, 800, 400);
    const desktop::SurfaceHandle drawn =
        desktop::drawOffscreen(stage, fonts, KEYHOLE_TEST_ASSETS, 800, 400, {}, sheet);
    ASSERT_TRUE(plain && drawn) << SDL_GetError();
    const desktop::DrawStyle& style = desktop::defaultDrawStyle();
    struct Case {
        const char* name;
        std::optional<Colour> outline;  // nothing: drawn as without the overlay
    };
    for (const Case c : {Case{"bound", style.authorBound}, Case{"idle", style.authorUnbound},
                         Case{"cover", style.authorBound}, Case{"looked", std::nullopt},
                         Case{"hidden", std::nullopt}, Case{"under", std::nullopt}}) {
        // The middle of the bottom edge, in output pixels (twice the stage's).
        const Rect r = stage.placement(stage.find(c.name)).rect;
        // For "bound", at 20,20 with size 100 by 80, this gives x = 140 and y = 198, two pixels
        // above the lower edge. For "under" it gives (380, 358), which lies inside "cover" and
        // away from its edges, so an outline wrongly drawn there would show.
        const int x = static_cast<int>(2 * (r.x + r.w / 2)),
                  y = static_cast<int>(2 * (r.y + r.h)) - 2;
        const Colour seen = pixel(*drawn, x, y);
        // Objects without an outline are compared with the plain picture at the same point,
        // whatever is drawn there.
        const Colour expected = c.outline.value_or(pixel(*plain, x, y));
        EXPECT_EQ(seen, (Colour{expected.r, expected.g, expected.b, 255})) << c.name;
    }
}

TEST(AuthorOverlay, ThePanelSaysWhereTheGameStandsAndWhatIsUnderThePointer) {
    Stage stage(test::shippedContent(), {}, 1);
    stage.launch();
    ASSERT_EQ(startAt(stage, 30), "");
    const ObjectId socket = stage.find("s01_usering");
    ASSERT_NE(socket, kNoObject);
    const Rect r = stage.boundsOf(socket);
    // The pointer is given in stage units, here the middle of the socket.
    const AuthorSheet sheet =
        desktop::authorSheet(stage, desktop::Point{r.x + r.w / 2, r.y + r.h / 2}, {});
    std::string panel;
    for (const std::string& line : sheet.lines) panel += line + '\n';
    EXPECT_NE(panel.find("frame 30 · room 01"), std::string::npos) << panel;
    const Placement& placed = stage.placement(socket);
    EXPECT_NE(panel.find("under the pointer: s01_usering at="), std::string::npos) << panel;
    EXPECT_NE(panel.find("placed in " + placed.place.describe() + "\n"), std::string::npos)
        << panel;
    // The socket's use reads whether the ring is selected, and whether it went in.
    EXPECT_NE(panel.find("ring_foc_01=false"), std::string::npos) << panel;
    EXPECT_NE(panel.find("ring_test_01=false"), std::string::npos) << panel;
    int pointed = 0;
    // Each flag adds 0 or 1, so the sum is the number of outlines marked as pointed at;
    // overlapping objects must not share the mark.
    for (const desktop::Outline& outline : sheet.outlines) pointed += outline.pointed;
    EXPECT_EQ(pointed, 1);

    // Hidden, the overlay draws nothing until an edit has something to say.
    std::ostringstream out;
    desktop::AuthorMode author(out);
    // The overlay starts switched on, so one toggle hides it.
    author.toggleOverlay();
    EXPECT_FALSE(author.sheet(stage));
    // Printing works while the overlay is hidden, and it writes the same line that placementLine
    // gives for the object.
    author.printObjectAt(stage, {r.x + 1, r.y + 1});
    EXPECT_EQ(out.str(), desktop::placementLine(stage, socket) + "\n");
}

}  // namespace
}  // namespace keyhole
