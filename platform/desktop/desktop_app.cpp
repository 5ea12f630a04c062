#include "platform/desktop/desktop_app.h"

#include <algorithm>
#include <limits>

namespace keyhole::desktop {

namespace {

constexpr std::int64_t kMousePointer = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kKeyPointer = kMousePointer + 1;

}  // namespace

DesktopApp::DesktopApp(SDL_Window* window, SDL_Renderer* renderer, Stage& stage,
                       StageRenderer& view)
    : window_(window), renderer_(renderer), stage_(stage), view_(view) {}

void DesktopApp::advanceTo(std::uint32_t ticks) {
    // Differences of 32-bit timestamps stay right across their wrap.
    const auto delta = static_cast<std::int32_t>(ticks - lastTicks_);
    if (delta <= 0) return;
    lastTicks_ = ticks;
    const auto& timers = stage_.timers();
    const bool due = std::any_of(timers.begin(), timers.end(),
                                 [&](const Timer& t) { return t.due <= stage_.now() + delta; });
    stage_.advanceTime(delta);
    if (due) dirty_ = true;
}

int DesktopApp::msUntilNextTimer(std::uint32_t ticks) const {
    const auto& timers = stage_.timers();
    if (timers.empty()) return -1;
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    for (const Timer& t : timers) next = std::min(next, t.due);
    const std::int64_t now = stage_.now() + static_cast<std::int32_t>(ticks - lastTicks_);
    return static_cast<int>(std::clamp<std::int64_t>(next - now, 0, 1000));
}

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

bool DesktopApp::handle(const SDL_Event& event) {
    advanceTo(event.common.timestamp);
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; their imitation mouse clicks are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            const auto at = stageAtWindow(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                pointer_.down(stage_, kMousePointer, at);
            } else {
                pointer_.up(stage_, kMousePointer, at);
            }
            dirty_ = true;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const auto at = stageAtFinger(event.tfinger.x, event.tfinger.y);
            const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                pointer_.down(stage_, finger, at);
            } else {
                pointer_.up(stage_, finger, at);
            }
            dirty_ = true;
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (event.key.repeat) break;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) pressEscape();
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
            view_.dropTextures();
            view_.invalidate();
            dirty_ = true;
            break;
        default:
            if (event.type == wakeUp_ + 1) dirty_ = true;  // a picture was decoded
            break;
    }
    return true;
}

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

void DesktopApp::showNote(std::string note) {
    view_.setNote(std::move(note));
    noteShown_ = true;
    noteUntil_ = SDL_GetTicks() + kNoteMs;
    dirty_ = true;
}

void DesktopApp::endNote(std::uint32_t ticks) {
    if (!noteShown_ || static_cast<std::int32_t>(noteUntil_ - ticks) > 0) return;
    view_.setNote({});
    noteShown_ = false;
    dirty_ = true;
}

int DesktopApp::msUntilWake(std::uint32_t ticks) const {
    const int timer = msUntilNextTimer(ticks);
    if (!noteShown_) return timer;
    const int note = std::max(static_cast<std::int32_t>(noteUntil_ - ticks), 0);
    return timer < 0 ? note : std::min(timer, note);
}

bool DesktopApp::draw() {
    dirty_ = false;
    if (!view_.draw(stage_)) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

void DesktopApp::run(const std::function<bool(const Stage&)>& afterFrame) {
    draw();
    if (afterFrame && !afterFrame(stage_)) return;
    for (;;) {
        SDL_Event event;
        // While views one tap away are still to be painted, the loop only looks for
        // events, and paints one of them when there is none.
        const bool ahead = view_.viewsAhead();
        const int wait = ahead ? 0 : msUntilWake(SDL_GetTicks());
        if (wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait)) {
            if (!handle(event)) return;
            while (SDL_PollEvent(&event)) {
                if (!handle(event)) return;
            }
        } else if (ahead) {
            view_.paintAhead(stage_);
        }
        if (betweenEvents_ && betweenEvents_()) dirty_ = true;
        advanceTo(SDL_GetTicks());
        endNote(SDL_GetTicks());
        if (dirty_ && draw() && afterFrame && !afterFrame(stage_)) return;
    }
}

}  // namespace keyhole::desktop
