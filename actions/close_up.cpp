#include "actions/close_up.h"

#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/modules.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"
#include "actions/resets.h"

// The close-up overlay's methods. Each runs on a hotspot of a close-up frame, whose name
// gives the room; the items are the method's arguments.
namespace keyhole {

namespace {

// tool, examined, result, sound: the examined item and the selected tool become the
// result. Returns false, changing nothing, unless the tool is the selected item.
bool combine(const Call& call) {
    Stage& stage = call.stage();
    const std::string_view room = names::room(call.name());
    if (!stage.flag(names::selection(call.text(0), room))) {
        return false;
    }
    stage.play(call.text(3));
    clearSelection(stage);
    hideIcon(stage, names::icon(room, call.text(0)));
    hideIcon(stage, names::icon(room, call.text(1)));
    showIcon(stage, names::icon(room, call.text(2)));
    return true;
}

// The close-up moves on to the result.
void combineItems(const Call& call) {
    if (combine(call)) {
        advanceOverlay(call.stage());
    }
}

void combineItemsAndClose(const Call& call) {
    if (combine(call)) {
        closeOverlay(call.stage());
    }
}

// examined, found: the item found inside replaces the one examined; the icon is the
// possession, so no flag records it.
void extractItem(const Call& call) {
    Stage& stage = call.stage();
    const std::string_view room = names::room(call.name());
    stage.play("Getitem");
    clearSelection(stage);
    hideIcon(stage, names::icon(room, call.text(0)));
    showIcon(stage, names::icon(room, call.text(1)));
    closeOverlay(stage);
}

// sound: the next look at the same item (a cover taken off), whatever is selected.
void stepOverlay(const Call& call) {
    call.stage().play(call.text(0));
    advanceOverlay(call.stage());
}

// The close button keeps the selection: the slot stays highlighted.
void closeCloseUp(const Call& call) { closeOverlay(call.stage()); }

// tool, examined, result, sound
void composesCombining(ComposedNames& names) {
    names.variable(names::selection(names.use().text(0), names.room()));
    for (std::size_t i = 0; i < 3; ++i) names.icon(names.use().text(i));
    names.sound(names.use().text(3));
}

void composesCombiningOn(ComposedNames& names) {
    composesCombining(names);
    names.overlayStep(+1);
}

void composesExtracting(ComposedNames& names) {
    names.icon(names.use().text(0));
    names.icon(names.use().text(1));
    names.sound("Getitem");
}

void composesStepping(ComposedNames& names) {
    names.sound(names.use().text(0));
    names.overlayStep(+1);
}

}  // namespace

ClipFrameScript closeUpFrame(FrameNumber frame, Script hotspots) {
    Script steps{tap("close1_btn", "close1", {}, frame.written)};
    steps.insert(steps.end(), std::make_move_iterator(hotspots.begin()),
                 std::make_move_iterator(hotspots.end()));
    return {std::string(kOverlay), frame, std::move(steps)};
}

const ContentModule& closeUpModule() {
    static const ContentModule module{
        .name = "close-up overlay",
        .actions =
            {
                {"close1", closeCloseUp, "", {composesNone}},
                {"combineItems",
                 combineItems,
                 "tool: text, examined: text, result: text, sound",
                 {composesCombiningOn}},
                {"combineItemsAndClose",
                 combineItemsAndClose,
                 "tool: text, examined: text, result: text, sound",
                 {composesCombining}},
                {"extractItem", extractItem, "examined: text, found: text", {composesExtracting}},
                {"stepOverlay", stepOverlay, "sound", {composesStepping}},
            },
    };
    return module;
}

}  // namespace keyhole
