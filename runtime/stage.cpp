/*
 * Holds the running state of a game: which placed objects stand and how they look, their bindings,
 * timers and network requests, and the variables. Frame changes go through move(), which drops
 * what does not carry over, creates what is new and then runs the new frame's script. Taps, timers
 * and network replies each find an action and hand it to runAction(), which may bind, move the
 * stage or start and stop timers. The event code therefore copies what it needs before it runs
 * one. Mistakes in the content are counted and reported through defect(), and play goes on.
 */
#include "runtime/stage.h"

#include <algorithm>
#include <cmath>

namespace keyhole {

// Brings an angle into -180 to 180 by whole turns. Both ends stay as they are: 270 becomes -90,
// 540 becomes 180, and -180 is left alone.
double foldRotation(double degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// Opacity is kept in 256ths, rounded down: 0.5 gives 128 and 0.999 gives 255. Values outside 0 to
// 1 are clamped, so 1.2 gives 256.
int opacityToSteps(double opacity) {
    // The tiny allowance keeps exact multiples exact after floating-point sums.
    const double steps = std::floor(opacity * 256 + 1e-9);
    return static_cast<int>(std::clamp(steps, 0.0, 256.0));
}

// Returns the object to its defaults but saves the emptied bindings vector around the assignment,
// so its storage is used again when the object is next created.
void ObjectState::reset() {
    std::vector<Binding> keep = std::move(bindings);
    keep.clear();
    *this = ObjectState{};
    bindings = std::move(keep);
}

void ObjectState::setOpacity(double value) { opacitySteps = opacityToSteps(value); }
void ObjectState::setRotation(double degrees) { rotation = foldRotation(degrees); }

// The content must not be null, since the sizes below are read from it. There is one state for
// each placement, so an ObjectId indexes both lists.
Stage::Stage(std::shared_ptr<const Content> content, Services services, std::uint64_t seed)
    : content_(std::move(content)),
      services_(services),
      objects_(content_->placements.size()),
      vars_(content_->schema),
      random_(seed) {}

void Stage::launch() { move(0, kNoObject, 1); }

// ---- Moves ---------------------------------------------------------------------------

std::string_view Stage::frameLabel() const {
    // Frames count from 1 and the tables from 0, so frame 3 reads labels[2]. Below 1 the stage
    // shows no frame yet.
    if (frame_ < 1) return {};
    return content_->stage().labels[frame_ - 1];
}

int Stage::frameOfLabel(std::string_view label) const {
    const auto& map = content_->stage().frameOfLabel;
    auto it = map.find(label);
    // 0 can stand for "no such label" because frames count from 1.
    return it == map.end() ? 0 : it->second;
}

// Timeline 0 is the stage's own, and kNoObject as owner tells move() to change the stage's frame
// rather than a clip's.
void Stage::goToFrame(int target) { move(0, kNoObject, target); }

bool Stage::goToLabel(std::string_view label) {
    const int target = frameOfLabel(label);
    if (target == 0) {
        defect("no frame carries the label \"" + std::string(label) + "\"");
        return false;
    }
    goToFrame(target);
    return true;
}

void Stage::clipGoTo(ObjectId clip, int ownFrame) {
    // A clip that does not stand must not move: the move would create children for a clip that is
    // gone.
    if (!standing(clip) || placement(clip).kind != ObjectKind::Clip) {
        defect("clip move on " + (clip >= 0 ? placement(clip).name : std::string("nothing")) +
               ", which is not a standing clip");
        return;
    }
    move(placement(clip).ownTimeline, clip, ownFrame);
}

bool Stage::clipGoToLabel(ObjectId clip, std::string_view label) {
    // Unlike clipGoTo(), this returns false without reporting a defect when the clip does not
    // stand.
    if (!standing(clip) || placement(clip).kind != ObjectKind::Clip) return false;
    const Timeline& timeline = content_->timelines[placement(clip).ownTimeline];
    auto it = timeline.frameOfLabel.find(label);
    if (it == timeline.frameOfLabel.end()) {
        defect("clip " + placement(clip).name + " has no frame labelled \"" + std::string(label) +
               "\"");
        return false;
    }
    clipGoTo(clip, it->second);
    return true;
}

namespace {

// True when one span holds both frames: the object stays as it is across the move.
bool sameSpan(const Placement& placement, int from, int to) {
    // Standing on both frames is not enough. With spans 1-2 and 4-5, a move from 2 to 4 drops the
    // object and creates it afresh, losing its state; a move from 4 to 5 keeps it.
    return std::any_of(placement.spans.begin(), placement.spans.end(),
                       [&](const Span& span) { return span.holds(from) && span.holds(to); });
}

}  // namespace

// Moves the stage, or the clip given as owner, to a frame counted from 1. Moving to the current
// frame does nothing, not even run its script again, and a frame out of range is reported and
// leaves all as it was.
void Stage::move(int timelineIndex, ObjectId owner, int target) {
    const Timeline& timeline = content_->timelines[timelineIndex];
    if (owner == kNoObject) {
        // Logged ahead of the early return below, because whether the move does anything already
        // depends on the current frame.
        if (log_) log_->frameRead = true;
    } else {
        touch(owner);
    }
    const int current = owner == kNoObject ? frame_ : objects_[owner].ownFrame;
    if (target == current) return;
    if (target < 1 || target > timeline.frameCount) {
        defect(timeline.name + " has no frame " + std::to_string(target));
        return;
    }
    if (current >= 1) {
        // Drops come before creates, so an object whose span ends here but which has another span
        // on the target no longer stands and is created anew below.
        for (ObjectId id : timeline.standing[current - 1]) {
            if (objects_[id].standing && !sameSpan(placement(id), current, target)) drop(id);
        }
    }
    // This comes before the creates. A request started by a new clip's first script still carries
    // the old frame number, and would be cancelled at once if this ran after them.
    if (owner == kNoObject) leavePage(target);
    for (ObjectId id : timeline.standing[target - 1]) {
        // Objects carried over by their span still stand and are skipped, which keeps their state
        // and bindings.
        if (!objects_[id].standing) create(id);
    }
    if (owner == kNoObject) {
        // Set after the creates, so the first scripts of new clips still see the old frame number.
        frame_ = target;
        if (services_.observer) services_.observer->stageMoved(target, frameLabel());
    } else {
        objects_[owner].ownFrame = target;
        if (services_.observer) services_.observer->clipMoved(placement(owner).name, target);
    }
    // The script runs last, when its objects stand and the frame is set. It may itself move again,
    // and that move reads the frame set above as the one to leave.
    runScript(timeline.scripts[target - 1], owner, owner);
}

void Stage::placeDefaults(ObjectId id) {
    const Placement& placed = placement(id);
    ObjectState& state = objects_[id];
    state.reset();  // keeps the bindings' storage from the object's last life
    state.standing = true;
    state.visible = placed.visible;
    state.tappable = placed.tappable;
    state.setOpacity(placed.opacity);
    state.setRotation(placed.rotation);
    // Only the y and the width are copied into the state. boundsOf() takes the x and the height
    // straight from the placement.
    state.y = placed.rect.y;
    state.width = placed.rect.w;
    state.text = placed.text;
}

// Puts one object on the stage with its placed defaults. For a clip it also creates the children
// of the clip's first frame, and theirs in turn.
void Stage::create(ObjectId id) {
    const Placement& placed = placement(id);
    touch(id);
    placeDefaults(id);
    if (placed.kind != ObjectKind::Clip) return;
    const Timeline& own = content_->timelines[placed.ownTimeline];
    for (ObjectId child : own.standing[0]) {
        if (!objects_[child].standing) create(child);
    }
    // Runs after the children are created, so the clip's script can find and bind them by name.
    runScript(own.scripts[0], id, id);
}

// Takes an object down with all it owns. Children go first, so their timers and requests end too;
// an object that does not stand is left alone, so a second drop is harmless.
void Stage::drop(ObjectId id) {
    ObjectState& state = objects_[id];
    if (!state.standing) return;
    touch(id);
    const Placement& placed = placement(id);
    if (placed.kind == ObjectKind::Clip && state.ownFrame >= 1) {
        const Timeline& own = content_->timelines[placed.ownTimeline];
        for (ObjectId child : own.standing[state.ownFrame - 1]) drop(child);
    }
    if (!timers_.empty()) {
        // Without this a timer would later run its action for an object that is gone.
        std::erase_if(timers_, [id](const Timer& timer) { return timer.owner == id; });
    }
    if (!requests_.empty()) {
        // The ids are gathered first because cancelRequest() erases from requests_, which would
        // upset a loop over it.
        std::vector<int> owned;
        for (const NetworkRequest& request : requests_) {
            if (request.owner == id) owned.push_back(request.id);
        }
        for (int request : owned) cancelRequest(request);
    }
    // Comes last: the clip's own frame, needed above to find its children, is lost here.
    state.reset();
}

// ---- Objects -------------------------------------------------------------------------

int Stage::timelineOf(ObjectId scope) const {
    return scope == kNoObject ? 0 : placement(scope).ownTimeline;
}

// Several placements may share a name, so the first one that stands on this very timeline is
// taken.
ObjectId Stage::findIn(std::string_view name, int timeline) const {
    for (ObjectId id : content_->placementsNamed(name)) {
        if (objects_[id].standing && placement(id).timeline == timeline) return id;
    }
    return kNoObject;
}

ObjectId Stage::find(std::string_view name, ObjectId scope) const {
    // A clip's script sees its own children first, then its parents' names, then the
    // stage's; a name found nowhere on that chain may still name a child elsewhere.
    for (ObjectId at = scope;; at = content_->timelines[placement(at).timeline].owner) {
        const int timeline = at == kNoObject ? 0 : timelineOf(at);
        if (ObjectId found = findIn(name, timeline); found != kNoObject) return found;
        if (at == kNoObject) break;
    }
    for (ObjectId id : content_->placementsNamed(name)) {
        if (objects_[id].standing) return id;
    }
    return kNoObject;
}

// Like find(), but a missing object is reported as a defect. The caller still has to handle
// kNoObject.
ObjectId Stage::require(std::string_view name, ObjectId scope) {
    const ObjectId id = find(name, scope);
    if (id == kNoObject) {
        defect("object " + std::string(name) + " does not stand on frame " +
               std::to_string(frame_));
    }
    return id;
}

Rect Stage::boundsOf(ObjectId id) const {
    const Placement& placed = placement(id);
    Rect rect = placed.rect;
    rect.w = objects_[id].width;
    rect.y = objects_[id].y;
    for (ObjectId at = content_->timelines[placed.timeline].owner; at != kNoObject;
         at = content_->timelines[placement(at).timeline].owner) {
        // Placed positions do not depend on the parent's position, so only the distance the clip
        // has moved is added. A child at y 120 in a clip placed at 100 and now at 130 is found at
        // 150. The loop adds this for each clip around it.
        rect.y += objects_[at].y - placement(at).rect.y;  // children move with their clip
    }
    return rect;
}

// True only if the object and every clip around it stand and are visible. Opacity is not looked
// at.
bool Stage::shown(ObjectId id) const {
    for (ObjectId at = id; at != kNoObject;
         at = content_->timelines[placement(at).timeline].owner) {
        if (!objects_[at].standing || !objects_[at].visible) return false;
    }
    return true;
}

// Walks from front to back, the reverse of the draw list, and returns the first object at which
// stop says true. A clip's children are tried before the clip, since they are drawn over it, and a
// hidden clip hides its children from taps.
template <typename Stop>
ObjectId Stage::visitTapOrder(const std::vector<ObjectId>& list, const Stop& stop) const {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const ObjectId id = *it;
        const ObjectState& state = objects_[id];
        if (!state.standing || !state.visible) continue;
        const Placement& placed = placement(id);
        if (placed.kind == ObjectKind::Clip) {
            const Timeline& own = content_->timelines[placed.ownTimeline];
            const ObjectId child = visitTapOrder(own.standing[state.ownFrame - 1], stop);
            if (child != kNoObject) return child;
        }
        // An object that is not tappable does not block the tap: the walk goes on to what lies
        // beneath.
        if (state.tappable && stop(id)) return id;
    }
    return kNoObject;
}

ObjectId Stage::topmostAt(double x, double y) const {
    if (frame_ < 1) return kNoObject;
    return visitTapOrder(content_->stage().standing[frame_ - 1],
                         [&](ObjectId id) { return boundsOf(id).contains(x, y); });
}

void Stage::tapOrder(std::vector<ObjectId>& out) const {
    out.clear();
    if (frame_ < 1) return;
    visitTapOrder(content_->stage().standing[frame_ - 1], [&](ObjectId id) {
        out.push_back(id);
        // Answering false each time keeps the walk going, so all tappable objects are gathered,
        // the front one first.
        return false;
    });
}

// Lists objects from back to front, each clip just ahead of its children. Hidden objects are
// listed too, as only standing is tested.
void Stage::appendDrawList(const std::vector<ObjectId>& list, std::vector<ObjectId>& out) const {
    for (ObjectId id : list) {
        if (!objects_[id].standing) continue;
        out.push_back(id);
        const Placement& placed = placement(id);
        if (placed.kind == ObjectKind::Clip) {
            const Timeline& own = content_->timelines[placed.ownTimeline];
            appendDrawList(own.standing[objects_[id].ownFrame - 1], out);
        }
    }
}

std::vector<ObjectId> Stage::drawList() const {
    std::vector<ObjectId> out;
    drawList(out);
    return out;
}

void Stage::drawList(std::vector<ObjectId>& out) const {
    out.clear();
    if (frame_ >= 1) appendDrawList(content_->stage().standing[frame_ - 1], out);
}

// Adds a binding unless the object already has one with the same trigger and step identity, so a
// script that runs again does not make a tap act twice. The first binding stays, with its scope.
// The step is kept by address and must outlive the binding; runScript() passes steps that belong
// to the content.
void Stage::bind(ObjectId id, Trigger trigger, const Step& step, ObjectId scope) {
    touch(id);
    auto& bindings = objects_[id].bindings;
    const bool known = std::any_of(bindings.begin(), bindings.end(), [&](const Binding& b) {
        return b.trigger == trigger && b.step->identity == step.identity;
    });
    if (!known) bindings.push_back({trigger, &step, scope});
}

void Stage::spendIcon(ObjectId icon) {
    if (icon != kNoObject && !iconSpent(icon)) spentIcons_.push_back(icon);
}

bool Stage::iconSpent(ObjectId icon) const {
    return std::find(spentIcons_.begin(), spentIcons_.end(), icon) != spentIcons_.end();
}

// ---- Events --------------------------------------------------------------------------

void Stage::dispatch(double x, double y, Trigger trigger) {
    // Only the front object gets the event. If it has no binding for this trigger, nothing beneath
    // it is tried.
    const ObjectId target = topmostAt(x, y);
    if (target == kNoObject) return;
    // Copied first: an action may move the stage and drop the object it was bound to.
    std::vector<Binding> due;
    for (const Binding& binding : objects_[target].bindings) {
        if (binding.trigger == trigger) due.push_back(binding);
    }
    // Every binding copied above runs, even after an earlier one has dropped the target.
    for (const Binding& binding : due) {
        runAction(binding.step->actionIndex, target, binding.scope, binding.step->args);
    }
}

void Stage::tapAt(double x, double y) { dispatch(x, y, Trigger::Tap); }

void Stage::setFocusHandlers(std::string_view lost, std::string_view gained) {
    // A name with no action becomes -1, which runAction() ignores, so a missing handler is not a
    // defect.
    focusLost_ = content_->findAction(lost).value_or(-1);
    focusGained_ = content_->findAction(gained).value_or(-1);
}

void Stage::focusLost() { runAction(focusLost_, kNoObject, kNoObject, {}); }
void Stage::focusGained() { runAction(focusGained_, kNoObject, kNoObject, {}); }
void Stage::pressAt(double x, double y) { dispatch(x, y, Trigger::Press); }

// Moves the clock on and fires each timer at its own due time, earliest first, with ties in the
// order they were started. A negative step counts as 0. The next timer is searched for afresh each
// round because an action may start or stop timers.
void Stage::advanceTime(std::int64_t ms) {
    const std::int64_t until = now_ + std::max<std::int64_t>(ms, 0);
    for (;;) {
        auto next =
            std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
                return a.due != b.due ? a.due < b.due : a.id < b.id;
            });
        if (next == timers_.end() || next->due > until) break;
        Timer fired = *next;
        // The clock stands at the due time while the action runs, so a timer it starts counts from
        // there and can still fire within this same step.
        now_ = fired.due;
        // The timer is set for its next tick or erased before its action runs, so the action can
        // stop its own timer. A timer with no interval fires once, whatever its tick count. With a
        // display frame of 20 ms, an interval of 5 comes due every 20.
        if (--next->remaining > 0 && next->interval > 0) {
            next->due += std::max(next->interval, content_->displayFrameMs);
        } else {
            timers_.erase(next);
        }
        runAction(fired.action, fired.owner, fired.owner, {});
    }
    now_ = until;
}

int Stage::startTimer(ObjectId owner, int delayMs, int intervalMs, int ticks,
                      std::string_view action) {
    const auto index = content_->findAction(action);
    if (!index) {
        defect("timer action " + std::string(action) + " is not defined");
        return 0;
    }
    const int id = nextTimerId_++;
    // A repeating tick cannot run faster than the display.
    const int first = intervalMs > 0 ? std::max(delayMs, content_->displayFrameMs) : delayMs;
    // A tick count below 1 is taken as 1, so each timer fires at least once unless it is stopped.
    timers_.push_back({id, now_ + first, intervalMs, std::max(ticks, 1), *index, owner});
    return id;
}

void Stage::stopTimer(int id) {
    std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
}

// ---- Network -------------------------------------------------------------------------

int Stage::request(RequestKind kind, ObjectId owner, std::string_view url,
                   std::string_view action) {
    // With no network service the request is quietly refused: 0 and no defect.
    if (!services_.network) return 0;
    const auto index = content_->findAction(action);
    if (!index) {
        defect("network action " + std::string(action) + " is not defined");
        return 0;
    }
    const int id = nextRequestId_++;
    // Recorded before the service is called, so a reply that arrives during the call finds its
    // request. Only a probe is lasting, and only a request without an owner notes the frame it was
    // made on.
    requests_.push_back(
        {id, kind == RequestKind::Probe, *index, owner, owner == kNoObject ? frame_ : 0});
    switch (kind) {
        case RequestKind::Probe:
            services_.network->probe(id, url);
            break;
        case RequestKind::Feed:
            services_.network->fetchFeed(id, url);
            break;
        case RequestKind::Picture:
            services_.network->fetchPicture(id, url);
            break;
    }
    return id;
}

int Stage::probe(std::string_view url, std::string_view action) {
    return request(RequestKind::Probe, kNoObject, url, action);
}

int Stage::fetchFeed(std::string_view url, std::string_view action) {
    return request(RequestKind::Feed, kNoObject, url, action);
}

// The picture belongs to an object, so it is cancelled when that object drops. Probes and feeds
// have no owner and end when the stage leaves their frame.
int Stage::fetchPicture(ObjectId owner, std::string_view url, std::string_view action) {
    return request(RequestKind::Picture, owner, url, action);
}

void Stage::cancelRequest(int id) {
    const auto erased =
        std::erase_if(requests_, [id](const NetworkRequest& request) { return request.id == id; });
    // The service is told only when the request was still open, so cancelling a finished or
    // unknown id does nothing.
    if (erased && services_.network) services_.network->cancel(id);
}

void Stage::leavePage(int target) {
    if (requests_.empty()) return;
    std::vector<int> left;
    for (const NetworkRequest& request : requests_) {
        if (request.owner == kNoObject && request.page != target) left.push_back(request.id);
    }
    for (int request : left) cancelRequest(request);
}

// Hands a reply to its request's action. A reply whose request is finished or cancelled is
// ignored.
void Stage::deliver(const NetworkReply& reply) {
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const NetworkRequest& request) {
        return request.id == reply.request;
    });
    if (it == requests_.end()) return;
    // Copied because the entry may be erased on the next line, and the action may change the list
    // as well.
    const NetworkRequest request = *it;
    if (!request.lasting) requests_.erase(it);
    // The reply belongs to the caller, so the pointer is held only while the action runs and
    // cleared after it.
    reply_ = &reply;
    runAction(request.action, request.owner, request.owner, {});
    reply_ = nullptr;
}

// ---- Scripts and actions -------------------------------------------------------------

void Stage::runScript(const Script& script, ObjectId self, ObjectId scope) {
    for (const Step& step : script) {
        // The guard is read now, not at the tap: a binding made while it held stays when it later
        // turns false.
        if (step.guard && !evaluate(*step.guard)) continue;
        const ObjectId target = step.object.empty() ? self : require(step.object, scope);
        // require() has already reported the missing object. Going on would run the action with no
        // object, as if none had been named.
        if (!step.object.empty() && target == kNoObject) continue;
        switch (step.kind) {
            case StepKind::BindTap:
                if (target != kNoObject) bind(target, Trigger::Tap, step, scope);
                break;
            case StepKind::BindPress:
                if (target != kNoObject) bind(target, Trigger::Press, step, scope);
                break;
            case StepKind::Run:
                runAction(step.actionIndex, target, scope, step.args);
                break;
        }
    }
}

void Stage::runAction(std::int32_t action, ObjectId self, ObjectId scope,
                      std::span<const Arg> args) {
    // A negative index means no action, as for a focus handler that was not found.
    if (action < 0) return;
    const ActionDef& def = content_->actions[action];
    // Counts how deep actions are nested, since a handler's steps can run further actions. It is
    // back at its old value when this one ends.
    ++acting_;
    if (def.fn) {
        def.fn(Call(*this, self, scope, args));
    } else {
        // The handler works on the tapped object but looks names up in the scope of the script
        // that made the binding.
        runScript(def.handler, self, scope);
    }
    --acting_;
}

// ---- Variables -----------------------------------------------------------------------

bool Stage::flag(std::string_view name) { return isTruthy(var(name)); }

Value Stage::var(std::string_view name) {
    if (auto index = vars_.schema().find(name)) {
        vars_.logRead(*index);
        return vars_.get(*index);
    }
    defect("variable " + std::string(name) + " is not declared");
    // An undeclared variable reads as false after the report, so the caller can carry on.
    return false;
}

void Stage::setVar(std::string_view name, Value value) {
    if (auto index = vars_.schema().find(name)) {
        vars_.set(*index, std::move(value));
    } else {
        defect("variable " + std::string(name) + " is not declared");
    }
}

// Works through the postfix terms with a small stack. For a b ! && with a true and b false, the
// stack goes from [true, false] to [true, true] and ends as [true]. There is no short cut: both
// sides of an operator are read, and so logged, even when the first decides. No terms at all give
// false.
bool Stage::evaluate(const Condition& condition) {
    bool stack[32];
    int top = 0;
    for (const Condition::Term& term : condition.postfix()) {
        switch (term.op) {
            case Condition::Term::Op::Var: {
                bool value = term.name == "true";
                if (term.index) {
                    value = vars_.flag(*term.index);  // logs the read
                } else if (term.name != "true" && term.name != "false") {
                    value = flag(term.name);  // reports the undeclared name
                }
                if (top < 32) stack[top++] = value;
                break;
            }
            case Condition::Term::Op::Not:
                if (top >= 1) stack[top - 1] = !stack[top - 1];
                break;
            case Condition::Term::Op::And:
                if (top >= 2) {
                    stack[top - 2] = stack[top - 2] && stack[top - 1];
                    --top;
                }
                break;
            case Condition::Term::Op::Or:
                if (top >= 2) {
                    stack[top - 2] = stack[top - 2] || stack[top - 1];
                    --top;
                }
                break;
        }
    }
    return top >= 1 && stack[top - 1];
}

// ---- Sound, store, randomness, defects -------------------------------------------------

void Stage::play(std::string_view name) {
    // An empty name is a quiet way to play nothing; an unknown one is a defect, even with no audio
    // service.
    if (name.empty()) return;
    const SoundDecl* sound = content_->findSound(name);
    if (!sound) {
        defect("sound snd" + std::string(name) + " is not registered");
        return;
    }
    if (services_.audio) services_.audio->play(*sound);
}

void Stage::startMusic() {
    const SoundDecl* music = content_->findSound("Music");
    if (!music) {
        defect("sound sndMusic is not registered");
        return;
    }
    // This stays set after stopMusic(), unlike the flag below. Both are kept even with no audio
    // service.
    musicStarted_ = true;
    musicPlaying_ = true;
    if (services_.audio) services_.audio->startMusic(*music, 9999);
}

void Stage::stopMusic() {
    musicPlaying_ = false;
    if (services_.audio) services_.audio->stopMusic();
}

void Stage::setVolume(double volume) {
    // An unchanged volume is not sent to the audio service again.
    if (volume == volume_) return;
    volume_ = volume;
    if (services_.audio) services_.audio->setVolume(volume);
}

bool Stage::storeHasData() const { return services_.store && services_.store->hasData(); }

bool Stage::storeGet(std::string_view key) const {
    // With no store, every key reads as false.
    return services_.store && services_.store->get(key);
}

void Stage::storeWrite(std::string_view key, bool value) {
    if (!services_.store) return;
    // The observer hears of a failed write as well, through unsaved().
    const bool saved = services_.store->write(key, value);
    if (!services_.observer) return;
    if (saved) {
        services_.observer->saved(key, value);
    } else {
        services_.observer->unsaved(key, value);
    }
}

double Stage::random() {
    // splitmix64: one word of state, well mixed.
    random_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = random_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits are scaled by 2 to the power -53, which a double holds exactly. The result
    // runs from 0 up to but never reaching 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Copies the listed objects and variables and the whole of the other play state, while content,
// services and log stay this stage's own. Both stages need the same content, as ids index it and
// bindings point into it. What is not listed keeps its old value, so the lists must cover all that
// differs.
void Stage::copyFrom(const Stage& other, const std::vector<ObjectId>& objects,
                     const std::vector<std::uint32_t>& variables) {
    for (ObjectId id : objects) objects_[id] = other.objects_[id];
    vars_.copyFrom(other.vars_, variables);
    frame_ = other.frame_;
    spentIcons_ = other.spentIcons_;
    timers_ = other.timers_;
    nextTimerId_ = other.nextTimerId_;
    requests_ = other.requests_;
    nextRequestId_ = other.nextRequestId_;
    reply_ = other.reply_;
    now_ = other.now_;
    random_ = other.random_;
    musicStarted_ = other.musicStarted_;
    musicPlaying_ = other.musicPlaying_;
    volume_ = other.volume_;
    focusLost_ = other.focusLost_;
    focusGained_ = other.focusGained_;
    defects_ = other.defects_;
}

void Stage::defect(const std::string& text) {
    // Counted even when no observer is there to hear of it.
    ++defects_;
    if (services_.observer) services_.observer->defect(text);
}

// ---- Call ----------------------------------------------------------------------------

std::string_view Call::name() const {
    return self_ == kNoObject ? std::string_view{} : std::string_view(stage_.placement(self_).name);
}

// Returns the argument if it exists and has the wanted kind. Otherwise it reports a defect,
// counting from 1, and returns null, which the readers below turn into false, 0 or an empty value.
const Arg* Call::at(std::size_t i, Arg::Kind kind) const {
    if (i < args_.size() && args_[i].kind == kind) return &args_[i];
    const std::string action = std::string(name());
    stage_.defect("argument " + std::to_string(i + 1) + " of the action on " +
                  (action.empty() ? std::string("a script") : action) +
                  " is missing or of the wrong kind");
    return nullptr;
}

bool Call::flag(std::size_t i) const {
    const Arg* arg = at(i, Arg::Kind::Flag);
    return arg && stage_.evaluate(*arg->condition);
}

int Call::integer(std::size_t i) const {
    const Arg* arg = at(i, Arg::Kind::Number);
    // The fraction is cut off toward zero: 2.9 gives 2 and -2.9 gives -2.
    return arg ? static_cast<int>(arg->number) : 0;
}

double Call::number(std::size_t i) const {
    const Arg* arg = at(i, Arg::Kind::Number);
    return arg ? arg->number : 0;
}

std::string_view Call::text(std::size_t i) const {
    const Arg* arg = at(i, Arg::Kind::Text);
    return arg ? std::string_view(arg->text) : std::string_view{};
}

const std::vector<std::string>& Call::list(std::size_t i) const {
    // Static because a reference is returned, and a local list would be gone by then.
    static const std::vector<std::string> kEmpty;
    const Arg* arg = at(i, Arg::Kind::List);
    return arg ? arg->items : kEmpty;
}

}  // namespace keyhole
