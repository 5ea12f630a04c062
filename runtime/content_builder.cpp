/*
 * Turns an asset package and the code modules into one Content, or into a list of messages when
 * they do not agree. A single Builder works in a fixed order: timelines and objects first, then
 * what is attached to them, then the actions, and then the scripts, whose steps are tied to
 * actions and variables gathered earlier. The passes share the Content being filled, a few lookups
 * by name and one error list. A mistake is noted and work goes on where it can, so one run may
 * report many, but a single message is enough to withhold the Content.
 */
#include "runtime/content_builder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>

namespace keyhole {

namespace {

// Meant for one build: placeObjects moves the placements out of package_, and the Content and the
// lookups only grow, so a second build() on the same Builder would start from used-up input.
class Builder {
public:
    // The package is owned from here on, while the modules are only borrowed through the span and
    // have to outlive the Builder.
    Builder(AssetPackage package, std::span<const ContentModule* const> modules)
        : package_(std::move(package)), modules_(modules), content_(std::make_shared<Content>()) {}

    // The order matters. The stage has to be timeline 0 before anything is placed, icons need the
    // slots that placeObjects puts down, and item records need the icons. Scripts come after the
    // schema is filled and the actions are indexed, because resolveScript looks up both.
    BuildResult build() {
        content_->stageWidth = package_.width;
        content_->stageHeight = package_.height;
        content_->displayFrameMs = package_.frameMs;
        content_->schema = std::make_shared<VariableSchema>();
        addTimeline("stage", kNoObject, package_.frames);
        declareVariables();
        placeObjects();
        placeIcons();
        describeItems();
        placeLabels();
        placeFrameArt();
        collectActions();
        // attachScripts and resolveHandlers find actions by name, so the index has to exist before
        // them. Steps keep the position they find, so no action may be added or moved after this
        // point.
        content_->index();
        attachScripts();
        resolveHandlers();
        collectIconsAndSounds();
        sortStanding();
        // Later passes may leave half-done entries behind after an error, such as a step without
        // an action index. That is harmless only because the Content is dropped here as soon as
        // one message exists.
        if (!errors_.empty()) return {nullptr, std::move(errors_)};
        return {content_, {}};
    }

private:
    // Gives each per-frame list one entry per frame, so that frame f is found at index f - 1 in
    // all of them, and returns the new timeline's index. The push_back may move the timelines in
    // memory, so a Timeline reference or pointer taken before this call must not be used after it.
    int addTimeline(std::string name, ObjectId owner, int frames) {
        // Counted for the stage as well, so the limit that placeObjects checks covers the stage
        // and the clips together.
        timelineFrames_ += static_cast<std::size_t>(frames);
        Timeline timeline;
        timeline.name = std::move(name);
        timeline.owner = owner;
        timeline.frameCount = frames;
        timeline.labels.assign(frames, {});
        timeline.scripts.assign(frames, {});
        timeline.scripted.assign(frames, false);
        timeline.written.assign(frames, {});
        timeline.standing.assign(frames, {});
        timeline.art.assign(frames, {});
        content_->timelines.push_back(std::move(timeline));
        return static_cast<int>(content_->timelines.size()) - 1;
    }

    void declareVariables() {
        for (const ContentModule* module : modules_) {
            content_->moduleNames.push_back(module->name);
            // Taken by value: the modules are const, and the owner is filled in on the copy. A
            // refused declaration is reported and the next ones are still tried.
            for (VariableDecl decl : module->variables) {
                decl.owner = module->name;
                if (auto error = content_->schema->declare(std::move(decl))) {
                    errors_.push_back("module " + module->name + ": " + *error);
                }
            }
        }
    }

    // The package's objects with every child after its clip: a room's file, read before
    // the shell's, places children in clips that the shell's files place.
    // Each pass places one more level of clips within clips; those nested deeper than
    // the limit are left for placeObjects to refuse.
    std::vector<AssetObject*> childrenAfterTheirClips() {
        // Points into package_.objects, which must keep its size while the order is in use.
        // placeObjects later moves the placements out through these pointers, which is why they
        // are not const.
        std::vector<AssetObject*> order;
        std::vector<AssetObject*> waiting;
        for (AssetObject& object : package_.objects) waiting.push_back(&object);
        std::set<std::string, std::less<>> clips;
        int passes = 0;
        // Stops when a pass places nothing, or when nothing is left. If a child is read before its
        // clip, the first pass places the clip and the second the child. Two clips that name each
        // other as parent both stay waiting, so the loop ends there instead of running on.
        for (std::size_t before = 0;
             waiting.size() != before && passes <= asset_limits::kDeepestClips; ++passes) {
            before = waiting.size();
            std::vector<AssetObject*> later;
            for (AssetObject* object : waiting) {
                if (!object->parent.empty() && !clips.count(object->parent)) {
                    later.push_back(object);
                    continue;
                }
                // The name counts at once, so a child read after its clip follows it in the same
                // pass and needs no further one.
                if (object->placement.kind == ObjectKind::Clip) {
                    clips.insert(object->placement.name);
                }
                order.push_back(object);
            }
            waiting = std::move(later);
        }
        order.insert(order.end(), waiting.begin(), waiting.end());  // no such clip: reported
        return order;
    }

    // Checks each object against its timeline and the limits, and only then records it. A refused
    // object takes no id, and a refused clip gets no timeline, so the children of such a clip are
    // reported in turn as having no placed clip.
    void placeObjects() {
        std::map<int, int> depth;  // of each clip's own timeline: 1 for a clip on the stage
        for (AssetObject* next : childrenAfterTheirClips()) {
            const AssetObject& object = *next;
            // Only the placement is moved out of the package's object; its parent and ownFrames
            // are still read through `object` below.
            Placement placed = std::move(next->placement);
            // An id is the object's index in placements. It holds only if this object is the next
            // one pushed, so nothing else may be added to placements before the end of this round.
            const ObjectId id = static_cast<ObjectId>(content_->placements.size());
            const auto where = [&] {
                return placed.place.describe() + ": object " + placed.name + ": ";
            };
            placed.timeline = 0;
            if (!object.parent.empty()) {
                auto clip = clipByName_.find(object.parent);
                if (clip == clipByName_.end()) {
                    errors_.push_back(where() + "its clip " + object.parent + " is not placed");
                    continue;
                }
                // With a limit of 3, a clip at depth 3 may stand but nothing may be placed inside
                // it.
                if (depth[clip->second] >= asset_limits::kDeepestClips) {
                    errors_.push_back(where() + "lies deeper than " +
                                      std::to_string(asset_limits::kDeepestClips) +
                                      " clips within clips");
                    continue;
                }
                placed.timeline = clip->second;
            }
            Timeline& timeline = content_->timelines[placed.timeline];
            bool spansFit = true;
            // Goes through all the spans before giving up, so each one that runs too far gets its
            // own message. The writes to standing[f - 1] below rely on this check and on spans
            // that start at 1 or later.
            for (const Span& span : placed.spans) {
                if (span.last > timeline.frameCount) {
                    errors_.push_back(where() + "frame " + std::to_string(span.last) +
                                      " is beyond the " + std::to_string(timeline.frameCount) +
                                      " frames of " + timeline.name);
                    spansFit = false;
                }
            }
            if (!spansFit) continue;
            // Clips are looked up by name alone, whatever timeline they stand on, so a clip's name
            // has to be unique in the whole game. Other objects may repeat a name on the same
            // timeline as long as their spans are disjoint.
            if (placed.kind == ObjectKind::Clip && clipByName_.count(placed.name)) {
                errors_.push_back(where() + "a clip of this name is already placed");
                continue;
            }
            if (auto clash = overlapping(placed)) {
                errors_.push_back(where() +
                                  "stands on frames it shares with the object of the "
                                  "same name placed at " +
                                  *clash);
                continue;
            }
            std::size_t frames = 0;
            // Both ends count: spans 1 to 3 and 10 to 10 make 3 + 1 = 4 frames.
            for (const Span& span : placed.spans) frames += span.last - span.first + 1;
            // Checked before the standing lists grow, so that a huge package is stopped before it
            // takes the memory. Passing a limit ends the whole pass, unlike the mistakes above,
            // which skip one object.
            if (placedFrames_ + frames > asset_limits::kMostPlacedFrames) {
                errors_.push_back(where() + "the objects stand on more than " +
                                  std::to_string(asset_limits::kMostPlacedFrames) +
                                  " frames in all");
                return;
            }
            // timelineFrames_ already holds the stage and the clips added so far. The sum is
            // tested before addTimeline makes the new clip's lists.
            if (placed.kind == ObjectKind::Clip &&
                timelineFrames_ + object.ownFrames > asset_limits::kMostTimelineFrames) {
                errors_.push_back(where() + "the stage and its clips have more than " +
                                  std::to_string(asset_limits::kMostTimelineFrames) +
                                  " frames in all");
                return;
            }
            placedFrames_ += frames;
            // Has to come before the clip's own timeline is added: `timeline` is a reference into
            // the vector that addTimeline grows, and could dangle afterwards.
            for (const Span& span : placed.spans) {
                for (int f = span.first; f <= span.last; ++f) {
                    timeline.standing[f - 1].push_back(id);
                }
            }
            if (placed.kind == ObjectKind::Clip) {
                placed.ownTimeline = addTimeline(placed.name, id, object.ownFrames);
                clipByName_.emplace(placed.name, placed.ownTimeline);
                // The stage has no entry in depth, so reading it gives 0 and a clip on the stage
                // gets 1; a clip inside that one gets 2.
                depth[placed.ownTimeline] = depth[placed.timeline] + 1;
            }
            // Only accepted objects are entered here, so overlapping() compares with what really
            // stands on the timeline.
            namesOnTimeline_[{placed.timeline, placed.name}].push_back(id);
            content_->placements.push_back(std::move(placed));
        }
    }

    // Item icons lie over their slot. Each is one object for the whole run (frame 1's
    // script binds them once), but it is listed for drawing and taps only on frame 1 and
    // on the frames of the module that declares it: elsewhere the content hides every
    // icon (a level's start and end hide them all) and the shell screens cover the bar,
    // so an icon there could neither show nor take a tap, and would only be carried along
    // by every frame. A module with icons but no frames lists them on every frame. The
    // asset package places an icon itself only to give it a picture or a look of its own.
    void placeIcons() {
        const int frames = content_->timelines[0].frameCount;
        for (const ContentModule* module : modules_) {
            std::vector<int> listed;
            if (module->frames.empty()) {
                for (int f = 1; f <= frames; ++f) listed.push_back(f);
            } else {
                listed.push_back(1);
                for (const FrameScript& frame : module->frames) {
                    // Frame 1 is already in the list. A frame number outside the stage is passed
                    // over quietly here because attach() reports it when the script is attached.
                    if (frame.frame > 1 && frame.frame <= frames) listed.push_back(frame.frame);
                }
                std::sort(listed.begin(), listed.end());
                // A frame listed twice would put the icon twice into that frame's standing list.
                // unique() drops only neighbours that are equal, hence the sort before it.
                listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
            }
            for (const IconDecl& icon : module->icons) {
                // An icon that the package has put on the stage keeps that placement, and so does
                // one that an earlier module has already brought in.
                if (namesOnTimeline_.count({0, icon.name})) continue;
                auto slot = namesOnTimeline_.find({0, "invplace_" + std::to_string(icon.slot)});
                if (slot == namesOnTimeline_.end()) {
                    errors_.push_back("module " + module->name + ": icon " + icon.name +
                                      " has no slot invplace_" + std::to_string(icon.slot) +
                                      " to lie over");
                    continue;
                }
                // A reference into placements, so it may be read only until the push_back at the
                // end of this round. If several objects carry the slot's name, the first one
                // placed gives the position.
                const Placement& under = content_->placements[slot->second.front()];
                Placement placed;
                placed.name = icon.name;
                placed.spans = {{1, frames}};
                // Leaves a margin of 10 at the left and right and 8 at the top and bottom: a slot
                // at 100, 600 of size 80 by 70 gives an icon at 110, 608 of size 60 by 54.
                placed.rect = {under.rect.x + 10, under.rect.y + 8, under.rect.w - 20,
                               under.rect.h - 16};
                placed.layer = under.layer + 1;
                // The icon starts hidden, one layer above its slot. Its span covers the whole
                // stage, so the frames that really list it can be read only from the standing
                // lists.
                placed.visible = false;
                placed.art = {{"art", "icon"}};
                placed.place = {"module " + module->name, 0};
                const auto id = static_cast<ObjectId>(content_->placements.size());
                for (int f : listed) content_->timelines[0].standing[f - 1].push_back(id);
                namesOnTimeline_[{0, placed.name}].push_back(id);
                content_->placements.push_back(std::move(placed));
            }
        }
    }

    // An item record gives an icon its name and look, over what the icon has. Every copy
    // drawn as the icon shows the same (the tutorial has its own). A record naming no
    // icon is kept for the checker: stand-in rooms in tests leave the real rooms' out.
    void describeItems() {
        // Holds views of the placements' names and pointers to the placements, so nothing may be
        // added to placements while this map is in use.
        std::unordered_map<std::string_view, std::vector<Placement*>> icons;
        for (Placement& placed : content_->placements) {
            auto art = placed.art.find("art");
            if (art != placed.art.end() && art->second == "icon") {
                icons[placed.name].push_back(&placed);
            }
        }
        for (const AssetItem& item : package_.items) {
            auto copies = icons.find(item.icon);
            if (copies == icons.end()) {
                content_->strayItems.push_back(item.place.describe() + ": item " + item.icon);
                continue;
            }
            for (Placement* placed : copies->second) {
                // Overwrites key by key: what the record does not mention stays as placed, and a
                // later record for the same icon wins over an earlier one.
                for (const auto& [key, value] : item.art) placed->art[key] = value;
            }
        }
    }

    // Looks for an accepted object of the same name on the same timeline that shares a frame with
    // this one, and returns where the first such object was written, or nothing.
    std::optional<std::string> overlapping(const Placement& placed) const {
        auto it = namesOnTimeline_.find({placed.timeline, placed.name});
        if (it == namesOnTimeline_.end()) return std::nullopt;
        for (ObjectId other : it->second) {
            for (const Span& a : content_->placements[other].spans) {
                for (const Span& b : placed.spans) {
                    // Both ends belong to a span. 1 to 5 and 5 to 9 clash on frame 5, while 1 to 5
                    // and 6 to 9 do not, since 6 <= 5 fails.
                    if (a.first <= b.last && b.first <= a.last) {
                        return content_->placements[other].place.describe();
                    }
                }
            }
        }
        return std::nullopt;
    }

    // An empty name means the stage, and an unknown clip gives null, which callers have to check.
    // The pointer stays good because the callers run after placeObjects, the last pass that adds
    // timelines.
    Timeline* timelineNamed(const std::string& clip) {
        if (clip.empty()) return &content_->timelines[0];
        auto it = clipByName_.find(clip);
        return it == clipByName_.end() ? nullptr : &content_->timelines[it->second];
    }

    void placeLabels() {
        for (const AssetLabel& label : package_.labels) {
            const auto where = [&] {
                return label.place.describe() + ": label " + label.label + ": ";
            };
            Timeline* timeline = timelineNamed(label.timeline);
            if (!timeline) {
                errors_.push_back(where() + "no clip " + label.timeline + " is placed");
                continue;
            }
            if (label.frame > timeline->frameCount) {
                errors_.push_back(where() + timeline->name + " has no frame " +
                                  std::to_string(label.frame));
                continue;
            }
            // Keeps a label's name unique within its timeline, so that a name leads to one frame.
            // The same name may be used again on another timeline.
            if (!timeline->frameOfLabel.emplace(label.label, label.frame).second) {
                errors_.push_back(where() + "already stands on another frame of " + timeline->name);
                continue;
            }
            std::string& slot = timeline->labels[label.frame - 1];
            // A frame carries at most one label. The refused name is already in frameOfLabel by
            // now, which does no harm because the message just added withholds the Content.
            if (!slot.empty()) {
                errors_.push_back(where() + "frame " + std::to_string(label.frame) +
                                  " already carries the label " + slot);
                continue;
            }
            slot = label.label;
        }
    }

    void placeFrameArt() {
        std::size_t bytes = 0;
        for (const AssetFrameArt& art : package_.frameArt) {
            Timeline* timeline = timelineNamed(art.timeline);
            if (!timeline) {
                errors_.push_back(art.place.describe() + ": frame: no clip " + art.timeline +
                                  " is placed");
                continue;
            }
            // The look is copied to each frame it covers, so its size is multiplied by the frames.
            // A key "caption" with the value "Hall" is 7 + 4 = 11 bytes, and on frames 1 to 10 it
            // counts as 110.
            std::size_t each = 0;
            for (const auto& [key, value] : art.art) each += key.size() + value.size();
            for (const Span& span : art.spans) {
                if (span.last > timeline->frameCount) {
                    errors_.push_back(art.place.describe() + ": frame " +
                                      std::to_string(span.last) + " is beyond " +
                                      (art.timeline.empty() ? "the stage" : art.timeline));
                    continue;
                }
                bytes += each * static_cast<std::size_t>(span.last - span.first + 1);
                // Tested before the copies are made. Passing the limit ends the pass for the
                // remaining records too, where a span that runs too far only skips itself.
                if (bytes > asset_limits::kMostFrameArtBytes) {
                    errors_.push_back(
                        art.place.describe() + ": the frames' looks come to more than " +
                        std::to_string(asset_limits::kMostFrameArtBytes >> 20) + " MiB");
                    return;
                }
                for (int f = span.first; f <= span.last; ++f) {
                    // A later record replaces the same key on a frame and leaves the other keys
                    // alone, so a broad look can be given first and single frames changed after
                    // it.
                    for (const auto& [key, value] : art.art) timeline->art[f - 1][key] = value;
                }
            }
        }
    }

    // Gathers native actions and handlers into one list under one set of names, so a handler
    // cannot share a name with a native action. Steps are not resolved yet, because a handler may
    // use an action from a module that comes later.
    void collectActions() {
        std::map<std::string, std::string> owners;
        auto add = [&](ActionDef def, const std::string& module) {
            auto [it, fresh] = owners.emplace(def.name, module);
            // The first definition stays and the later one is refused, with a message that names
            // both modules.
            if (!fresh) {
                errors_.push_back("module " + module + ": action " + def.name +
                                  " is already defined by " + it->second);
                return;
            }
            def.owner = module;
            content_->actions.push_back(std::move(def));
        };
        for (const ContentModule* module : modules_) {
            for (const std::string& fault : module->faults) errors_.push_back(fault);
            for (const ActionSpec& entry : module->actions) {
                ActionDef def{std::string(entry.name), entry.fn, {}, {}, entry.facts, {}};
                // An action with an unreadable parameter list is still added, so that the steps
                // using it are not reported as naming an undefined action as well.
                if (auto error = parseParams(entry.params, def.params)) {
                    errors_.push_back("module " + module->name + ": action " + def.name + ": " +
                                      *error);
                }
                add(std::move(def), module->name);
            }
            for (const auto& [name, steps] : module->handlers) {
                // A null function is what marks a handler: resolveHandlers and checkArgs both go
                // by it.
                add({name, nullptr, steps, {}, {}, {}}, module->name);
            }
            for (const PuzzleEntry& puzzle : module->puzzles) content_->puzzles.push_back(puzzle);
            for (const PuzzleClue& clue : module->clues) content_->clues.push_back(clue);
        }
    }

    // "flag, frameIfClear: frame, sound": each parameter a name and its kind, or a kind.
    static std::optional<std::string> parseParams(std::string_view text,
                                                  std::vector<Param>& params) {
        static const std::pair<std::string_view, ParamKind> kKinds[] = {
            {"frame", ParamKind::Frame}, {"label", ParamKind::Label},   {"sound", ParamKind::Sound},
            {"flag", ParamKind::Flag},   {"number", ParamKind::Number}, {"text", ParamKind::Text},
            {"list", ParamKind::List},   {"any", ParamKind::Any},
        };
        auto trim = [](std::string_view part) {
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
            while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
            return part;
        };
        // Takes one part per round. In "flag, frameIfClear: frame" the first part has no colon, so
        // "flag" is both name and kind; the second gives the name "frameIfClear" and the kind
        // Frame. A comma at the very end is accepted, but an empty part between two commas is an
        // error.
        while (!trim(text).empty()) {
            const std::size_t comma = text.find(',');
            const std::string_view part = trim(text.substr(0, comma));
            // After the last part there is no comma, and the text is emptied so that the loop
            // ends.
            text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
            const std::size_t colon = part.find(':');
            const std::string_view name = trim(part.substr(0, colon));
            const std::string_view kind =
                colon == std::string_view::npos ? name : trim(part.substr(colon + 1));
            auto known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                      [&](const auto& k) { return k.first == kind; });
            if (name.empty() || known == std::end(kKinds)) {
                return "parameter \"" + std::string(part) +
                       "\" names no kind of argument (frame, label, sound, flag, number, text, "
                       "list, any)";
            }
            params.push_back({known->second, std::string(name)});
        }
        return std::nullopt;
    }

    // Where a step was written (its line, or else its module), where it runs and what it
    // is, for every message about it. Worked out only for a message: naming a step costs
    // far more than checking it.
    class StepPlace {
    public:
        StepPlace(const Step& step, const std::string& module, const std::string& where)
            : step_(step), module_(module), where_(where) {}

        // The text is put together on the first call and kept, so several messages about one step
        // pay for it once.
        const std::string& text() {
            if (text_.empty()) {
                const std::string line = step_.written.describe();
                text_ = (line.empty() ? "module " + module_ : line) + ": " + where_ + ": " +
                        describeStep(step_, step_.object);
            }
            return text_;
        }

    private:
        // References, not copies: a StepPlace must not outlive the step or the strings it was made
        // from. resolveScript makes one for each step and lets it go at the end of that round.
        const Step& step_;
        const std::string& module_;
        const std::string& where_;
        std::string text_;
    };

    // Ties each step of a script to its action and its conditions to the schema, changing the
    // steps in place. It works on the Content's own copy of a script, since the modules are const.
    void resolveScript(Script& script, const std::string& module, const std::string& where) {
        for (Step& step : script) {
            StepPlace at(step, module, where);
            if (!step.unreadableGuard.empty()) {
                errors_.push_back(at.text() + ": the condition it is taken on cannot be read: " +
                                  step.unreadableGuard);
            }
            if (step.guard) {
                // Copying a step copies only the pointer to its guard. Linking without this copy
                // would act on the Condition that the module's own table still holds.
                step.guard = std::make_shared<Condition>(*step.guard);
                for (const std::string& name : step.guard->link(*content_->schema)) {
                    errors_.push_back(at.text() + ": the step is taken on " + name +
                                      ", which no module declares");
                }
            }
            const auto index = content_->findAction(step.action);
            if (!index) {
                errors_.push_back(at.text() + ": no action " + step.action + " is defined");
                // Without an action there are no parameters to hold the arguments against, so the
                // rest of this step is left unchecked.
                continue;
            }
            step.actionIndex = *index;
            // Has to follow the line above, because the key that identityOf builds begins with the
            // action's index.
            step.identity = identityOf(step);
            const ActionDef& def = content_->actions[*index];
            checkArgs(step, def, at);
            // Runs even if checkArgs has complained, so an unreadable or undeclared flag is
            // reported together with a wrong number of arguments.
            for (std::size_t i = 0; i < step.args.size(); ++i) {
                Arg& arg = step.args[i];
                if (arg.kind != Arg::Kind::Flag) continue;
                if (!arg.condition) {
                    errors_.push_back(at.text() + ": " + describeArgument(def, i) + " \"" +
                                      arg.text + "\" cannot be read: " + arg.unreadable);
                    continue;
                }
                // Steps own their conditions, so linking cannot disturb another step.
                arg.condition = std::make_shared<Condition>(*arg.condition);
                for (const std::string& name : arg.condition->link(*content_->schema)) {
                    errors_.push_back(at.text() + ": " + describeArgument(def, i) + " reads " +
                                      name + ", which no module declares");
                }
            }
        }
    }

    // Steps that bind the same action with the same arguments share one number.
    std::uint32_t identityOf(const Step& step) {
        // Only the action and the arguments go into the key, not the tapped object or the guard.
        // Each argument starts with a separator and its kind, so the text "x" and the flag "x"
        // differ.
        std::string key = std::to_string(step.actionIndex);
        for (const Arg& arg : step.args) {
            key += '\x1e';
            key += static_cast<char>('0' + static_cast<int>(arg.kind));
            switch (arg.kind) {
                case Arg::Kind::Number: {
                    // The number's own bits, -0 folded into 0: equal numbers, equal keys.
                    const double number = arg.number == 0 ? 0.0 : arg.number;
                    char bits[sizeof number];
                    std::memcpy(bits, &number, sizeof number);
                    key.append(bits, sizeof bits);
                    break;
                }
                case Arg::Kind::Text:
                case Arg::Kind::Flag:
                    key += arg.text;
                    break;
                case Arg::Kind::List:
                    // A separator before each item keeps the list "a", "b" apart from the list
                    // "ab".
                    for (const std::string& item : arg.items) key += '\x1f' + item;
                    break;
            }
        }
        // Numbers start at 1 and have no gaps: emplace uses `next` only for a new key and
        // otherwise returns the number given before. One table serves all the scripts, so equal
        // steps in different scripts match too.
        const auto next = static_cast<std::uint32_t>(identities_.size() + 1);
        return identities_.emplace(std::move(key), next).first->second;
    }

    // "argument 1 (frame)".
    static std::string describeArgument(const ActionDef& def, std::size_t i) {
        std::string text = "argument " + std::to_string(i + 1);
        // The index may lie past the declared parameters, since flags are checked even when there
        // are too many arguments or the action is a handler. The name is then left out.
        if (i < def.params.size()) text += " (" + def.params[i].name + ")";
        return text;
    }

    static std::string describeParams(const ActionDef& def) {
        std::string text;
        for (const Param& param : def.params) text += (text.empty() ? "" : ", ") + param.name;
        return text;
    }

    // Compares only how the argument is stored. A label or sound passes if it is text, and a frame
    // if it is a number; whether such a label, sound or frame exists is not asked here.
    static bool fits(ParamKind param, Arg::Kind kind) {
        switch (param) {
            case ParamKind::Frame:
            case ParamKind::Number:
                return kind == Arg::Kind::Number;
            case ParamKind::Label:
            case ParamKind::Sound:
            case ParamKind::Text:
                return kind == Arg::Kind::Text;
            case ParamKind::Flag:
                return kind == Arg::Kind::Flag;
            case ParamKind::List:
                return kind == Arg::Kind::List;
            case ParamKind::Any:
                return true;
        }
        return false;
    }

    void checkArgs(const Step& step, const ActionDef& def, StepPlace& at) {
        if (!def.fn) {
            if (!step.args.empty()) {
                errors_.push_back(at.text() + ": the handler " + def.name + " takes no arguments");
            }
            return;
        }
        // Returns on a wrong count, because the loop below uses one index for both lists.
        if (step.args.size() != def.params.size()) {
            errors_.push_back(at.text() + ": " + def.name + " takes " +
                              std::to_string(def.params.size()) + " arguments" +
                              (def.params.empty() ? "" : " (" + describeParams(def) + ")") +
                              ", not " + std::to_string(step.args.size()));
            return;
        }
        for (std::size_t i = 0; i < def.params.size(); ++i) {
            if (fits(def.params[i].kind, step.args[i].kind)) continue;
            errors_.push_back(at.text() + ": " + describeArgument(def, i) + " is " +
                              describeArg(step.args[i]) + ", not a " +
                              std::string(describe(def.params[i].kind)));
        }
    }

    void attachScripts() {
        for (const ContentModule* module : modules_) {
            for (const FrameScript& frame : module->frames) {
                attach(content_->timelines[0], frame.frame, frame.steps, module->name);
            }
            for (const ClipFrameScript& frame : module->clipFrames) {
                Timeline* timeline = timelineNamed(frame.clip);
                // timelineNamed takes an empty name for the stage, so the second test keeps a clip
                // script without a clip name from landing on a stage frame.
                if (!timeline || frame.clip.empty()) {
                    errors_.push_back(rowPlace(frame.frame, module->name) + ": no clip " +
                                      frame.clip + " is placed for its script of frame " +
                                      std::to_string(frame.frame));
                    continue;
                }
                attach(*timeline, frame.frame, frame.steps, module->name);
            }
        }
    }

    // Where a frame's row was written, or its module when the line is not known.
    static std::string rowPlace(const FrameNumber& frame, const std::string& module) {
        const std::string line = frame.written.describe();
        return line.empty() ? "module " + module : line;
    }

    // The stage's frame 7 reads "frame 7", and frame 7 of a clip named door reads "door frame 7".
    static std::string frameName(const Timeline& timeline, int frame) {
        return (timeline.owner == kNoObject ? std::string("frame ") : timeline.name + " frame ") +
               std::to_string(frame);
    }

    void attach(Timeline& timeline, const FrameNumber& frame, const Script& steps,
                const std::string& module) {
        const std::string where = frameName(timeline, frame);
        if (frame < 1 || frame > timeline.frameCount) {
            errors_.push_back(rowPlace(frame, module) + ": " + where + ": there is no such frame");
            return;
        }
        // Asks the separate flag and not whether the script is empty, so a frame given an empty
        // script counts as taken.
        if (timeline.scripted[frame - 1]) {
            errors_.push_back(rowPlace(frame, module) + ": " + where +
                              ": a script for this frame is already given");
            return;
        }
        timeline.scripted[frame - 1] = true;
        timeline.written[frame - 1] = frame.written;
        // Copied first and resolved in its new place, so the indexes and linked conditions end up
        // in the Content.
        timeline.scripts[frame - 1] = steps;
        resolveScript(timeline.scripts[frame - 1], module, where);
    }

    void resolveHandlers() {
        for (ActionDef& def : content_->actions) {
            // Native actions have no steps to resolve. The joined text is a temporary that lives
            // until the call returns, which is long enough for the references that StepPlace
            // keeps.
            if (!def.fn) resolveScript(def.handler, def.owner, "handler " + def.name);
        }
    }

    void collectIconsAndSounds() {
        for (const ContentModule* module : modules_) {
            for (IconDecl icon : module->icons) {
                icon.owner = module->name;
                // A wrong slot is reported, but the icon is still collected and bound, so that
                // further mistakes in it can show in the same run.
                if (icon.slot < 1 || icon.slot > 6) {
                    const std::string line = icon.written.describe();
                    errors_.push_back((line.empty() ? "module " + module->name : line) + ": icon " +
                                      icon.name + " has slot " + std::to_string(icon.slot) +
                                      "; slots are 1 to 6");
                }
                // Made here, not written in a table: messages name the module instead.
                content_->iconBindings.push_back(tap(
                    icon.name, icon.action == IconAction::Select ? "hitItem_fnc1" : "hitItem_fnc2",
                    {icon.slot}, SourceLine{}));
                content_->icons.push_back(std::move(icon));
            }
            for (const SoundDecl& sound : module->sounds) content_->sounds.push_back(sound);
        }
        // The sounds were not yet there when build() first indexed the Content, so it is indexed
        // again.
        content_->index();
        attachRecipes();
        // Each binding names one of the two actions above, which some module has to define; if
        // none does, there is one message for each icon bound to it.
        resolveScript(content_->iconBindings, "start-up", "the icon bindings");
    }

    void attachRecipes() {
        for (const AssetSound& record : package_.sounds) {
            auto& sounds = content_->sounds;
            auto sound = std::find_if(sounds.begin(), sounds.end(),
                                      [&](const SoundDecl& s) { return s.name == record.name; });
            if (sound == sounds.end()) {
                errors_.push_back(record.place.describe() + ": sound " + record.name +
                                  " is not in the sound registry");
            } else if (!sound->recipe.empty()) {
                // A sound counts as having a recipe once its recipe is not empty. The first one
                // stays, and the message points at both places.
                errors_.push_back(record.place.describe() + ": sound " + record.name +
                                  " already has a recipe at " + sound->recipePlace.describe());
            } else {
                sound->recipe = record.recipe;
                sound->recipePlace = record.place;
            }
        }
    }

    // Puts lower layers first, which makes the list the drawing order. The sort is stable, so
    // objects on one layer keep the order they were placed in: layers 2, 1, 2 for a, b, c give b,
    // a, c. Only the lists change, because ids are indexes into placements.
    void sortStanding() {
        const auto& placements = content_->placements;
        for (Timeline& timeline : content_->timelines) {
            for (auto& list : timeline.standing) {
                std::stable_sort(list.begin(), list.end(), [&](ObjectId a, ObjectId b) {
                    return placements[a].layer < placements[b].layer;
                });
            }
        }
    }

    AssetPackage package_;
    std::span<const ContentModule* const> modules_;
    std::shared_ptr<Content> content_;
    // Each clip's timeline as an index, not a pointer, because the timelines move in memory as
    // clips are added.
    std::map<std::string, int> clipByName_;
    // The accepted objects by timeline and name, icons included. A list here has at least one id,
    // which is why placeIcons may take its front.
    std::map<std::pair<int, std::string>, std::vector<ObjectId>> namesOnTimeline_;
    std::unordered_map<std::string, std::uint32_t> identities_;
    std::vector<std::string> errors_;
    // Running totals for the two limits in placeObjects: the frames that the timelines have, and
    // the frames that the objects stand on.
    std::size_t timelineFrames_ = 0;
    std::size_t placedFrames_ = 0;
};

}  // namespace

// The modules are read only during this call. A caller has to look at the errors first, since with
// any of them the content is null.
BuildResult buildContent(AssetPackage package, std::span<const ContentModule* const> modules) {
    return Builder(std::move(package), modules).build();
}

}  // namespace keyhole
