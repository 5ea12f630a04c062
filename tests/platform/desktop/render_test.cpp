/*
 * Draws small stages into memory and judges the result by its pixels. Most tests describe objects
 * in fixture text, change the running stage and compare single points, or the whole picture, with
 * an expected colour or with a second drawing. RenderTest::render makes a new offscreen drawing
 * per call, while the tests about resizing, kept layers and painting ahead hold on to one
 * StageRenderer, since what it remembers between draws is what they check. Stage coordinates equal
 * pixel coordinates at the usual 200 by 100 output; larger outputs scale them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/desktop/draw_style.h"
#include "platform/desktop/offscreen.h"
#include "platform/desktop/stage_renderer.h"
#include "support/fixture.h"
#include "support/offscreen_sdl.h"
#include "support/pictures.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

using desktop::Colour;
using desktop::SurfaceHandle;

// Both frames have the same palette, and the objects in these tests are on frame 1. Going to frame
// 2 therefore gives the same background without the objects, which several tests use as their
// reference.
const char* kHeader = R"(
stage width=200 height=100 frames=2 frame-ms=18
frame 1-2 palette=#406080
)";

// Owns a finished picture. Its readers take the pixels to be 32 bits wide in ARGB8888 order, so a
// surface put in here must have that format.
struct Rendered {
    SurfaceHandle surface;

    // The pitch is in bytes and may exceed four times the width, so the row is found in bytes
    // first and then indexed in pixels. For 0xff406080 the shifts give 0x40, 0x60 and 0x80. Alpha
    // is reported as 255 whatever was stored, so comparisons look at colour alone. The point must
    // lie inside the surface.
    Colour at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
                255};
    }
    // Exact comparison with no tolerance. The size is taken from this picture, so the other one
    // must be at least as large.
    bool sameAs(const Rendered& other) const {
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (!(at(x, y) == other.at(x, y))) return false;
            }
        }
        return true;
    }
};

// Compares channel by channel, with the tolerance itself still accepted: 0 and 3 match by default,
// 0 and 4 do not. Checks that a colour is absent pass a wide tolerance, so that a blended shade of
// it counts as present too.
bool near(Colour a, Colour b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Goes through to_string because a Uint8 sent straight to a stream would be printed as a
// character.
std::string show(Colour c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = &test::offscreenSdl(); }

    // Builds a stage of the objects, lets `setup` change its state, and draws it.
    Rendered render(const std::string& objects, const std::function<void(Stage&)>& setup = {},
                    int width = 200, int height = 100,
                    const std::filesystem::path& assets = KEYHOLE_TEST_ASSETS) {
        auto content = test::buildFixture(kHeader + objects, test::genericModules());
        // A fixture that does not build gives a result without a surface, which has no pixels to
        // read.
        if (!content) return {};
        Stage stage(content, {}, 1);
        stage.launch();
        // Changes are made after launch, so they act on the running stage, just before its one
        // drawing.
        if (setup) setup(stage);
        Rendered out{desktop::drawOffscreen(stage, *fonts_, assets, width, height)};
        EXPECT_TRUE(out.surface) << SDL_GetError();
        return out;
    }

    // Borrowed from the object that offscreenSdl returns by reference; the fixture does not free
    // it.
    const desktop::FontFiles* fonts_ = nullptr;
};

ObjectId named(const Stage& stage, const char* name) { return stage.find(name); }

TEST_F(RenderTest, TintedTilePaintsItsWholeShapeInTheTint) {
    const std::string tile = "object tile button on=1 at=60,30,40,40 art=tile\n";
    const Rendered plain = render(tile);
    const Rendered tinted =
        render(tile, [](Stage& s) { s.object(named(s, "tile")).setTint(0x00ff00); });
    // The tile spans 60 to 100 across and 30 to 70 down, so (80, 50) is its centre. Untinted it is
    // black there, which makes the green of the second drawing the tint's doing.
    EXPECT_TRUE(near(plain.at(80, 50), desktop::rgb(0x000000))) << show(plain.at(80, 50));
    EXPECT_TRUE(near(tinted.at(80, 50), desktop::rgb(0x00ff00))) << show(tinted.at(80, 50));
    // The tile's edge is drawn in the tint too.
    EXPECT_TRUE(near(tinted.at(61, 50), desktop::rgb(0x00ff00), 40)) << show(tinted.at(61, 50));
}

TEST_F(RenderTest, HiddenIconIsNotDrawn) {
    const std::string icon =
        "object s01_ring button on=1 at=60,30,40,40 art=icon caption=\"ring\"\n";
    const Rendered shown = render(icon);
    const Rendered hidden =
        render(icon, [](Stage& s) { s.object(named(s, "s01_ring")).visible = false; });
    const Rendered absent = render(icon, [](Stage& s) { s.goToFrame(2); });
    // Guards the check after it: if the icon were not drawn at all, hidden and absent would match
    // without proving anything.
    EXPECT_FALSE(shown.sameAs(absent));
    EXPECT_TRUE(hidden.sameAs(absent));
}

TEST_F(RenderTest, ChildrenOfAHiddenClipAreNotDrawn) {
    const std::string clip =
        "object box clip on=1 at=40,20,120,60 art=panel\n"
        "object inner button in=box on=1 at=60,30,40,40 art=tile\n";
    // The inner tile's own visible flag stays true; it has to vanish because the clip that holds
    // it is hidden.
    const Rendered hidden =
        render(clip, [](Stage& s) { s.object(named(s, "box")).visible = false; });
    const Rendered absent = render(clip, [](Stage& s) { s.goToFrame(2); });
    EXPECT_TRUE(hidden.sameAs(absent));
}

TEST_F(RenderTest, OpacityBlendsWithWhatIsBeneath) {
    struct Case {
        double own, parent;
    };
    const std::string objects =
        "object holder clip on=1 at=40,20,120,60\n"
        "object tile button in=holder on=1 at=60,30,40,40 art=tile\n";
    // With the tile hidden, this drawing supplies the colour that the tile is later blended over,
    // so the expected values do not depend on how the holder looks.
    const Rendered beneath =
        render(objects, [](Stage& s) { s.object(named(s, "tile")).visible = false; });
    const Colour under = beneath.at(80, 50);
    // The first two cases give the same product with the roles swapped. The third multiplies to
    // 0.25, the same result the last one reaches with the tile's own opacity alone.
    for (const Case c : {Case{0.5, 1}, Case{1, 0.5}, Case{0.5, 0.5}, Case{0.25, 1}}) {
        const Rendered drawn = render(objects, [&](Stage& s) {
            ObjectState& tile = s.object(named(s, "tile"));
            tile.setTint(0xffffff);
            tile.setOpacity(c.own);
            s.object(named(s, "holder")).setOpacity(c.parent);
        });
        const double alpha = c.own * c.parent;
        // Ordinary blending towards white, the tint set above. A channel of 64 at alpha 0.25
        // becomes 64 + 191 * 0.25 = 111.75, cut to 111; the tolerance of 4 absorbs such rounding.
        const Colour expected{static_cast<Uint8>(under.r + (255 - under.r) * alpha),
                              static_cast<Uint8>(under.g + (255 - under.g) * alpha),
                              static_cast<Uint8>(under.b + (255 - under.b) * alpha), 255};
        EXPECT_TRUE(near(drawn.at(80, 50), expected, 4))
            << "opacity " << c.own << " in a clip at " << c.parent << ": " << show(drawn.at(80, 50))
            << " expected " << show(expected);
    }
}

TEST_F(RenderTest, RotationTurnsTheShapeAboutItsCentre) {
    struct Case {
        double degrees;
        int onX, onY, offX, offY;  // a point the turned bar covers, one it leaves
    };
    const std::string bar = "object bar button on=1 at=60,42,80,16 art=tile\n";
    // The bar is 80 by 16 about the centre (100, 50), and y grows downwards, so positive angles
    // turn clockwise. At 45 degrees, (121, 71) lies 21 right and 21 down, about 30 along the bar
    // and within its half length of 40. The mirrored point (121, 29) is about 30 off its axis, far
    // beyond the half height of 8. At -45 the two points change places.
    for (const Case c : {Case{0, 130, 50, 100, 25}, Case{90, 100, 25, 130, 50},
                         Case{45, 121, 71, 121, 29}, Case{-45, 121, 29, 121, 71}}) {
        const Rendered drawn = render(bar, [&](Stage& s) {
            ObjectState& state = s.object(named(s, "bar"));
            state.setTint(0xff0000);
            state.setRotation(c.degrees);
        });
        EXPECT_TRUE(near(drawn.at(c.onX, c.onY), desktop::rgb(0xff0000)))
            << c.degrees << " degrees at " << c.onX << "," << c.onY;
        EXPECT_FALSE(near(drawn.at(c.offX, c.offY), desktop::rgb(0xff0000), 60))
            << c.degrees << " degrees at " << c.offX << "," << c.offY;
    }
}

TEST_F(RenderTest, LetterboxScalesTheStageBetweenBars) {
    const std::string tile = "object tile button on=1 at=60,30,40,40 art=tile\n";
    const Rendered drawn = render(
        tile, [](Stage& s) { s.object(named(s, "tile")).setTint(0x00ff00); }, 400, 400);
    // A 200 by 100 stage fits a 400 by 400 output at scale 2, taking 200 rows and leaving 100
    // above and 100 below. Rows 20 and 380 are inside those bars.
    const Colour bars = desktop::defaultDrawStyle().bars;
    EXPECT_TRUE(near(drawn.at(200, 20), bars));
    EXPECT_TRUE(near(drawn.at(200, 380), bars));
    // Stage (80, 50) is twice as far from the stage's corner, which sits at (0, 100).
    EXPECT_TRUE(near(drawn.at(160, 200), desktop::rgb(0x00ff00))) << show(drawn.at(160, 200));
    // This point is stage (40, 50), left of the tile, which starts at 60. Green here would mean
    // that the tile was stretched or misplaced.
    EXPECT_FALSE(near(drawn.at(80, 200), desktop::rgb(0x00ff00), 60));
}

TEST_F(RenderTest, AResizedWindowGetsTheStageAtItsNewSize) {
    auto content = test::buildFixture(
        kHeader + std::string("object tile button on=1 at=60,30,40,40 art=tile\n"),
        test::genericModules());
    ASSERT_TRUE(content);
    Stage stage(content, {}, 1);
    stage.launch();
    stage.object(stage.find("tile")).setTint(0x00ff00);
    // Declared before the renderer, and the renderer before the view, so that destruction in
    // reverse order takes down each user before what it uses.
    desktop::WindowHandle window(SDL_CreateWindow("test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN));
    desktop::RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_TRUE(renderer) << SDL_GetError();
    desktop::StageRenderer view(renderer.get(), *fonts_, KEYHOLE_TEST_ASSETS);
    // Reads one pixel back from the renderer. The rectangle is a single pixel, so the row pitch is
    // its four bytes. It is called before any present, as the back buffer need not keep its
    // contents after one.
    auto pixelAt = [&](int x, int y) {
        Uint32 p = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer.get(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return Colour{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                      static_cast<Uint8>(p), 255};
    };
    view.draw(stage);
    EXPECT_TRUE(near(pixelAt(80, 50), desktop::rgb(0x00ff00)));
    SDL_SetWindowSize(window.get(), 400, 400);
    // Lets SDL handle the events of the size change before the same view draws again.
    SDL_PumpEvents();
    view.draw(stage);
    EXPECT_TRUE(near(pixelAt(160, 200), desktop::rgb(0x00ff00))) << show(pixelAt(160, 200));
    // The old position of the tile now falls in the upper bar, so leftovers of the first drawing
    // or an unchanged scale would show up here.
    EXPECT_TRUE(near(pixelAt(80, 50), desktop::defaultDrawStyle().bars)) << show(pixelAt(80, 50));
}

TEST_F(RenderTest, SlotOnItsSecondOwnFrameIsHighlighted) {
    const std::string slot = "object invplace_1 clip on=1 at=40,20,60,60 frames=2 art=slot\n";
    const Colour highlight = desktop::defaultDrawStyle().slotHighlight;
    const Rendered plain = render(slot);
    // clipGoTo moves the slot's own frame and leaves the stage on frame 1, so the two pictures
    // differ in the slot's state alone.
    const Rendered lit = render(slot, [](Stage& s) { s.clipGoTo(named(s, "invplace_1"), 2); });
    EXPECT_FALSE(near(plain.at(70, 21), highlight, 40)) << show(plain.at(70, 21));
    // The slot's top edge is at y 20 and its middle at x 70, so this samples the border one pixel
    // in, where the highlight shows.
    EXPECT_TRUE(near(lit.at(70, 21), highlight, 40)) << show(lit.at(70, 21));
}

TEST_F(RenderTest, LoadingBarShowsAsMuchAsItsMaskCovers) {
    const std::string bar =
        "object loading_bar_mc clip on=1 at=20,40,160,20 art=bar\n"
        "object loadmsk_mc clip in=loading_bar_mc on=1 at=20,40,160,20 art=bar-fill\n";
    const Colour fill = desktop::defaultDrawStyle().barFill;
    // The width is captured by value because the returned function runs after widthOf has ended.
    auto widthOf = [](double w) {
        return [w](Stage& s) { s.object(s.find("loadmsk_mc")).width = w; };
    };
    const Rendered empty = render(bar, widthOf(0));
    const Rendered half = render(bar, widthOf(80));
    // The bar runs from x 20 to 180. A mask of 80 fills up to x 100, covering 40 but not 160. A
    // mask of 500 is held to the bar's 160, so the fill reaches x 160 but leaves 190 as it was.
    const Rendered beyond = render(bar, widthOf(500));
    EXPECT_FALSE(near(empty.at(40, 50), fill, 40));
    EXPECT_TRUE(near(half.at(40, 50), fill, 10));
    EXPECT_FALSE(near(half.at(160, 50), fill, 40));
    EXPECT_TRUE(near(beyond.at(160, 50), fill, 10));
    // A mask wider than the bar shows the bar full, nothing past its end.
    EXPECT_TRUE(near(beyond.at(190, 50), empty.at(190, 50), 2));
}

// One renderer draws before and after, as the window does, so a look kept from before
// must not stand in for the changed one.
TEST_F(RenderTest, EveryRunTimeStateChangesThePicture) {
    struct Case {
        const char* name;
        std::string objects;
        std::function<void(Stage&)> change;
    };
    // Each change touches a single property, so a failure names the very state that the renderer
    // overlooks when it decides whether a kept look still fits.
    const Case cases[] = {
        {"text", "object t text on=1 at=40,30,120,40 art=text text=\"1\"\n",
         [](Stage& s) { s.object(s.find("t")).text = "8"; }},
        {"wheel frame", "object w clip on=1 at=60,10,80,80 frames=3 art=wheel glyph=A,B,C\n",
         [](Stage& s) { s.clipGoTo(s.find("w"), 2); }},
        {"slot frame", "object invplace_1 clip on=1 at=60,10,80,80 frames=2 art=slot\n",
         [](Stage& s) { s.clipGoTo(s.find("invplace_1"), 2); }},
        {"dimmer light", "object d button on=1 at=60,10,80,80 art=dimmer opacity=0\n",
         [](Stage& s) { s.object(s.find("d")).setOpacity(1); }},
        {"sequence light", "object q button on=1 at=60,10,80,80 art=sequence opacity=0\n",
         [](Stage& s) { s.object(s.find("q")).setOpacity(0.5); }},
        {"opacity", "object o button on=1 at=60,10,80,80 art=tile\n",
         [](Stage& s) { s.object(s.find("o")).setOpacity(0.5); }},
        {"tint", "object c button on=1 at=60,10,80,80 art=tile\n",
         [](Stage& s) { s.object(s.find("c")).setTint(0x00ff00); }},
        {"knob position", "object k button on=1 at=80,60,40,30 art=knob\n",
         [](Stage& s) { s.object(s.find("k")).y = 20; }},
        {"mask width", "object m button on=1 at=20,40,160,20 art=bar-fill\n",
         [](Stage& s) { s.object(s.find("m")).width = 40; }},
        {"pointer turn", "object p button on=1 at=60,10,80,80 art=pointer\n",
         [](Stage& s) { s.object(s.find("p")).setRotation(90); }},
        {"jigsaw turn", "object j button on=1 at=60,10,80,80 art=jigsaw points=4 piece=1\n",
         [](Stage& s) { s.object(s.find("j")).setRotation(180); }},
        {"visibility", "object v button on=1 at=60,10,80,80 art=icon caption=\"key\"\n",
         [](Stage& s) { s.object(s.find("v")).visible = false; }},
    };
    for (const Case& c : cases) {
        auto content = test::buildFixture(kHeader + c.objects, test::genericModules());
        ASSERT_TRUE(content);
        Stage stage(content, {}, 1);
        stage.launch();
        SurfaceHandle target(
            SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888));
        // The renderer paints into the target's memory, so the surface is declared first and
        // outlives it.
        desktop::RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
        desktop::StageRenderer view(renderer.get(), *fonts_, KEYHOLE_TEST_ASSETS);
        // Presenting carries out the drawing commands still queued, so it comes before the copy.
        // The copy is needed because the next drawing overwrites the target, and the earlier
        // picture would change with it.
        auto snapshot = [&] {
            view.draw(stage);
            SDL_RenderPresent(renderer.get());
            Rendered copy{SurfaceHandle(SDL_DuplicateSurface(target.get()))};
            return copy;
        };
        const Rendered before = snapshot();
        c.change(stage);
        const Rendered after = snapshot();
        EXPECT_FALSE(before.sameAs(after)) << c.name << " is not drawn";
    }
}

TEST_F(RenderTest, PictureFileReplacesTheGeneratedArt) {
    const auto assets = test::scratchFolder("keyhole-render-pictures");
    std::filesystem::create_directories(assets / "pictures");
    SurfaceHandle red(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGB(red->format, 255, 0, 0));
    ASSERT_EQ(IMG_SavePNG(red.get(), (assets / "pictures" / "red.png").c_str()), 0);
    // A readable copy outside the pictures folder makes the last path below lead to a real file.
    // Otherwise that case would pass merely because nothing was there to load.
    std::filesystem::create_directories(assets / "elsewhere");
    std::filesystem::copy_file(assets / "pictures" / "red.png", assets / "elsewhere" / "red.png",
                               std::filesystem::copy_options::overwrite_existing);

    // Gives a drawing of the same tile with a different picture name, using this test's folder in
    // place of the shared assets.
    auto tileWith = [&](const char* picture) {
        return render(std::string("object tile button on=1 at=60,30,40,40 art=tile picture=") +
                          picture + "\n",
                      {}, 200, 100, assets);
    };
    EXPECT_TRUE(near(tileWith("red.png").at(80, 50), desktop::rgb(0xff0000)));
    // A file that is not there leaves the generated tile, which is black at its centre.
    EXPECT_TRUE(near(tileWith("missing.png").at(80, 50), desktop::rgb(0x000000)));
    // A name that leaves the pictures folder is not followed.
    EXPECT_TRUE(near(tileWith("../elsewhere/red.png").at(80, 50), desktop::rgb(0x000000)));
    // Tinted, the picture is drawn in the tint alone.
    const Rendered tinted = render(
        "object tile button on=1 at=60,30,40,40 art=tile picture=red.png\n",
        [](Stage& s) { s.object(s.find("tile")).setTint(0x0000ff); }, 200, 100, assets);
    // Multiplying the red picture by a blue tint would give black, so blue here shows that the
    // tint replaces the picture's colours.
    EXPECT_TRUE(near(tinted.at(80, 50), desktop::rgb(0x0000ff)));
    std::filesystem::remove_all(assets);
}

// A picture drawn into a box of another shape keeps its own proportions, in a view and
// on an item's tile in the bag alike: a 2:1 picture in a square box leaves bands above
// and below it.
TEST_F(RenderTest, PicturesKeepTheirProportionsInABoxOfAnotherShape) {
    const auto assets = test::scratchFolder("keyhole-render-shapes");
    std::filesystem::create_directories(assets / "pictures");
    std::ofstream(assets / "pictures" / "wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
        << R"(<rect x="0" y="0" width="20" height="10" fill="#ff0000"/></svg>)";
    // The first pass leaves the art style out and the second asks for the icon style, so both ways
    // of placing a picture are checked against the same points.
    for (const char* style : {"", " art=icon"}) {
        SCOPED_TRACE(style);
        const Rendered out = render(
            std::string("object thing button on=1 at=60,10,80,80 picture=wide.svg") + style + "\n",
            {}, 200, 100, assets);
        EXPECT_TRUE(near(out.at(100, 50), desktop::rgb(0xff0000))) << show(out.at(100, 50));
        EXPECT_TRUE(near(out.at(70, 50), desktop::rgb(0xff0000))) << show(out.at(70, 50));
        // The box is 80 by 80 from (60, 10). A 2:1 picture as wide as that is 40 high and covers y
        // 30 to 70, so rows 18 and 82 lie in the empty bands. A stretched picture would be red
        // there.
        for (const int y : {18, 82}) {
            EXPECT_FALSE(near(out.at(100, y), desktop::rgb(0xff0000), 60)) << y;
        }
    }
    std::filesystem::remove_all(assets);
}

// A broken picture file is named in a message of the game's own, with nothing from the
// decoding library on the terminal, and its object keeps its drawn look.
TEST_F(RenderTest, ABrokenPictureFileIsNamedAndItsObjectDrawnAsBefore) {
    const auto assets = test::scratchFolder("keyhole-render-broken");
    std::filesystem::create_directories(assets / "pictures");
    const std::string whole = test::pngOf(8, 8, 0xff0000);
    std::string broken = whole;
    broken[broken.size() / 2] ^= 0x55;  // a bad checksum in the middle of its data
    std::ofstream(assets / "pictures" / "broken.png", std::ios::binary) << broken;
    // A folder with a picture's name exists but has no bytes to decode, so it must take the same
    // path as the damaged file.
    std::filesystem::create_directory(assets / "pictures" / "folder.png");
    const std::string plain = "object tile button on=1 at=60,30,40,40 art=tile";
    const Rendered expected = render(plain + "\n", {}, 200, 100, assets);
    for (const char* name : {"broken.png", "folder.png"}) {
        SCOPED_TRACE(name);
        auto content =
            test::buildFixture(kHeader + plain + " picture=" + name + "\n", test::genericModules());
        Stage stage(content, {}, 1);
        stage.launch();
        SurfaceHandle surface(
            SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888));
        desktop::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
        ::testing::internal::CaptureStderr();
        {
            // The view lives in a scope of its own so that it is destroyed while stderr is still
            // captured, and whatever it writes until then is counted.
            desktop::StageRenderer view(renderer.get(), *fonts_, assets);
            view.draw(stage);
            SDL_RenderPresent(renderer.get());
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the text begins with this path and message.
        EXPECT_EQ(
            said.rfind(
                (assets / "pictures" / name).string() + ": not a picture that can be drawn (", 0),
            0u)
            << said;
        // A single line break leaves no room for a second report or for a decoder's own line.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE((Rendered{std::move(surface)}.sameAs(expected)));
    }
    std::filesystem::remove_all(assets);
}

// A picture the game received shows inside its holder once decoded; bytes that are no
// picture leave the holder as it was drawn without one.
TEST_F(RenderTest, AReceivedPictureShowsInItsHolderAndABadOneLeavesItAsItWas) {
    const std::string holder = "object holder clip on=1 at=20,10,160,80 frames=1 art=panel\n";
    // The bytes go into a std::string, which keeps its length, so the zero bytes of a binary
    // picture do not cut it short.
    auto with = [&](std::string bytes) {
        return render(holder, [&](Stage& s) {
            s.object(s.find("holder")).picture = std::make_shared<const std::string>(bytes);
        });
    };
    const Rendered bare = render(holder);
    const Rendered green = with(test::pngOf(16, 8, 0x00ff00));
    EXPECT_TRUE(near(green.at(100, 50), desktop::rgb(0x00ff00))) << show(green.at(100, 50));
    // Twice as wide as high, fitted within the holder's edges, which still show.
    EXPECT_TRUE(near(green.at(50, 30), desktop::rgb(0x00ff00))) << show(green.at(50, 30));
    // Four pixels inside the holder's left edge, the picture has not covered the panel: it is
    // fitted to a smaller area than the holder's full 160 by 80.
    EXPECT_TRUE(near(green.at(24, 50), bare.at(24, 50))) << show(green.at(24, 50));
    std::string broken = test::pngOf(16, 8, 0x00ff00);
    broken[broken.size() / 2] ^= 0x55;
    // The four inputs fail at different points: damaged data, a PNG signature with nothing valid
    // behind it, a GIF header that claims 9000 by 9000 pixels, and text that is no picture at all.
    for (const std::string& bad :
         {broken, std::string("\x89PNG\r\n\x1a\nnot really"), test::gifHeader(9000, 9000),
          std::string("<html>Not found</html>")}) {
        // The whole picture is compared, so a half decoded image or a placeholder would fail as
        // well.
        EXPECT_TRUE(with(bad).sameAs(bare)) << bad.substr(0, 12);
    }
}

// The window's renderer draws a frame only when its picture changed; the copies that
// stood still since the frame before come from a kept layer, which must never show a
// state that is gone.
TEST_F(RenderTest, KeptLayerShowsTheSamePictureAsAFreshDrawing) {
    const std::string objects =
        "object a button on=1 at=10,10,40,40 art=tile\n"
        "object b button on=1 at=60,10,40,40 art=tile\n"
        "object c button on=1 at=110,10,40,40 art=tile\n"
        "object m button on=1 at=20,70,160,20 art=bar-fill\n";
    auto content = test::buildFixture(kHeader + objects, test::genericModules());
    ASSERT_TRUE(content);
    Stage stage(content, {}, 1);
    stage.launch();
    // Twice the stage's size in both directions, so there are no bars and one stage unit is two
    // pixels.
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888));
    desktop::RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
    desktop::StageRenderer view(renderer.get(), *fonts_, KEYHOLE_TEST_ASSETS);
    // The reference comes from a separate offscreen drawing of the same stage, which cannot reuse
    // anything that this test's view has kept.
    auto fresh = [&] {
        return Rendered{desktop::drawOffscreen(stage, *fonts_, KEYHOLE_TEST_ASSETS, 400, 200)};
    };
    auto drawn = [&] {
        SDL_RenderPresent(renderer.get());
        return Rendered{SurfaceHandle(SDL_DuplicateSurface(target.get()))};
    };
    EXPECT_TRUE(view.draw(stage));
    // draw returns whether it painted anything, and an unchanged stage gives false. The true
    // results below thus show that a change was noticed, and the comparisons that it was painted
    // correctly.
    EXPECT_FALSE(view.draw(stage)) << "nothing changed";
    const ObjectId b = stage.find("b"), m = stage.find("m");
    // The middle tile changes frame after frame: what is under it and after it stays.
    for (std::uint32_t tint : {0xff0000u, 0x00ff00u, 0x0000ffu}) {
        stage.object(b).setTint(tint);
        // From one round to the next the other objects stand still, so a kept layer can serve them
        // while b is painted anew.
        EXPECT_TRUE(view.draw(stage));
        EXPECT_TRUE(drawn().sameAs(fresh())) << std::hex << tint;
    }
    // Then something under it changes too, and one tile goes.
    stage.object(m).width = 40;
    // Together with the mask above, this changes objects that stood still through the loop, so a
    // layer kept from those rounds would show the old mask and the vanished tile.
    stage.object(stage.find("a")).visible = false;
    EXPECT_TRUE(view.draw(stage));
    EXPECT_TRUE(drawn().sameAs(fresh()));
    // A mask widened by less than a pixel of the output changes nothing seen.
    stage.object(m).width += 0.1;
    // The step of 0.1 is 0.2 of a pixel at scale 2. The stage differs, but the picture does not,
    // so draw has nothing to do.
    EXPECT_FALSE(view.draw(stage));
    // Forces a full drawing although the picture is the same, which also shows that the result
    // still agrees with a fresh one.
    view.invalidate();
    EXPECT_TRUE(view.draw(stage));
    EXPECT_TRUE(drawn().sameAs(fresh()));
}

// Views one tap away are painted ahead from copies of the game: the game and the frame
// drawn stay as they were, and the view reached shows what a fresh drawing shows.
TEST_F(RenderTest, PaintingAheadLeavesTheGameAndTheDrawnFrameAlone) {
    Stage stage(test::shippedContent(), {}, 1);
    stage.launch();
    stage.advanceTime(3000);
    // The rest relies on this view having been reached, so the test stops here if the time
    // advanced was not enough.
    ASSERT_EQ(stage.frameLabel(), "mm");
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888));
    desktop::RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
    desktop::StageRenderer view(renderer.get(), *fonts_, KEYHOLE_TEST_ASSETS);
    EXPECT_TRUE(view.draw(stage));
    ASSERT_TRUE(view.viewsAhead());
    // Counts the views painted ahead. The loop runs until paintAhead returns false, so it relies
    // on that call running out of work for an unchanged stage.
    int painted = 0;
    while (view.paintAhead(stage)) ++painted;
    EXPECT_GT(painted, 0);
    EXPECT_EQ(stage.frameLabel(), "mm");
    // A false result shows that painting ahead left the view's record of the last drawn frame
    // intact; otherwise it would paint this one again.
    EXPECT_FALSE(view.draw(stage)) << "the frame drawn is not the one on screen any more";
    const Rect options = stage.boundsOf(stage.find("options_btn"));
    // Taps the middle of the button, using its bounds in stage units and not in the pixels of the
    // 640 by 360 output.
    stage.tapAt(options.x + options.w / 2, options.y + options.h / 2);
    ASSERT_EQ(stage.frameLabel(), "options");
    EXPECT_TRUE(view.draw(stage));
    SDL_RenderPresent(renderer.get());
    const Rendered drawn{SurfaceHandle(SDL_DuplicateSurface(target.get()))};
    // The offscreen drawing has painted nothing ahead. A match means that what was prepared from a
    // copy of the game fits the view as it was really reached.
    EXPECT_TRUE(
        drawn.sameAs({desktop::drawOffscreen(stage, *fonts_, KEYHOLE_TEST_ASSETS, 640, 360)}));
}

}  // namespace
}  // namespace keyhole
