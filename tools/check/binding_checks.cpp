/*
 * Walks the loaded scripts and reports the steps that refer to something absent from the place
 * where they run. A script passes through checkScript to checkStep, which tests the addressed
 * object first, then the arguments, then the names the action composes, and last descends into the
 * steps of a handler with the same place and frames. The scripts of the stage come first, then
 * those of the clips and the icon bindings. A separate pass over the stage then compares the
 * bindings that one object receives on different frames of one span. Two sets that live as long as
 * the pass keep repeated findings out of the report.
 */
#include "tools/check/binding_checks.h"

#include <algorithm>
#include <map>
#include <set>

#include "actions/composed_names.h"
#include "puzzles/colours.h"
#include "runtime/value.h"
#include "tools/check/reference.h"
#include "tools/check/static_checks.h"

namespace keyhole::check {

namespace {

// Where a script runs: a stage frame, or an own frame of a clip.
struct Where {
    // An index into the content's timelines, where 0 is the stage; the frame counts from 1 within
    // that timeline, and the part is the heading under which findings are filed.
    int timeline = 0;
    int frame = 0;
    std::string part;

    bool onStage() const { return timeline == 0; }
};

// Both ends of a room's range belong to it. A first frame of 0 marks a room without close-ups,
// which is skipped, and a frame in no room's range is filed under the shell.
std::string partOfOverlayFrame(int ownFrame) {
    for (const RoomReference& room : kRooms) {
        if (room.closeUpFirst && ownFrame >= room.closeUpFirst && ownFrame <= room.closeUpLast) {
            return std::string(room.number);
        }
    }
    return "shell";
}

// Keeps references to the index, its content and the findings, so these must outlive it. The sets
// of reported texts are not cleared, which is why one instance serves one run.
class Checker {
public:
    Checker(const ContentIndex& index, Findings& findings)
        : index_(index), content_(index.content()), findings_(findings) {}

    void run() {
        const Timeline& stage = content_.stage();
        for (int f = 1; f <= stage.frameCount; ++f) {
            // Frames count from 1 but the vectors from 0, hence the subtraction here and wherever
            // a frame's script is fetched.
            if (!stage.scripted[f - 1]) continue;
            checkScript(stage.scripts[f - 1], {0, f, partOfFrame(f)});
        }
        // Starts at 1 because timeline 0 is the stage, which the loop above has covered.
        for (std::size_t t = 1; t < content_.timelines.size(); ++t) {
            const Timeline& clip = content_.timelines[t];
            for (int f = 1; f <= clip.frameCount; ++f) {
                if (!clip.scripted[f - 1]) continue;
                // The frames of this one clip are divided among the rooms; a finding in another
                // clip cannot be tied to a room.
                const std::string part =
                    clip.name == "examine_mc" ? partOfOverlayFrame(f) : "shell";
                checkScript(clip.scripts[f - 1], {static_cast<int>(t), f, part});
            }
        }
        // The icons are bound once at start-up, on frame 1, and keep their bindings.
        checkScript(content_.iconBindings, {0, 1, "shell"});
        checkSpans();
    }

private:
    std::string place(const Where& where) const {
        if (where.onStage()) return "frame " + std::to_string(where.frame);
        return content_.timelines[where.timeline].name + " frame " + std::to_string(where.frame);
    }

    // The part belongs to the key, so the same text is still reported once under each part it
    // concerns.
    void problem(const std::string& part, std::string text) {
        if (reported_.insert(part + text).second) findings_.problem(part, std::move(text));
    }

    // A problem of a step, after the line of the row that wrote it.
    void problem(const std::string& part, const Step& step, const std::string& text) {
        const std::string line = step.written.describe();
        problem(part, line.empty() ? text : line + ": " + text);
    }

    // The frames start out empty so that checkStep works them out from the step, and the step's
    // own object serves as the tapped name.
    void checkScript(const Script& script, const Where& where) {
        for (const Step& step : script) checkStep(step, where, {}, step.object, 0);
    }

    // `runFrames`: the stage frames on which the step's action can run; empty while not
    // yet known (the step itself decides them) or inside a clip.
    void checkStep(const Step& step, const Where& where, std::vector<int> runFrames,
                   std::string_view self, int depth) {
        // Without an action there is nothing to look up, and a negative index must not reach the
        // access to the actions below.
        if (step.actionIndex < 0) return;
        // A missing object ends the check of this step and of its handler, so that one cause does
        // not bring a trail of further findings. A step that names no object passes on.
        if (!step.object.empty() && !stands(step.object, where, where.frame)) {
            problem(where.part, step,
                    place(where) + ": " + describeStep(step, step.object) + ": " + step.object +
                        " does not stand there");
            return;
        }
        // A step that runs at once does so on its own frame. A binding stays with the object, so a
        // tap can set it off on other frames of the span, and the names it composes must exist
        // there too. Inner steps of a handler receive the frames found for the outer step.
        if (runFrames.empty() && where.onStage()) {
            const ObjectId bound = index_.onStage(step.object, where.frame);
            runFrames = step.kind != StepKind::Run && bound != kNoObject
                            ? index_.spanFrames(bound, where.frame)
                            : std::vector<int>{where.frame};
        }
        const ActionDef& def = content_.actions[step.actionIndex];
        checkArgs(step, def, where, self);
        checkComposed(step, where, runFrames, self);
        // An action without a function is made of steps, which are checked in its place. The bound
        // on depth ends handlers that run each other in a circle: a script's step has depth 0, so
        // the innermost steps looked at have depth 4.
        if (!def.fn && depth < 4) {
            // An inner step without an object of its own acts for the object of the step around
            // it, so that name is handed down.
            for (const Step& inner : def.handler) {
                checkStep(inner, where, runFrames, inner.object.empty() ? self : inner.object,
                          depth + 1);
            }
        }
    }

    // In a clip a name may stand in the clip itself or around the placement that owns it; the
    // `frame` argument counts only on the stage.
    bool stands(std::string_view name, const Where& where, int frame) const {
        if (where.onStage()) return index_.standsOn(name, frame);
        const Timeline& clip = content_.timelines[where.timeline];
        return index_.standsInClip(name, where.timeline, where.frame) ||
               index_.standsWherever(name, content_.placements[clip.owner]);
    }

    void checkArgs(const Step& step, const ActionDef& def, const Where& where,
                   std::string_view self) {
        // The arguments of a handler are not looked at here, since its inner steps come through
        // checkStep themselves.
        if (!def.fn) return;
        // Arguments and parameters are paired by position, up to the end of the shorter list.
        for (std::size_t i = 0; i < def.params.size() && i < step.args.size(); ++i) {
            const Arg& arg = step.args[i];
            const std::string at = place(where) + ": " + describeStep(step, self) + ": ";
            switch (def.params[i].kind) {
                case ParamKind::Frame:
                    if (!index_.scripted(static_cast<int>(arg.number))) {
                        problem(where.part, step,
                                at + "frame " + formatNumber(arg.number) + " has no scene script");
                    }
                    break;
                case ParamKind::Label:
                    if (!labelExists(step, arg.text, where)) {
                        problem(where.part, step,
                                at + "no frame carries the label \"" + arg.text + "\"");
                    }
                    break;
                case ParamKind::Sound:
                    // An empty sound name is accepted and not looked up.
                    if (!arg.text.empty() && !content_.findSound(arg.text)) {
                        problem(where.part, step,
                                at + "sound snd" + arg.text + " is not registered");
                    }
                    break;
                default:
                    break;
            }
        }
    }

    bool labelExists(const Step& step, const std::string& label, const Where& where) const {
        // Actions other than this one are taken to name a label of the stage, even when they run
        // inside a clip.
        if (step.action != "clipGoToLabel") return content_.stage().frameOfLabel.count(label) > 0;
        // A clip's own label: the clip is the step's object, or the script's own clip.
        const int timeline =
            step.object.empty() ? where.timeline : index_.timelineNamed(step.object);
        // The comparison comes first because it guards the index. It also turns away timeline 0,
        // which results when a step on the stage names no clip.
        return timeline > 0 && content_.timelines[timeline].frameOfLabel.count(label) > 0;
    }

    // A name missing on some of the frames where the binding runs is reported once, with
    // those frames, however many of the span's frames bind it.
    void checkComposed(const Step& step, const Where& where, const std::vector<int>& runFrames,
                       std::string_view self) {
        // Inside a clip the stage frame is not known, so the names are composed a single time,
        // with 0 for the frame.
        const std::vector<int> frames = where.onStage() ? runFrames : std::vector<int>{0};
        const bool overlay =
            !where.onStage() && content_.timelines[where.timeline].name == "examine_mc";
        std::map<std::string, std::vector<int>> missing;  // what is missing, on which frames
        for (int frame : frames) {
            const ComposesFn composes = content_.actions[step.actionIndex].facts.composes;
            // Composed afresh for each frame, since the frame is an input and the resulting names
            // may differ along the span.
            for (const NameNeed& need :
                 composedNames(composes, {self, step, frame, overlay ? where.frame : 0})) {
                if (exists(need, where, frame)) continue;
                std::string what;
                if (need.kind == NameNeed::Kind::Frame) {
                    what = "moves to frame " + std::to_string(need.frame) +
                           ", which has no scene script";
                } else if (need.kind == NameNeed::Kind::OverlayFrame) {
                    what = "moves the close-up on to its frame " + std::to_string(need.frame) +
                           ", which has no script";
                } else if (need.kind == NameNeed::Kind::Object) {
                    // Left open at the end: the loop below recognises the opening word and adds
                    // the place or the frames. A change of wording here must be made there as
                    // well.
                    what = "object " + need.name + " does not stand on ";
                } else {
                    what = std::string(describe(need.kind)) + " " + need.name + " does not exist";
                }
                auto& on = missing[what];
                // One frame can ask for the same name more than once, yet should be listed once.
                if (std::find(on.begin(), on.end(), frame) == on.end()) on.push_back(frame);
            }
        }
        const std::string prefix = describeStep(step, self) + ": ";
        for (const auto& [what, on] : missing) {
            std::string text = what;
            if (what.rfind("object ", 0) == 0) {
                if (!where.onStage()) {
                    text += place(where);
                } else {
                    // For a binding made on frame 12, a name missing there alone ends in "frame
                    // 12". Missing on 12 and 13 it ends in "frames 12, 13, where it keeps its
                    // binding", and missing on 13 alone it gets the same addition, because 13 is
                    // not the frame of the script.
                    text += on.size() == 1 ? "frame " : "frames ";
                    for (std::size_t k = 0; k < on.size(); ++k) {
                        text += (k ? ", " : "") + std::to_string(on[k]);
                    }
                    if (on.size() > 1 || on.front() != where.frame) {
                        text += ", where it keeps its binding";
                    }
                }
            }
            // One line however many frames of the span bind the same step.
            if (!reportedNeeds_.insert(prefix + text).second) continue;
            problem(where.part, step, place(where) + ": " + prefix + text);
        }
    }

    bool exists(const NameNeed& need, const Where& where, int frame) const {
        switch (need.kind) {
            case NameNeed::Kind::Variable:
                return content_.schema->find(need.name).has_value();
            case NameNeed::Kind::Icon:
                for (const IconDecl& icon : content_.icons) {
                    if (icon.name == need.name) return true;
                }
                return false;
            case NameNeed::Kind::Sound:
                return content_.findSound(need.name) != nullptr;
            case NameNeed::Kind::CloseUp: {
                const Timeline* overlay = index_.overlay();
                // Without an overlay no close-up exists, so the need counts as missing.
                return overlay && overlay->frameOfLabel.count(need.name) > 0;
            }
            case NameNeed::Kind::Frame:
                return index_.scripted(need.frame);
            case NameNeed::Kind::Colour:
                return colourNamed(need.name).has_value();
            case NameNeed::Kind::OverlayFrame: {
                const Timeline* overlay = index_.overlay();
                // The frame is a composed number and can lie outside the clip, so the range is
                // tested before the vector is read.
                return overlay && need.frame >= 1 && need.frame <= overlay->frameCount &&
                       overlay->scripted[need.frame - 1];
            }
            case NameNeed::Kind::Object:
                return stands(need.name, where, frame);
        }
        return false;
    }

    // Objects bound differently on two frames of one span run both bindings after a move
    // between those frames.
    void checkSpans() {
        using Signature = std::set<std::string>;
        // From an object and the number of its span to the bindings made on each frame. Spans are
        // kept apart because a binding is compared only with others in the same span.
        std::map<std::pair<ObjectId, int>, std::map<int, Signature>> bound;
        const Timeline& stage = content_.stage();
        for (int f = 1; f <= stage.frameCount; ++f) {
            if (!stage.scripted[f - 1]) continue;
            for (const Step& step : stage.scripts[f - 1]) {
                // A step that runs at once leaves no binding behind on the object.
                if (step.kind == StepKind::Run) continue;
                const ObjectId id = index_.onStage(step.object, f);
                if (id == kNoObject) continue;
                const auto& spans = content_.placements[id].spans;
                for (std::size_t s = 0; s < spans.size(); ++s) {
                    if (!spans[s].holds(f)) continue;
                    // Keeps a press apart from another kind of binding that has the same
                    // description.
                    std::string signature = step.kind == StepKind::BindPress ? "press " : "";
                    signature += describeStep(step, step.object);
                    bound[{id, static_cast<int>(s)}][f].insert(signature);
                }
            }
        }
        for (const auto& [key, frames] : bound) {
            // Each frame is compared with the union of its span. With A bound on frame 10 and both
            // A and B on frame 11, frame 10 lacks B and is reported. Frames that bind nothing to
            // the object are not in the map and are not compared.
            Signature all;
            for (const auto& [frame, signature] : frames)
                all.insert(signature.begin(), signature.end());
            for (const auto& [frame, signature] : frames) {
                if (signature == all) continue;
                for (const std::string& extra : all) {
                    if (signature.count(extra)) continue;
                    problem(partOfFrame(frame),
                            "frame " + std::to_string(frame) + ": " +
                                content_.placements[key.first].name +
                                " stands here as one object with other frames that bind " + extra +
                                "; a tap here runs that binding too");
                }
                // The first frame that differs stands for the whole span, so the report does not
                // repeat the conflict from the other side.
                break;
            }
        }
    }

    const ContentIndex& index_;
    const Content& content_;
    Findings& findings_;
    // Part and text of the findings already handed on.
    std::set<std::string> reported_;
    // Texts of missing composed names without their place, for the whole run.
    std::set<std::string> reportedNeeds_;
};

}  // namespace

void checkBindings(const ContentIndex& index, Findings& findings) {
    Checker(index, findings).run();
}

}  // namespace keyhole::check
