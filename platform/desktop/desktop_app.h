#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/desktop/author_mode.h"
#include "platform/desktop/feedback.h"
#include "platform/desktop/geometry.h"
#include "platform/desktop/pointer_input.h"
#include "platform/desktop/stage_renderer.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// The game in a window: SDL's events turned into the stage's taps, presses, time and
// focus, and the stage drawn when its picture changed. Only what can change the picture
// (a tap, a timer, a reply, the window shown anew) leads to a draw: moving the mouse
// alone does not.
class DesktopApp {
public:
    DesktopApp(SDL_Window* window, SDL_Renderer* renderer, Stage& stage, StageRenderer& view);

    // The game's clock follows SDL's timestamps from this one on.
    void startClock(std::uint32_t ticks) { lastTicks_ = ticks; }
    // Moves the game's clock to an SDL timestamp, firing the timers that fall due.
    void advanceTo(std::uint32_t ticks);
    // Handles one event; false once the window was closed.
    bool handle(const SDL_Event& event);
    // Draws the frame and presents it when its picture changed; true when it did.
    bool draw();
    bool needsDraw() const { return dirty_; }
    // Milliseconds from the timestamp until the next timer is due; -1 when none is set.
    int msUntilNextTimer(std::uint32_t ticks) const;
    // Runs until the window is closed, or until `afterFrame` (called after each frame
    // shown) returns false.
    void run(const std::function<bool(const Stage&)>& afterFrame = {});
    // What the game tells with pictures as well as sounds; drawn over the stage.
    void setFeedback(Feedback* feedback) { feedback_ = feedback; }
    // The author's aids (keyhole --author): the overlay follows the pointer, O shows and
    // hides it, a click with Ctrl held prints what it is on instead of tapping, and the
    // live reload is looked at between events.
    void setAuthor(AuthorMode* author) { author_ = author; }
    // Work handed to the game after each batch of events (the network's replies); it
    // says whether the game received anything.
    void setBetweenEvents(std::function<bool()> work) { betweenEvents_ = std::move(work); }
    // Wake the loop from another thread: to take what has come (the network's replies,
    // handed over between events), and to draw a picture decoded there.
    std::function<void()> wakeUp() const;
    std::function<void()> pictureWakeUp() const;

    // Where a point of the window (SDL's window coordinates) or a finger (0..1 across
    // the window) lies on the stage; nothing over the bars.
    std::optional<Point> stageAtWindow(double x, double y) const;
    std::optional<Point> stageAtFinger(double x, double y) const;

private:
    void updateActive();
    // A finger or the mouse goes down or up at a point of the stage.
    void pointerAt(std::int64_t pointer, bool down, std::optional<Point> at);
    // The effects of the moment handed to the view; true while they move.
    bool updateEffects();
    void pressEscape();
    void toggleFullscreen();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Stage& stage_;
    StageRenderer& view_;
    PointerInput pointer_;
    std::function<bool()> betweenEvents_;
    Feedback* feedback_ = nullptr;
    AuthorMode* author_ = nullptr;
    bool inspecting_ = false;  // a click with Ctrl held is down: its release taps nothing
    std::uint32_t lastTicks_ = 0;
    Uint32 wakeUp_ = SDL_RegisterEvents(2);  // and the next: event types of the game's own
    bool dirty_ = true;
    bool focused_ = true, minimized_ = false, background_ = false;
    bool active_ = true;
};

}  // namespace keyhole::desktop
