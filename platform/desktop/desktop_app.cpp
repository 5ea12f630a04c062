/*
 * Feeds SDL's events, time and focus to the stage and decides when a frame is drawn. An event
 * first moves the stage's clock to its timestamp, then pointer positions are mapped through the
 * letterbox and passed on as presses and releases. Whatever may change the picture sets dirty_,
 * which run() looks at after a batch of events and draw() clears. Three window flags fold into one
 * active state, and the stage hears of its changes alone. Before startClock() lastTicks_ is 0, so
 * a first advance without it would count all the time since SDL started.
 */
#include "platform/desktop/desktop_app.h"

#include <algorithm>
#include <limits>

namespace keyhole::desktop {

namespace {

// Mouse and keyboard share one id space with the fingers, whose ids are cast to the same type, so
// they take the two lowest values to stay apart.
constexpr std::int64_t kMousePointer = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kKeyPointer = kMousePointer + 1;
// How often an author's edits are looked for while nothing else happens.
constexpr int kAuthorLookMs = 250;

}  // namespace

DesktopApp::DesktopApp(SDL_Window* window, SDL_Renderer* renderer, Stage& stage,
                       StageRenderer& view)
    : window_(window), renderer_(renderer), stage_(stage), view_(view) {}

void DesktopApp::advanceTo(std::uint32_t ticks) {
    // Differences of 32-bit timestamps stay right across their wrap.
    const auto delta = static_cast<std::int32_t>(ticks - lastTicks_);
    // A queued event can carry a timestamp older than the last advance; it is ignored so that the
    // clock never runs backwards. Across the wrap, from 0xFFFFFFF0 to 0x10 is still 32 ms.
    if (delta <= 0) return;
    lastTicks_ = ticks;
    const auto& timers = stage_.timers();
    // Asked before the stage's time moves, since the test adds delta to the old now(). Time
    // passing with no timer due needs no new frame.
    const bool due = std::any_of(timers.begin(), timers.end(),
                                 [&](const Timer& t) { return t.due <= stage_.now() + delta; });
    stage_.advanceTime(delta);
    if (due) dirty_ = true;
}

// Time since the last advance is added to the stage's clock first: with now() at 5000, 30 ms
// elapsed and a timer due at 5200, the answer is 170. An overdue timer gives 0, and a distant one
// is capped at a second, after which the caller simply asks again.
int DesktopApp::msUntilNextTimer(std::uint32_t ticks) const {
    const auto& timers = stage_.timers();
    if (timers.empty()) return -1;
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    for (const Timer& t : timers) next = std::min(next, t.due);
    const std::int64_t now = stage_.now() + static_cast<std::int32_t>(ticks - lastTicks_);
    return static_cast<int>(std::clamp<std::int64_t>(next - now, 0, 1000));
}

// Scales by the ratio of output to window size: at 1600 output pixels over an 800-point window, x
// = 100 becomes 200. A window without area gives nothing, which also keeps the division from zero.
std::optional<Point> DesktopApp::stageAtWindow(double x, double y) const {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    if (windowW <= 0 || windowH <= 0) return std::nullopt;
    // On high-density screens the window's points are several output pixels each.
    return view_.letterbox(stage_.content())
        .toStage({x * outputW / windowW, y * outputH / windowH});
}

std::optional<Point> DesktopApp::stageAtFinger(double x, double y) const {
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    return view_.letterbox(stage_.content()).toStage({x * outputW, y * outputH});
}

// While the panel is open neither press nor release reaches the stage; closing waits for the
// release, so the press of that same tap finds the panel still open and is swallowed too.
void DesktopApp::pointerAt(std::int64_t pointer, bool down, std::optional<Point> at) {
    dirty_ = true;
    // An open walkthrough panel takes the taps: one closes it.
    if (feedback_ && feedback_->panelOpen()) {
        if (!down) feedback_->closePanel();
        return;
    }
    if (down) {
        pointer_.down(stage_, pointer, at);
        return;
    }
    // Feedback is told before the release is passed on, while the stage is still as it was when
    // tapped.
    if (feedback_ && at) feedback_->tapping(stage_, *at, SDL_GetTicks());
    pointer_.up(stage_, pointer, at);
}

// One timestamp serves all three calls, so the effects handed to the view and the answer about
// movement belong to the same moment.
bool DesktopApp::updateEffects() {
    if (!feedback_) return false;
    const std::uint32_t now = SDL_GetTicks();
    feedback_->observe(stage_, now);
    view_.setEffects(feedback_->effectsAt(now));
    return feedback_->moving(now);
}

bool DesktopApp::handle(const SDL_Event& event) {
    // Timers that fell due before this event fire first, so the input meets the stage as it stood
    // at that time.
    advanceTo(event.common.timestamp);
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEWHEEL:
            if (feedback_ && feedback_->panelOpen()) {
                feedback_->scrollPanel(-event.wheel.y);
                dirty_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; their imitation mouse clicks are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            const std::optional<Point> at = stageAtWindow(event.button.x, event.button.y);
            // The flag is set even over the bars, and the release is matched by the flag and not
            // by Ctrl, so letting go of Ctrl before the button still taps nothing.
            if (author_ && event.type == SDL_MOUSEBUTTONDOWN && (SDL_GetModState() & KMOD_CTRL)) {
                if (at) author_->printObjectAt(stage_, *at);
                inspecting_ = true;
                break;
            }
            if (inspecting_ && event.type == SDL_MOUSEBUTTONUP) {
                inspecting_ = false;
                break;
            }
            pointerAt(kMousePointer, event.type == SDL_MOUSEBUTTONDOWN, at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (author_ && event.motion.which != SDL_TOUCH_MOUSEID &&
                author_->pointerAt(stageAtWindow(event.motion.x, event.motion.y))) {
                dirty_ = true;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            pointerAt(static_cast<std::int64_t>(event.tfinger.fingerId),
                      event.type == SDL_FINGERDOWN,
                      stageAtFinger(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            // A held key sends repeats, which would flip the toggles below back and forth.
            if (event.key.repeat) break;
            // An open panel takes the key for itself; the stage gets it on the next press.
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && feedback_ &&
                feedback_->panelOpen()) {
                feedback_->closePanel();
                dirty_ = true;
            } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                pressEscape();
            }
            if (key == SDLK_h) {
                view_.showHintLabels(!view_.hintLabelsShown());
                dirty_ = true;
            }
            if (key == SDLK_o && author_) {
                author_->toggleOverlay();
                dirty_ = true;
            }
            if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
                toggleFullscreen();
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    view_.invalidate();
                    dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (author_ && author_->pointerAt(std::nullopt)) dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    break;
                default:
                    break;
            }
            // Runs after any window event, which is harmless because updateActive() returns when
            // the combined state is unchanged.
            updateActive();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            updateActive();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            updateActive();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // SDL's textures do not survive a device reset, so they are dropped before the view is
            // asked to paint anew.
            view_.dropTextures();
            view_.invalidate();
            dirty_ = true;
            break;
        default:
            // The plain wakeUp_ event needs no case: its arrival ends the wait in run(), which
            // then calls betweenEvents_ and redraws if that says so.
            if (event.type == wakeUp_ + 1) dirty_ = true;  // a picture was decoded
            break;
    }
    return true;
}

// Reports transitions, not events: minimizing a window that has already lost focus tells the stage
// nothing more. On the way out, presses still held are cancelled before the stage hears that focus
// is lost.
void DesktopApp::updateActive() {
    const bool active = focused_ && !minimized_ && !background_;
    if (active == active_) return;
    active_ = active;
    dirty_ = true;
    if (active) {
        stage_.focusGained();
    } else {
        pointer_.cancel();
        stage_.focusLost();
    }
}

// Plays the key as a full tap on the centre of the target object, under its own pointer id so that
// it does not mix with a mouse button or finger already down. With no target the key does nothing.
void DesktopApp::pressEscape() {
    const ObjectId target = escapeTarget(stage_);
    if (target == kNoObject) return;
    const Point centre = centreOf(stage_.boundsOf(target));
    pointer_.down(stage_, kKeyPointer, centre);
    pointer_.up(stage_, kKeyPointer, centre);
    dirty_ = true;
}

void DesktopApp::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

namespace {

// The callable holds a copy of the event type and nothing of the app, and SDL_PushEvent may be
// called from any thread.
std::function<void()> pushing(Uint32 type) {
    return [type] {
        SDL_Event wake{};
        wake.type = type;
        SDL_PushEvent(&wake);
    };
}

}  // namespace

std::function<void()> DesktopApp::wakeUp() const { return pushing(wakeUp_); }
std::function<void()> DesktopApp::pictureWakeUp() const { return pushing(wakeUp_ + 1); }

bool DesktopApp::draw() {
    // Cleared first, so that effects still moving can set it again for the following frame;
    // clearing it at the end would stop them after one.
    dirty_ = false;
    if (updateEffects()) dirty_ = true;  // the next frame is due as well
    if (author_) view_.setAuthorSheet(author_->sheet(stage_));
    if (!view_.draw(stage_)) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

// The first frame is drawn before waiting, as no event need come to ask for it.
void DesktopApp::run(const std::function<bool(const Stage&)>& afterFrame) {
    draw();
    if (afterFrame && !afterFrame(stage_)) return;
    for (;;) {
        SDL_Event event;
        // While views one tap away are still to be painted, the loop only looks for
        // events, and paints one of them when there is none.
        const bool ahead = view_.viewsAhead();
        // A negative wait means no time limit; the steps below can only shorten it, so -1 has to
        // be replaced and not passed to min.
        int wait = ahead ? 0 : msUntilNextTimer(SDL_GetTicks());
        // While an effect moves, frames come at the display's pace.
        if (dirty_) wait = wait < 0 ? 16 : std::min(wait, 16);
        if (author_ && author_->watching())
            wait = wait < 0 ? kAuthorLookMs : std::min(wait, kAuthorLookMs);
        if (wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait)) {
            if (!handle(event)) return;
            // The queue is emptied before drawing, so a burst of events costs one frame.
            while (SDL_PollEvent(&event)) {
                if (!handle(event)) return;
            }
        } else if (ahead) {
            view_.paintAhead(stage_);
        }
        if (betweenEvents_ && betweenEvents_()) dirty_ = true;
        if (author_ && author_->poll(stage_)) {
            pointer_.cancel();  // what it went down on may be gone
            dirty_ = true;
        }
        // A wait that timed out brought no event to move the clock, so this is where the timer it
        // waited for fires, just ahead of the draw that shows its result.
        advanceTo(SDL_GetTicks());
        if (dirty_ && draw() && afterFrame && !afterFrame(stage_)) return;
    }
}

}  // namespace keyhole::desktop
