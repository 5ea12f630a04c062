#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
    // Work handed to the game after each batch of events (the network's replies); it
    // says whether the game received anything.
    void setBetweenEvents(std::function<bool()> work) { betweenEvents_ = std::move(work); }
    // Shows a short note over the view for a few seconds.
    void showNote(std::string note);
    // Wake the loop from another thread: to take what has come (the network's replies,
    // handed over between events), and to draw a picture decoded there.
    std::function<void()> wakeUp() const;
    std::function<void()> pictureWakeUp() const;

    // Where a point of the window (SDL's window coordinates) or a finger (0..1 across
    // the window) lies on the stage; nothing over the bars.
    std::optional<Point> stageAtWindow(double x, double y) const;
    std::optional<Point> stageAtFinger(double x, double y) const;

private:
    static constexpr std::uint32_t kNoteMs = 6000;

    void updateActive();
    // How long the loop may wait for events: until the next timer or the note's end.
    int msUntilWake(std::uint32_t ticks) const;
    // Takes the note away once its time is up.
    void endNote(std::uint32_t ticks);
    void pressEscape();
    void toggleFullscreen();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Stage& stage_;
    StageRenderer& view_;
    PointerInput pointer_;
    std::function<bool()> betweenEvents_;
    std::uint32_t lastTicks_ = 0;
    Uint32 wakeUp_ = SDL_RegisterEvents(2);  // and the next: event types of the game's own
    bool noteShown_ = false;
    std::uint32_t noteUntil_ = 0;
    bool dirty_ = true;
    bool focused_ = true, minimized_ = false, background_ = false;
    bool active_ = true;
};

}  // namespace keyhole::desktop
