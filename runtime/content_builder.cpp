#include "runtime/content_builder.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace keyhole {

namespace {

class Builder {
public:
    Builder(const AssetPackage& package, std::span<const ContentModule* const> modules)
        : package_(package), modules_(modules), content_(std::make_shared<Content>()) {}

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
        content_->index();
        attachScripts();
        resolveHandlers();
        collectIconsAndSounds();
        sortStanding();
        if (!errors_.empty()) return {nullptr, std::move(errors_)};
        return {content_, {}};
    }

private:
    int addTimeline(std::string name, ObjectId owner, int frames) {
        timelineFrames_ += static_cast<std::size_t>(frames);
        Timeline timeline;
        timeline.name = std::move(name);
        timeline.owner = owner;
        timeline.frameCount = frames;
        timeline.labels.assign(frames, {});
        timeline.scripts.assign(frames, {});
        timeline.scripted.assign(frames, false);
        timeline.standing.assign(frames, {});
        timeline.art.assign(frames, {});
        content_->timelines.push_back(std::move(timeline));
        return static_cast<int>(content_->timelines.size()) - 1;
    }

    void declareVariables() {
        for (const ContentModule* module : modules_) {
            content_->moduleNames.push_back(module->name);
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
    std::vector<const AssetObject*> childrenAfterTheirClips() const {
        std::vector<const AssetObject*> order;
        std::vector<const AssetObject*> waiting;
        for (const AssetObject& object : package_.objects) waiting.push_back(&object);
        std::set<std::string, std::less<>> clips;
        int passes = 0;
        for (std::size_t before = 0;
             waiting.size() != before && passes <= asset_limits::kDeepestClips; ++passes) {
            before = waiting.size();
            std::vector<const AssetObject*> later;
            for (const AssetObject* object : waiting) {
                if (!object->parent.empty() && !clips.count(object->parent)) {
                    later.push_back(object);
                    continue;
                }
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

    void placeObjects() {
        std::map<int, int> depth;  // of each clip's own timeline: 1 for a clip on the stage
        for (const AssetObject* next : childrenAfterTheirClips()) {
            const AssetObject& object = *next;
            Placement placed = object.placement;
            const ObjectId id = static_cast<ObjectId>(content_->placements.size());
            const std::string where = placed.place.describe() + ": object " + placed.name + ": ";
            placed.timeline = 0;
            if (!object.parent.empty()) {
                auto clip = clipByName_.find(object.parent);
                if (clip == clipByName_.end()) {
                    errors_.push_back(where + "its clip " + object.parent + " is not placed");
                    continue;
                }
                if (depth[clip->second] >= asset_limits::kDeepestClips) {
                    errors_.push_back(where + "lies deeper than " +
                                      std::to_string(asset_limits::kDeepestClips) +
                                      " clips within clips");
                    continue;
                }
                placed.timeline = clip->second;
            }
            Timeline& timeline = content_->timelines[placed.timeline];
            bool spansFit = true;
            for (const Span& span : placed.spans) {
                if (span.last > timeline.frameCount) {
                    errors_.push_back(where + "frame " + std::to_string(span.last) +
                                      " is beyond the " + std::to_string(timeline.frameCount) +
                                      " frames of " + timeline.name);
                    spansFit = false;
                }
            }
            if (!spansFit) continue;
            if (placed.kind == ObjectKind::Clip && clipByName_.count(placed.name)) {
                errors_.push_back(where + "a clip of this name is already placed");
                continue;
            }
            if (auto clash = overlapping(placed)) {
                errors_.push_back(where +
                                  "stands on frames it shares with the object of the "
                                  "same name placed at " +
                                  *clash);
                continue;
            }
            std::size_t frames = 0;
            for (const Span& span : placed.spans) frames += span.last - span.first + 1;
            if (placedFrames_ + frames > asset_limits::kMostPlacedFrames) {
                errors_.push_back(where + "the objects stand on more than " +
                                  std::to_string(asset_limits::kMostPlacedFrames) +
                                  " frames in all");
                return;
            }
            if (placed.kind == ObjectKind::Clip &&
                timelineFrames_ + object.ownFrames > asset_limits::kMostTimelineFrames) {
                errors_.push_back(where + "the stage and its clips have more than " +
                                  std::to_string(asset_limits::kMostTimelineFrames) +
                                  " frames in all");
                return;
            }
            placedFrames_ += frames;
            for (const Span& span : placed.spans) {
                for (int f = span.first; f <= span.last; ++f) {
                    timeline.standing[f - 1].push_back(id);
                }
            }
            if (placed.kind == ObjectKind::Clip) {
                placed.ownTimeline = addTimeline(placed.name, id, object.ownFrames);
                clipByName_.emplace(placed.name, placed.ownTimeline);
                depth[placed.ownTimeline] = depth[placed.timeline] + 1;
            }
            namesOnTimeline_[{placed.timeline, placed.name}].push_back(id);
            content_->placements.push_back(std::move(placed));
        }
    }

    // Item icons lie over their slot on every frame; the asset package places one itself
    // only to give it a picture or a look of its own.
    void placeIcons() {
        const int frames = content_->timelines[0].frameCount;
        for (const ContentModule* module : modules_) {
            for (const IconDecl& icon : module->icons) {
                if (namesOnTimeline_.count({0, icon.name})) continue;
                auto slot = namesOnTimeline_.find({0, "invplace_" + std::to_string(icon.slot)});
                if (slot == namesOnTimeline_.end()) {
                    errors_.push_back("module " + module->name + ": icon " + icon.name +
                                      " has no slot invplace_" + std::to_string(icon.slot) +
                                      " to lie over");
                    continue;
                }
                const Placement& under = content_->placements[slot->second.front()];
                Placement placed;
                placed.name = icon.name;
                placed.spans = {{1, frames}};
                placed.rect = {under.rect.x + 10, under.rect.y + 8, under.rect.w - 20,
                               under.rect.h - 16};
                placed.layer = under.layer + 1;
                placed.visible = false;
                placed.art = {{"art", "icon"}};
                placed.place = {"module " + module->name, 0};
                const auto id = static_cast<ObjectId>(content_->placements.size());
                for (int f = 1; f <= frames; ++f)
                    content_->timelines[0].standing[f - 1].push_back(id);
                namesOnTimeline_[{0, placed.name}].push_back(id);
                content_->placements.push_back(std::move(placed));
            }
        }
    }

    // An item record gives an icon its name and look, over what the icon has. Every copy
    // drawn as the icon shows the same (the tutorial has its own). A record naming no
    // icon is kept for the checker: stand-in rooms in tests leave the real rooms' out.
    void describeItems() {
        for (const AssetItem& item : package_.items) {
            bool found = false;
            for (Placement& placed : content_->placements) {
                auto art = placed.art.find("art");
                if (placed.name != item.icon || art == placed.art.end() || art->second != "icon")
                    continue;
                found = true;
                for (const auto& [key, value] : item.art) placed.art[key] = value;
            }
            if (!found)
                content_->strayItems.push_back(item.place.describe() + ": item " + item.icon);
        }
    }

    std::optional<std::string> overlapping(const Placement& placed) const {
        auto it = namesOnTimeline_.find({placed.timeline, placed.name});
        if (it == namesOnTimeline_.end()) return std::nullopt;
        for (ObjectId other : it->second) {
            for (const Span& a : content_->placements[other].spans) {
                for (const Span& b : placed.spans) {
                    if (a.first <= b.last && b.first <= a.last) {
                        return content_->placements[other].place.describe();
                    }
                }
            }
        }
        return std::nullopt;
    }

    Timeline* timelineNamed(const std::string& clip) {
        if (clip.empty()) return &content_->timelines[0];
        auto it = clipByName_.find(clip);
        return it == clipByName_.end() ? nullptr : &content_->timelines[it->second];
    }

    void placeLabels() {
        for (const AssetLabel& label : package_.labels) {
            const std::string where = label.place.describe() + ": label " + label.label + ": ";
            Timeline* timeline = timelineNamed(label.timeline);
            if (!timeline) {
                errors_.push_back(where + "no clip " + label.timeline + " is placed");
                continue;
            }
            if (label.frame > timeline->frameCount) {
                errors_.push_back(where + timeline->name + " has no frame " +
                                  std::to_string(label.frame));
                continue;
            }
            if (!timeline->frameOfLabel.emplace(label.label, label.frame).second) {
                errors_.push_back(where + "already stands on another frame of " + timeline->name);
                continue;
            }
            std::string& slot = timeline->labels[label.frame - 1];
            if (!slot.empty()) {
                errors_.push_back(where + "frame " + std::to_string(label.frame) +
                                  " already carries the label " + slot);
                continue;
            }
            slot = label.label;
        }
    }

    void placeFrameArt() {
        Timeline& stage = content_->timelines[0];
        std::size_t bytes = 0;
        for (const AssetFrameArt& art : package_.frameArt) {
            std::size_t each = 0;
            for (const auto& [key, value] : art.art) each += key.size() + value.size();
            for (const Span& span : art.spans) {
                if (span.last > stage.frameCount) {
                    errors_.push_back(art.place.describe() + ": frame " +
                                      std::to_string(span.last) + " is beyond the stage");
                    continue;
                }
                bytes += each * static_cast<std::size_t>(span.last - span.first + 1);
                if (bytes > asset_limits::kMostFrameArtBytes) {
                    errors_.push_back(
                        art.place.describe() + ": the frames' looks come to more than " +
                        std::to_string(asset_limits::kMostFrameArtBytes >> 20) + " MiB");
                    return;
                }
                for (int f = span.first; f <= span.last; ++f) {
                    for (const auto& [key, value] : art.art) stage.art[f - 1][key] = value;
                }
            }
        }
    }

    void collectActions() {
        std::map<std::string, std::string> owners;
        auto add = [&](ActionDef def, const std::string& module) {
            auto [it, fresh] = owners.emplace(def.name, module);
            if (!fresh) {
                errors_.push_back("module " + module + ": action " + def.name +
                                  " is already defined by " + it->second);
                return;
            }
            def.owner = module;
            content_->actions.push_back(std::move(def));
        };
        for (const ContentModule* module : modules_) {
            for (const ActionSpec& entry : module->actions) {
                add({std::string(entry.name), entry.fn, {}, std::string(entry.params), {}},
                    module->name);
            }
            for (const auto& [name, steps] : module->handlers) {
                add({name, nullptr, steps, "", {}}, module->name);
            }
        }
    }

    void resolveScript(Script& script, const std::string& where) {
        for (Step& step : script) {
            if (step.guard) {
                step.guard = std::make_shared<Condition>(*step.guard);
                for (const std::string& name : step.guard->link(*content_->schema)) {
                    errors_.push_back(where + ": a step is taken on " + name +
                                      ", which no module declares");
                }
            }
            const auto index = content_->findAction(step.action);
            if (!index) {
                errors_.push_back(where + ": action " + step.action + " is not defined");
                continue;
            }
            step.actionIndex = *index;
            checkArgs(step, content_->actions[*index], where);
            for (Arg& arg : step.args) {
                if (arg.kind != Arg::Kind::Flag) continue;
                // Steps own their conditions, so linking cannot disturb another step.
                arg.condition = std::make_shared<Condition>(*arg.condition);
                for (const std::string& name : arg.condition->link(*content_->schema)) {
                    errors_.push_back(where + ": " + step.action + " reads " + name +
                                      ", which no module declares");
                }
            }
        }
    }

    void checkArgs(const Step& step, const ActionDef& def, const std::string& where) {
        if (!def.fn) {
            if (!step.args.empty()) {
                errors_.push_back(where + ": handler " + def.name + " takes no arguments");
            }
            return;
        }
        const std::string_view params = def.params;
        const bool open = !params.empty() && params.back() == '*';
        const std::size_t fixed = open ? params.size() - 1 : params.size();
        if (step.args.size() < fixed || (!open && step.args.size() > fixed)) {
            errors_.push_back(where + ": " + def.name + " takes " + std::to_string(fixed) +
                              (open ? " or more" : "") + " arguments, not " +
                              std::to_string(step.args.size()));
            return;
        }
        for (std::size_t i = 0; i < fixed; ++i) {
            const Arg::Kind kind = step.args[i].kind;
            bool fits = false;
            switch (params[i]) {
                case 'f':
                case 'n':
                    fits = kind == Arg::Kind::Number;
                    break;
                case 'l':
                case 's':
                case 't':
                    fits = kind == Arg::Kind::Text;
                    break;
                case 'b':
                    fits = kind == Arg::Kind::Flag;
                    break;
                case 'c':
                    fits = kind == Arg::Kind::List;
                    break;
                default:
                    fits = true;
            }
            if (!fits) {
                errors_.push_back(where + ": argument " + std::to_string(i + 1) + " of " +
                                  def.name + " (" + describeArg(step.args[i]) +
                                  ") is of the wrong kind");
            }
        }
    }

    void attachScripts() {
        for (const ContentModule* module : modules_) {
            for (const FrameScript& frame : module->frames) {
                attach(content_->timelines[0], frame.frame, frame.steps, module->name);
            }
            for (const ClipFrameScript& frame : module->clipFrames) {
                Timeline* timeline = timelineNamed(frame.clip);
                if (!timeline || frame.clip.empty()) {
                    errors_.push_back("module " + module->name + ": no clip " + frame.clip +
                                      " is placed for its script of frame " +
                                      std::to_string(frame.frame));
                    continue;
                }
                attach(*timeline, frame.frame, frame.steps, module->name);
            }
        }
    }

    void attach(Timeline& timeline, int frame, const Script& steps, const std::string& module) {
        const std::string where =
            "module " + module + ": " + timeline.name + " frame " + std::to_string(frame);
        if (frame < 1 || frame > timeline.frameCount) {
            errors_.push_back(where + ": there is no such frame");
            return;
        }
        if (timeline.scripted[frame - 1]) {
            errors_.push_back(where + ": a script for this frame is already given");
            return;
        }
        timeline.scripted[frame - 1] = true;
        timeline.scripts[frame - 1] = steps;
        resolveScript(timeline.scripts[frame - 1], where);
    }

    void resolveHandlers() {
        for (ActionDef& def : content_->actions) {
            if (!def.fn)
                resolveScript(def.handler, "module " + def.owner + ": handler " + def.name);
        }
    }

    void collectIconsAndSounds() {
        for (const ContentModule* module : modules_) {
            for (IconDecl icon : module->icons) {
                icon.owner = module->name;
                if (icon.slot < 1 || icon.slot > 6) {
                    errors_.push_back("module " + module->name + ": icon " + icon.name +
                                      " has slot " + std::to_string(icon.slot) +
                                      "; slots are 1 to 6");
                }
                content_->iconBindings.push_back(tap(
                    icon.name, icon.action == IconAction::Select ? "hitItem_fnc1" : "hitItem_fnc2",
                    {icon.slot}));
                content_->icons.push_back(std::move(icon));
            }
            for (const SoundDecl& sound : module->sounds) content_->sounds.push_back(sound);
        }
        content_->index();
        attachRecipes();
        resolveScript(content_->iconBindings, "icon bindings");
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
                errors_.push_back(record.place.describe() + ": sound " + record.name +
                                  " already has a recipe at " + sound->recipePlace.describe());
            } else {
                sound->recipe = record.recipe;
                sound->recipePlace = record.place;
            }
        }
    }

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

    const AssetPackage& package_;
    std::span<const ContentModule* const> modules_;
    std::shared_ptr<Content> content_;
    std::map<std::string, int> clipByName_;
    std::map<std::pair<int, std::string>, std::vector<ObjectId>> namesOnTimeline_;
    std::vector<std::string> errors_;
    std::size_t timelineFrames_ = 0;
    std::size_t placedFrames_ = 0;
};

}  // namespace

BuildResult buildContent(const AssetPackage& package,
                         std::span<const ContentModule* const> modules) {
    return Builder(package, modules).build();
}

}  // namespace keyhole
