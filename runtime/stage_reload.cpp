/*
 * Matches the old stage to content built anew by what lasts across a build: clip and name for
 * objects, described action and arguments for steps, names for variables and actions. Standing
 * objects go first and fill `carried`, the map from old ids to new ones. Bindings, spent icons,
 * timers and requests are then translated through that map, so they must come after it. Bindings
 * also need a table of the new content's steps. What was not standing before is placed and bound
 * in a separate pass over the scripts now shown.
 */
#include <algorithm>
#include <unordered_map>

#include "runtime/stage.h"

// Carrying a running game onto content built again from an edited asset package, so that
// whoever edits a view sees the edit where the game stands.
namespace keyhole {

namespace {

// A step of the modules is the same step in content built again when it runs the same
// action with the same arguments (what a binding's identity is).
std::string stepKey(const Step& step) { return describeStep(step, {}); }

// Indexes the steps a binding can point to: timeline scripts, action handlers and icon bindings.
// Of steps with equal keys the first one added stays, since emplace ignores later ones. The
// pointers lead into `content`, which must outlive the map.
std::unordered_map<std::string, const Step*> stepsOf(const Content& content) {
    std::unordered_map<std::string, const Step*> steps;
    auto add = [&](const Script& script) {
        for (const Step& step : script) steps.emplace(stepKey(step), &step);
    };
    for (const Timeline& timeline : content.timelines) {
        for (const Script& script : timeline.scripts) add(script);
    }
    for (const ActionDef& def : content.actions) add(def.handler);
    add(content.iconBindings);
    return steps;
}

// Counts the clips around an object: 0 on a timeline without an owner, 1 inside a clip placed
// there, 2 inside a clip within that one.
int depthOf(const Content& content, ObjectId id) {
    int depth = 0;
    for (ObjectId at = content.timelines[content.placements[id].timeline].owner; at != kNoObject;
         at = content.timelines[content.placements[at].timeline].owner) {
        ++depth;
    }
    return depth;
}

// One span holding the frame is enough; a placement without spans is on no frame.
bool holds(const Placement& placed, int frame) {
    return std::any_of(placed.spans.begin(), placed.spans.end(),
                       [&](const Span& span) { return span.holds(frame); });
}

// A value the game left at its old default takes the new one.
template <typename T>
void follow(T& value, const T& was, const T& now) {
    // With an old default of 100 and a new one of 120, a value of 100 becomes 120 and a value of
    // 130 stays. A value the game itself set to 100 cannot be told from an untouched one, so it
    // follows as well.
    if (value == was) value = now;
}

}  // namespace

Stage Stage::reloaded(std::shared_ptr<const Content> content) const {
    Stage next(std::move(content), services_, random_);
    // The parameter has been moved from by now, so the new content is read through the new stage.
    const Content& fresh = *next.content_;
    next.frame_ = frame_;

    // Parents before their children, so that each child is looked for on its clip's frame.
    std::vector<ObjectId> standing;
    for (ObjectId id = 0; id < static_cast<ObjectId>(objects_.size()); ++id) {
        if (objects_[id].standing) standing.push_back(id);
    }
    std::stable_sort(standing.begin(), standing.end(), [&](ObjectId a, ObjectId b) {
        return depthOf(*content_, a) < depthOf(*content_, b);
    });
    // An entry still kNoObject means the object was not standing or has no counterpart; the passes
    // below drop what hangs on it.
    std::vector<ObjectId> carried(objects_.size(), kNoObject);  // each old object's new one
    for (ObjectId id : standing) {
        const std::string& name = placement(id).name;
        const ObjectId oldOwner = content_->timelines[placement(id).timeline].owner;
        const ObjectId owner = oldOwner == kNoObject ? kNoObject : carried[oldOwner];
        // A clip without a counterpart takes its whole content with it: its children find no entry
        // here, and their own children none in turn.
        if (oldOwner != kNoObject && owner == kNoObject) continue;
        const int timeline = owner == kNoObject ? 0 : fresh.placements[owner].ownTimeline;
        // The clip's entry was written earlier in this loop, with its frame already corrected to
        // the new frame count.
        const int frame = owner == kNoObject ? frame_ : next.objects_[owner].ownFrame;
        ObjectId found = kNoObject;
        for (ObjectId candidate : fresh.placementsNamed(name)) {
            const Placement& placed = fresh.placements[candidate];
            // When several placements of the name hold the frame, the last one in the list wins.
            if (placed.timeline == timeline && holds(placed, frame)) found = candidate;
        }
        if (found == kNoObject) continue;
        carried[id] = found;
        const Placement& was = placement(id);
        const Placement& now = fresh.placements[found];
        ObjectState state = objects_[id];
        // The copied bindings point to steps of the old content; matching steps of the new one are
        // put in below.
        state.bindings.clear();
        follow(state.visible, was.visible, now.visible);
        follow(state.tappable, was.tappable, now.tappable);
        // Opacity is compared in stored steps, because storing rounds down: a placed 0.3 is kept
        // as 76/256, which would never equal 0.3 itself.
        if (state.opacitySteps == opacityToSteps(was.opacity)) state.setOpacity(now.opacity);
        // The placed angle is folded before comparing, as the stage keeps 270 degrees as -90.
        if (state.rotation == foldRotation(was.rotation)) state.setRotation(now.rotation);
        follow(state.y, was.rect.y, now.rect.y);
        follow(state.width, was.rect.w, now.rect.w);
        follow(state.text, was.text, now.text);
        // A clip on frame 5 that now has only 3 frames goes back to frame 1; its children are
        // looked up, and its scripts indexed, by this frame.
        if (now.kind == ObjectKind::Clip &&
            (state.ownFrame < 1 || state.ownFrame > fresh.timelines[now.ownTimeline].frameCount)) {
            state.ownFrame = 1;
        }
        next.objects_[found] = std::move(state);
    }

    // The bindings, once every clip they were bound in has its new self.
    const auto steps = stepsOf(fresh);
    for (ObjectId id : standing) {
        if (carried[id] == kNoObject) continue;
        for (const Binding& binding : objects_[id].bindings) {
            const auto step = steps.find(stepKey(*binding.step));
            const ObjectId scope = binding.scope == kNoObject ? kNoObject : carried[binding.scope];
            // A binding is dropped when its step is gone from the new content or when the clip it
            // looks names up in was not carried.
            if (step == steps.end() || (binding.scope != kNoObject && scope == kNoObject)) continue;
            next.objects_[carried[id]].bindings.push_back({binding.trigger, step->second, scope});
        }
    }

    // What now stands where nothing stood before: placed, and bound as the scripts shown
    // would bind it.
    std::vector<ObjectId> anew;
    std::vector<std::pair<const Script*, ObjectId>> shown;  // each script and its scope
    // Walks what the new content puts on the frame, going into each clip on that clip's own frame.
    // The lambda receives itself as `self` in order to recurse. A clip is placed before its
    // children are visited, and carried objects are left as they are. Frames count from 1, hence
    // the `- 1` in both lookups.
    auto place = [&](auto& self, int timeline, int frame, ObjectId owner) -> void {
        shown.emplace_back(&fresh.timelines[timeline].scripts[frame - 1], owner);
        for (ObjectId id : fresh.timelines[timeline].standing[frame - 1]) {
            if (!next.objects_[id].standing) {
                next.placeDefaults(id);
                anew.push_back(id);
            }
            const Placement& placed = fresh.placements[id];
            if (placed.kind == ObjectKind::Clip) {
                self(self, placed.ownTimeline, next.objects_[id].ownFrame, id);
            }
        }
    };
    // Before launch the frame is 0, which has no entry in the frame lists.
    if (frame_ >= 1) place(place, 0, frame_, kNoObject);
    for (const auto& [script, scope] : shown) {
        for (const Step& step : *script) {
            if (step.kind == StepKind::Run || step.object.empty()) continue;
            if (step.guard && !next.evaluate(*step.guard)) continue;
            const ObjectId target = next.find(step.object, scope);
            // Carried objects already have their bindings from the pass above, so binding them
            // here would double them. A name that finds nothing is skipped by the same test.
            if (std::find(anew.begin(), anew.end(), target) == anew.end()) continue;
            next.bind(target, step.kind == StepKind::BindTap ? Trigger::Tap : Trigger::Press, step,
                      scope);
        }
    }

    for (std::size_t i = 0; i < vars_.schema().size(); ++i) {
        // Variables are matched by name because their indices may differ. `set` converts to the
        // type declared now, so a true carried into an integer becomes 1; names no longer declared
        // are dropped.
        if (auto index = fresh.schema->find(vars_.schema().decl(i).name)) {
            next.vars_.set(*index, vars_.get(i));
        }
    }
    for (ObjectId icon : spentIcons_) {
        if (carried[icon] != kNoObject) next.spentIcons_.push_back(carried[icon]);
    }
    // Action indices belong to one content, so each goes through the action's name. An unset
    // action and one that no longer exists both give -1.
    auto action = [&](std::int32_t index) {
        return index < 0 ? -1 : fresh.findAction(content_->actions[index].name).value_or(-1);
    };
    for (Timer timer : timers_) {
        const bool owned = timer.owner != kNoObject;
        timer.action = action(timer.action);
        if (owned) timer.owner = carried[timer.owner];
        // The due time needs no change, since the clock is carried over as it stands.
        if (timer.action >= 0 && (!owned || timer.owner != kNoObject))
            next.timers_.push_back(timer);
    }
    for (NetworkRequest request : requests_) {
        const bool owned = request.owner != kNoObject;
        request.action = action(request.action);
        if (owned) request.owner = carried[request.owner];
        if (request.action >= 0 && (!owned || request.owner != kNoObject)) {
            next.requests_.push_back(request);
        } else if (services_.network) {
            // Nothing will await this reply any more, so the platform is told to stop. The network
            // service is shared with the old stage, so this call has an effect outside the new
            // one.
            services_.network->cancel(request.id);
        }
    }
    // Carried timers and requests keep their ids, so numbering goes on from the old counters;
    // starting again at 1 could give an id that is still in use.
    next.nextTimerId_ = nextTimerId_;
    next.nextRequestId_ = nextRequestId_;
    next.now_ = now_;
    next.musicStarted_ = musicStarted_;
    next.musicPlaying_ = musicPlaying_;
    next.volume_ = volume_;
    next.focusLost_ = action(focusLost_);
    next.focusGained_ = action(focusGained_);
    next.defects_ = defects_;
    return next;
}

}  // namespace keyhole
