/*
 * Applies one script step to one thing: a property of an object, its clip position, a variable or
 * a sound. The property setters get their object through target, which reports a defect and gives
 * null when the call has none, so the step is then skipped. Variables and sounds belong to the
 * stage and need no object.
 */
#include "actions/composed_names.h"
#include "actions/modules.h"
#include "runtime/stage.h"

// Operations that scene scripts run on their frame's objects (the object named by the
// step, or the script's own clip) to set up a view.
namespace keyhole {

namespace {

// The result may be null, so each caller tests it before writing.
ObjectState* target(const Call& call) {
    if (call.self() == kNoObject) {
        call.stage().defect("a script operation was run without an object");
        return nullptr;
    }
    return &call.stage().object(call.self());
}

void setVisible(const Call& call) {
    if (auto* object = target(call)) object->visible = call.flag(0);
}
void setTappable(const Call& call) {
    if (auto* object = target(call)) object->tappable = call.flag(0);
}
void setOpacity(const Call& call) {
    if (auto* object = target(call)) object->setOpacity(call.number(0));
}
void setRotation(const Call& call) {
    if (auto* object = target(call)) object->setRotation(call.number(0));
}
void setY(const Call& call) {
    if (auto* object = target(call)) object->y = call.number(0);
}
void setText(const Call& call) {
    // Builds a string of the object's own from the argument.
    if (auto* object = target(call)) object->text = std::string(call.text(0));
}
void setVar(const Call& call) {
    const Arg& value = call.arg(1);
    // The argument's kind decides the stored type: 2.5 stays a number, a flag is stored as what
    // call.flag gives at this moment, and any other kind is stored as its text. A later change of
    // that flag does not reach the variable.
    Value converted = value.kind == Arg::Kind::Number ? Value(value.number)
                      : value.kind == Arg::Kind::Flag ? Value(call.flag(1))
                                                      : Value(value.text);
    call.stage().setVar(call.text(0), std::move(converted));
}
void playSound(const Call& call) { call.stage().play(call.text(0)); }
// Moves the object's own timeline; the stage's frame is changed by the navigation actions instead.
void moveClip(const Call& call) { call.stage().clipGoTo(call.self(), call.integer(0)); }
void moveClipToLabel(const Call& call) { call.stage().clipGoToLabel(call.self(), call.text(0)); }

// The variable is named by the step, not composed; it must be declared all the same.
void composesNamedVariable(ComposedNames& names) { names.variable(names.use().text(0)); }

}  // namespace

const ContentModule& scriptOpsModule() {
    // The signature strings mirror the indexes read above. setVar alone has its own composes
    // function, because the variable it writes is known only from its argument.
    static const ContentModule module{
        .name = "script operations",
        .actions =
            {
                {"setVisible", setVisible, "visible: flag", {composesNone}},
                {"setTappable", setTappable, "tappable: flag", {composesNone}},
                {"setOpacity", setOpacity, "opacity: number", {composesNone}},
                {"setRotation", setRotation, "rotation: number", {composesNone}},
                {"setY", setY, "y: number", {composesNone}},
                {"setText", setText, "text", {composesNone}},
                {"setVar", setVar, "variable: text, value: any", {composesNamedVariable}},
                {"play", playSound, "sound", {composesNone}},
                {"clipGoTo", moveClip, "ownFrame: number", {composesNone}},
                {"clipGoToLabel", moveClipToLabel, "label", {composesNone}},
            },
    };
    return module;
}

}  // namespace keyhole
