/*
 * Turns named script actions into frame changes on the stage, and puts away or advances the
 * close-up overlay. Each action reads its arguments from the Call by position, in the order its
 * signature string gives in the table at the end, so the indexes and those strings have to change
 * together. Flags are read when the action runs, so the same step can lead to different frames as
 * play goes on. The two overlay functions look up one object by name and take a plain Stage, so
 * code without a Call can use them too.
 */
#include "actions/composed_names.h"
#include "actions/modules.h"
#include "actions/overlay.h"
#include "runtime/stage.h"

namespace keyhole {

namespace {

// In every navigation action the sound starts first and the move follows.

// frame, sound
void goToFrame(const Call& call) {
    call.stage().play(call.text(1));
    call.stage().goToFrame(call.integer(0));
}

// label, sound
void goToLabel(const Call& call) {
    call.stage().play(call.text(1));
    call.stage().goToLabel(call.text(0));
}

// flag, frame, sound: the sound plays whatever the flag; the move only while it is clear.
void goToFrameUnlessSet(const Call& call) {
    call.stage().play(call.text(2));
    if (!call.flag(0)) call.stage().goToFrame(call.integer(1));
}

// flag, frameIfClear, frameIfSet, sound
void goToByFlag(const Call& call) {
    call.stage().play(call.text(3));
    // The frame for a clear flag comes first in the arguments, so the set case picks index 2 and
    // the clear case index 1.
    call.stage().goToFrame(call.flag(0) ? call.integer(2) : call.integer(1));
}

// flagA, flagB, frameNone, frameA, frameBoth, sound: flagB alone does not count.
void goToByTwoFlags(const Call& call) {
    call.stage().play(call.text(5));
    const bool a = call.flag(0);
    const bool b = call.flag(1);
    // With frames 10, 11 and 12: neither flag gives 10, A alone 11, both 12, and B alone falls
    // through to 10.
    call.stage().goToFrame(a && b ? call.integer(4) : a ? call.integer(3) : call.integer(2));
}

// flagA, flagB, flagC, frameNone, frameA, frameB, frameC, soundNone, soundSet: the
// highest set flag wins.
void goToByThreeFlags(const Call& call) {
    // Counting down makes C win over B and B over A. With A and C set, k = 2 matches first and
    // index 6, frameC, is used.
    for (int k = 2; k >= 0; --k) {
        if (call.flag(k)) {
            call.stage().play(call.text(8));
            call.stage().goToFrame(call.integer(4 + k));
            return;
        }
    }
    // Reached only when all three flags are clear, which has its own sound as well as its own
    // frame.
    call.stage().play(call.text(7));
    call.stage().goToFrame(call.integer(3));
}

// Relative to the frame shown at the call. The offset is repeated in composesOneBack, and the two
// must agree.
void backOneFrame(const Call& call) { call.stage().goToFrame(call.stage().frame() - 1); }
void backTwoFrames(const Call& call) { call.stage().goToFrame(call.stage().frame() - 2); }

void putOverlayAway(const Call& call) { closeOverlay(call.stage()); }

void composesOneBack(ComposedNames& names) { names.step(-1); }
void composesTwoBack(ComposedNames& names) { names.step(-2); }

}  // namespace

void closeOverlay(Stage& stage) {
    const ObjectId overlay = stage.require(kOverlay);
    if (overlay == kNoObject) return;
    stage.object(overlay).visible = false;
    // Rewinding matters because advanceOverlay counts from the frame the overlay was left on.
    stage.clipGoTo(overlay, 1);
}

void advanceOverlay(Stage& stage) {
    const ObjectId overlay = stage.require(kOverlay);
    if (overlay != kNoObject) {
        // An overlay on its own frame 1 goes to 2; whether it is visible is left as it was.
        stage.clipGoTo(overlay, stage.object(overlay).ownFrame + 1);
    }
}

const ContentModule& navigationModule() {
    static const ContentModule module{
        .name = "navigation",
        .actions =
            {
                {"GoToNo_fnc", goToFrame, "frame, sound", {composesNone}},
                {"GoToLa_fnc", goToLabel, "label, sound", {composesNone}},
                {"GoToCo0_fnc8", goToFrameUnlessSet, "flag, frame, sound", {composesNone}},
                {"GoToCo1_fnc",
                 goToByFlag,
                 "flag, frameIfClear: frame, frameIfSet: frame, sound",
                 {composesNone}},
                {"GoToCo2_fnc",
                 goToByTwoFlags,
                 "flagA: flag, flagB: flag, frameNone: frame, frameA: frame, frameBoth: frame, "
                 "sound",
                 {composesNone}},
                {"GoToCo3_fnc",
                 goToByThreeFlags,
                 "flagA: flag, flagB: flag, flagC: flag, frameNone: frame, frameA: frame, "
                 "frameB: frame, frameC: frame, soundNone: sound, soundSet: sound",
                 {composesNone}},
                {"closeBtn_fnc1", backOneFrame, "", {composesOneBack}},
                {"closeBtn_fnc2", backTwoFrames, "", {composesTwoBack}},
                {"closeOverlay", putOverlayAway, "", {composesNone}},
            },
    };
    return module;
}

}  // namespace keyhole
