#include "platform/desktop/views_ahead.h"

#include <algorithm>

#include "actions/name_grammar.h"

namespace keyhole::desktop {

namespace {

class Collector {
public:
    Collector(const Stage& stage, std::vector<TimelineFrame>& out)
        : content_(stage.content()), out_(out) {}

    void frame(int timeline, int frame) {
        const Timeline& t = content_.timelines[static_cast<std::size_t>(timeline)];
        if (frame >= 1 && frame <= t.frameCount) out_.push_back({timeline, frame});
    }

    // Frames named by a step's arguments; a handler's own steps are followed once.
    void step(const Step& step, int timeline, bool followHandlers) {
        if (step.actionIndex < 0) return;
        const ActionDef& action = content_.actions[static_cast<std::size_t>(step.actionIndex)];
        for (std::size_t i = 0; i < step.args.size(); ++i) {
            const Arg& arg = step.args[i];
            const ParamKind kind =
                i < action.params.size() ? action.params[i].kind : ParamKind::Any;
            if (kind == ParamKind::Frame && arg.kind == Arg::Kind::Number) {
                frame(timeline, static_cast<int>(arg.number));
            } else if (kind == ParamKind::Label && arg.kind == Arg::Kind::Text) {
                label(arg.text);
            }
        }
        if (followHandlers && !action.fn) {
            for (const Step& inner : action.handler) this->step(inner, 0, false);
        }
    }

    void label(const std::string& name) {
        for (std::size_t t = 0; t < content_.timelines.size(); ++t) {
            const auto& labels = content_.timelines[t].frameOfLabel;
            if (auto it = labels.find(name); it != labels.end()) {
                frame(static_cast<int>(t), it->second);
            }
        }
    }

private:
    const Content& content_;
    std::vector<TimelineFrame>& out_;
};

}  // namespace

std::vector<TimelineFrame> viewsOneTapAway(const Stage& stage) {
    const Content& content = stage.content();
    std::vector<TimelineFrame> out;
    Collector collect(stage, out);
    for (const int step : {-2, -1, 1}) collect.frame(0, stage.frame() + step);
    // The start-up screen's delay ends on the main menu.
    if (stage.frame() == 1) collect.label("mm");
    std::vector<TimelineFrame> shown{{0, stage.frame()}};
    for (ObjectId id : stage.drawList()) {
        if (!stage.shown(id)) continue;
        const Placement& placed = stage.placement(id);
        const ObjectState& state = stage.object(id);
        for (const Binding& binding : state.bindings) {
            if (binding.step) collect.step(*binding.step, 0, true);
        }
        // A clip's own frames: the next one (a close-up goes on when items are joined),
        // and every labelled one it is sent to by name (the close-ups of held items).
        if (placed.kind == ObjectKind::Clip && placed.ownTimeline >= 0 && state.ownFrame > 1) {
            shown.push_back({placed.ownTimeline, state.ownFrame});
            collect.frame(placed.ownTimeline, state.ownFrame + 1);
        }
    }
    // The close-up of an item shown in the bar is reached by its label, item_NN.
    for (const IconDecl& icon : content.icons) {
        if (icon.action != IconAction::SelectAndExamine) continue;
        const auto found = content.placementsNamed(icon.name);
        const bool inBar =
            std::any_of(found.begin(), found.end(), [&](ObjectId id) { return stage.shown(id); });
        if (inBar)
            collect.label(names::closeUp(names::iconItem(icon.name), names::room(icon.name)));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::erase_if(out, [&](const TimelineFrame& f) {
        return std::find(shown.begin(), shown.end(), f) != shown.end();
    });
    return out;
}

}  // namespace keyhole::desktop
