/*
 * Feeds SDL events to the desktop app and reads from the recorded sounds what reached the stage.
 * Each handler in the small fixture plays a sound of its own, so a list of sound names tells which
 * object was hit and in what order. Events normally go through SDL's queue, from there to the app,
 * the stage and the recorder; tests of the clock hand them to the app directly. The later tests
 * ask instead when the app wants to draw, and what an author's tools print and show.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/desktop/author_mode.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/stage_renderer.h"
#include "support/fixture.h"
#include "support/offscreen_sdl.h"

namespace keyhole {
namespace {

using test::Recorder;

// Registered by name as the stage's focus handlers in SetUp; the clock test also uses "lost" as
// what its timer calls.
void lost(const Call& call) { call.stage().play("Lost"); }
void gained(const Call& call) { call.stage().play("Gained"); }

// Two halves of a 200x100 stage that say which was tapped, and the buttons Escape
// looks for.
const char* kAssets = R"(
stage width=200 height=100 frames=1 frame-ms=18
object left button on=1 at=0,0,100,100 layer=1 art=hotspot
object right button on=1 at=100,0,100,100 layer=1 art=hotspot
object s01_back button on=1 at=60,80,80,20 layer=5 art=back
object menu_btn button on=1 at=0,0,40,20 layer=5 art=button
object close1_btn button on=1 at=160,0,40,20 layer=5 art=close visible=false
)";

// Only `left` has a press binding beside its tap, so a full click on it gives two sounds and shows
// their order, while `right` answers to the tap alone.
const ContentModule& inputModule() {
    static const ContentModule module{
        .name = "input",
        .actions = {{"lost", lost, ""}, {"gained", gained, ""}},
        .sounds = {{"Left", "a"},
                   {"Right", "b"},
                   {"Down", "c"},
                   {"Back", "d"},
                   {"Menu", "e"},
                   {"Close", "f"},
                   {"Lost", "g"},
                   {"Gained", "h"}},
        .frames = {{1,
                    {
                        tap("left", "play", {"Left"}),
                        press("left", "play", {"Down"}),
                        tap("right", "play", {"Right"}),
                        tap("s01_back", "play", {"Back"}),
                        tap("menu_btn", "play", {"Menu"}),
                        tap("close1_btn", "play", {"Close"}),
                    }}},
    };
    return module;
}

using Events = std::vector<std::string>;

// The stage in a 1000x1000 window: scaled five times, with bars of 250 above and below.
class InputTest : public ::testing::Test {
protected:
    // The order matters: SDL has to be up before the window is made, the renderer needs the
    // window, and the app takes references to a stage and a view that must already exist.
    void SetUp() override {
        const auto& fonts = test::offscreenSdl();
        auto modules = test::genericModules();
        modules.push_back(&inputModule());
        content_ = test::buildFixture(kAssets, modules);
        ASSERT_TRUE(content_);
        window_.reset(SDL_CreateWindow("test", 0, 0, 1000, 1000, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window_) << SDL_GetError();
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer_) << SDL_GetError();
        stage_ = std::make_unique<Stage>(content_, recorder_.services(), 1);
        view_ =
            std::make_unique<desktop::StageRenderer>(renderer_.get(), fonts, KEYHOLE_TEST_ASSETS);
        app_ =
            std::make_unique<desktop::DesktopApp>(window_.get(), renderer_.get(), *stage_, *view_);
        stage_->launch();
        stage_->setFocusHandlers("lost", "gained");
        // Making a window puts events of its own on the queue. They are dropped here, and the
        // sounds of the launch below, so that a test's first push returns only what it caused.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        recorder_.take();
    }

    // Puts the events on SDL's queue and lets the app take them from there.
    Events push(std::vector<SDL_Event> events) {
        // SDL copies the event into its queue and returns 1; 0 would mean that a filter dropped
        // it, a negative number an error.
        for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) app_->handle(e);
        // Taking the record also empties it, so each push reports on its own events alone.
        return recorder_.take();
    }

    // `which` tells a real mouse from the clicks SDL makes out of touches, which carry
    // SDL_TOUCH_MOUSEID.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Finger positions are fractions of the window, not pixels: (0.75, 0.5) is pixel (750, 500)
    // here, or stage (150, 50).
    static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event click(int x, int y, Uint32 type) { return mouse(type, x, y); }
    // The timestamp counts only when the event is handed straight to the app, since SDL_PushEvent
    // stamps the event anew.
    static SDL_Event window(Uint8 what, Uint32 timestamp = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.common.timestamp = timestamp;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    }

    // Members are destroyed from the last to the first, and this order relies on it: the app goes
    // before the view and stage it refers to, the view before its renderer, the renderer before
    // its window, and the recorder outlives the stage that reports to it.
    Recorder recorder_;
    std::shared_ptr<const Content> content_;
    desktop::WindowHandle window_;
    desktop::RendererHandle renderer_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<desktop::StageRenderer> view_;
    std::unique_ptr<desktop::DesktopApp> app_;
};

TEST_F(InputTest, ClickTapsTheObjectUnderItThroughTheLetterbox) {
    struct Case {
        int x, y;
        Events expected;
    };
    // A pixel maps to stage x / 5 and (y - 250) / 5. So (500, 700) is (100, 90), which lies both
    // in `right` and in `s01_back`; layer 5 wins over layer 1.
    const Case cases[] = {
        {250, 500, {"sound Down", "sound Left"}},  // stage (50, 50)
        {750, 500, {"sound Right"}},               // stage (150, 50)
        {500, 700, {"sound Back"}},                // stage (100, 90): the back button on top
        {495, 500, {"sound Down", "sound Left"}},  // stage (99, 50), the last column of the left
        {505, 500, {"sound Right"}},               // stage (101, 50)
        {500, 100, {}},                            // the bar above the stage
        {500, 900, {}},                            // the bar below it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(push({click(c.x, c.y, SDL_MOUSEBUTTONDOWN), click(c.x, c.y, SDL_MOUSEBUTTONUP)}),
                  c.expected)
            << "click at " << c.x << "," << c.y;
    }
}

TEST_F(InputTest, FingerTapsTheObjectUnderItAndItsImitatedClickIsSkipped) {
    EXPECT_EQ(push({finger(SDL_FINGERDOWN, 0.75f, 0.5f), finger(SDL_FINGERUP, 0.75f, 0.5f)}),
              (Events{"sound Right"}));
    // What SDL makes of a touch for programs that only read the mouse.
    EXPECT_EQ(push({finger(SDL_FINGERDOWN, 0.25f, 0.5f),
                    mouse(SDL_MOUSEBUTTONDOWN, 250, 500, SDL_TOUCH_MOUSEID),
                    finger(SDL_FINGERUP, 0.25f, 0.5f),
                    mouse(SDL_MOUSEBUTTONUP, 250, 500, SDL_TOUCH_MOUSEID)}),
              (Events{"sound Down", "sound Left"}));
    // Here the imitated click comes after the finger has lifted. No touch is under way any more,
    // so only the click's SDL_TOUCH_MOUSEID can tell that it is not a second tap.
    EXPECT_EQ(push({finger(SDL_FINGERDOWN, 0.25f, 0.5f), finger(SDL_FINGERUP, 0.25f, 0.5f),
                    mouse(SDL_MOUSEBUTTONDOWN, 250, 500, SDL_TOUCH_MOUSEID),
                    mouse(SDL_MOUSEBUTTONUP, 250, 500, SDL_TOUCH_MOUSEID)}),
              (Events{"sound Down", "sound Left"}));
}

TEST_F(InputTest, PressGoesOffAtDownAndTapOnlyOverThePressedObject) {
    // Down and up are pushed separately, so the app has to remember the pressed object between
    // them. The release over `right` gives no tap to either half, and it ends the press, so the
    // next click starts afresh.
    EXPECT_EQ(push({click(250, 500, SDL_MOUSEBUTTONDOWN)}), (Events{"sound Down"}));
    EXPECT_EQ(push({click(750, 500, SDL_MOUSEBUTTONUP)}), Events{});
    // Down in the bar, up over an object: no tap.
    EXPECT_EQ(push({click(750, 100, SDL_MOUSEBUTTONDOWN), click(750, 500, SDL_MOUSEBUTTONUP)}),
              Events{});
    // A second finger does nothing while the first is down.
    EXPECT_EQ(push({finger(SDL_FINGERDOWN, 0.75f, 0.5f, 1), finger(SDL_FINGERDOWN, 0.25f, 0.5f, 2),
                    finger(SDL_FINGERUP, 0.25f, 0.5f, 2), finger(SDL_FINGERUP, 0.75f, 0.5f, 1)}),
              (Events{"sound Right"}));
}

TEST_F(InputTest, EscapeTapsTheCloseThenTheBackThenTheMenuButton) {
    struct Case {
        bool close, back, menu;
        Events expected;
    };
    const Case cases[] = {
        {false, true, true, {"sound Back"}},
        {true, true, true, {"sound Close"}},
        {false, false, true, {"sound Menu"}},
        {false, false, false, {}},
    };
    // Visibility is set straight on the objects, and all three flags are set in each case, so
    // nothing carries over from the one before.
    for (const Case& c : cases) {
        stage_->object(stage_->find("close1_btn")).visible = c.close;
        stage_->object(stage_->find("s01_back")).visible = c.back;
        stage_->object(stage_->find("menu_btn")).visible = c.menu;
        EXPECT_EQ(push({key(SDLK_ESCAPE)}), c.expected)
            << "close " << c.close << ", back " << c.back << ", menu " << c.menu;
    }
    // An untappable back button is passed over.
    stage_->object(stage_->find("menu_btn")).visible = true;
    // The last case hid all three buttons, so two are brought back, while the close button stays
    // hidden and cannot take the key.
    stage_->object(stage_->find("s01_back")).visible = true;
    stage_->object(stage_->find("s01_back")).tappable = false;
    EXPECT_EQ(push({key(SDLK_ESCAPE)}), (Events{"sound Menu"}));
}

TEST_F(InputTest, FocusLossAndReturnReachTheStageOnce) {
    EXPECT_EQ(push({window(SDL_WINDOWEVENT_FOCUS_LOST)}), (Events{"sound Lost"}));
    // The focus is already away, so minimizing is no second loss, and restoring is no return until
    // the focus itself comes back.
    EXPECT_EQ(push({window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)}),
              Events{});
    EXPECT_EQ(push({window(SDL_WINDOWEVENT_FOCUS_GAINED)}), (Events{"sound Gained"}));
    // Minimizing with the focus still held counts as a loss by itself, and restoring alone is then
    // enough to undo it.
    EXPECT_EQ(push({window(SDL_WINDOWEVENT_MINIMIZED)}), (Events{"sound Lost"}));
    EXPECT_EQ(push({window(SDL_WINDOWEVENT_RESTORED)}), (Events{"sound Gained"}));
}

TEST_F(InputTest, GameTimeFollowsEventTimestamps) {
    // Tick 1000 becomes the stage's time 0, so the timer of 300 is due at tick 1300.
    app_->startClock(1000);
    stage_->startTimer(kNoObject, 300, 0, 1, "lost");
    EXPECT_EQ(app_->msUntilNextTimer(1000), 300);
    // Handed over directly because the queue would replace the timestamp with SDL's own clock.
    app_->handle(window(SDL_WINDOWEVENT_EXPOSED, 1200));
    EXPECT_EQ(stage_->now(), 200);
    EXPECT_EQ(recorder_.take(), Events{});
    // The wait is reckoned from the tick given, 1300 - 1250, although the stage's own time still
    // stands at 200.
    EXPECT_EQ(app_->msUntilNextTimer(1250), 50);
    app_->handle(window(SDL_WINDOWEVENT_EXPOSED, 1300));
    EXPECT_EQ(stage_->now(), 300);
    EXPECT_EQ(recorder_.take(), (Events{"sound Lost"}));
    // An event stamped before the last one does not turn the clock back.
    app_->handle(window(SDL_WINDOWEVENT_EXPOSED, 1250));
    EXPECT_EQ(stage_->now(), 300);
    // Timestamps wrap after 49 days.
    app_->startClock(0xfffffff0u);
    // Unsigned subtraction carries over the wrap: 0x10 - 0xfffffff0 is 0x20, or 32, and 300 + 32 =
    // 332.
    app_->advanceTo(0x10u);
    EXPECT_EQ(stage_->now(), 332);
    // The only timer has gone off, and -1 says that none is waiting.
    EXPECT_EQ(app_->msUntilNextTimer(0x10u), -1);
}

TEST_F(InputTest, OnlyWhatCanChangeThePictureAsksForADraw) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 500;
    // What the other threads push, taken off the queue to be handed over one at a time.
    auto pushed = [](const std::function<void()>& wakeUp) {
        wakeUp();
        SDL_PumpEvents();
        SDL_Event event{};
        // Asking only for the range of user events takes the posted wake-up and leaves window
        // events on the queue alone. The copy is pushed again when its case comes up.
        EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1);
        return event;
    };
    const SDL_Event wake = pushed(app_->wakeUp());
    const SDL_Event pictureReady = pushed(app_->pictureWakeUp());
    struct Case {
        const char* what;
        SDL_Event event;
        bool draws;
    };
    const Case cases[] = {
        {"mouse motion", motion, false},
        {"a wake-up with nothing delivered", wake, false},
        {"a picture decoded", pictureReady, true},
        {"a click", click(300, 500, SDL_MOUSEBUTTONDOWN), true},
        {"the window exposed", window(SDL_WINDOWEVENT_EXPOSED), true},
        {"the window resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), true},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), true},
    };
    for (const Case& c : cases) {
        // Drawing first clears the wish to draw, so what is asked for afterwards comes from this
        // case's event alone.
        app_->draw();
        ASSERT_FALSE(app_->needsDraw());
        push({c.event});
        EXPECT_EQ(app_->needsDraw(), c.draws) << c.what;
    }
}

TEST_F(InputTest, ADrawPresentsOnlyAChangedPicture) {
    EXPECT_TRUE(app_->draw());
    EXPECT_FALSE(app_->draw());
    // No event announces this change, yet the next draw presents it: drawing finds out for itself
    // whether the picture differs from the last one.
    stage_->object(stage_->find("close1_btn")).visible = true;
    EXPECT_TRUE(app_->draw());
    EXPECT_FALSE(app_->draw());
    // The window's contents were lost: drawn again though the picture is the same.
    push({window(SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_TRUE(app_->draw());
}

TEST_F(InputTest, AnAuthorsClickWithCtrlPrintsWhatItIsOnInsteadOfTapping) {
    std::ostringstream printed;
    desktop::AuthorMode author(printed);
    // The app is given a pointer, so the author mode has to live for as long as events are pushed.
    app_->setAuthor(&author);
    // Mouse button events carry no modifier keys, so Ctrl is set in SDL's keyboard state. That
    // state is shared by the whole process and is put back before the checks.
    SDL_SetModState(KMOD_LCTRL);
    const Events tapped =
        push({click(250, 500, SDL_MOUSEBUTTONDOWN), click(250, 500, SDL_MOUSEBUTTONUP)});
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(tapped, Events{});
    EXPECT_EQ(printed.str(), "fixture.assets:3: left at=0,0,100,100 layer=1\n");
    // Without Ctrl the click taps as ever.
    EXPECT_EQ(push({click(250, 500, SDL_MOUSEBUTTONDOWN), click(250, 500, SDL_MOUSEBUTTONUP)}),
              (Events{"sound Down", "sound Left"}));
}

TEST_F(InputTest, AnAuthorsOverlayFollowsThePointerAndItsKey) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 500;
    SDL_Event moved = motion;
    moved.motion.x = 320;
    std::ostringstream printed;
    desktop::AuthorMode author(printed);
    app_->setAuthor(&author);
    struct Case {
        const char* what;
        SDL_Event event;
        bool draws;
    };
    // These cases build on each other and must keep their order. The overlay starts shown, the
    // first key press hides it and the second brings it back. The fifth case moves the pointer
    // from 320 back to 300, so it is the hidden overlay, not a pointer at rest, that makes a draw
    // needless.
    const Case cases[] = {
        {"the pointer over the stage", motion, true},
        {"the pointer still", motion, false},
        {"the pointer moved", moved, true},
        {"the key", key(SDLK_o), true},
        {"the pointer moved under the hidden overlay", motion, false},
        {"the key again", key(SDLK_o), true},
    };
    for (const Case& c : cases) {
        app_->draw();
        ASSERT_FALSE(app_->needsDraw());
        push({c.event});
        EXPECT_EQ(app_->needsDraw(), c.draws) << c.what;
    }
    EXPECT_TRUE(author.overlayShown());
}

}  // namespace
}  // namespace keyhole
