/*
 * Puts parts of the stage back to rest: what is shown, what is selected and what the rooms
 * remember. Three functions do the work on a Stage, and thin wrappers offer them as script
 * actions. They do not call one another, so a full reset has to run all three.
 */
#include "actions/resets.h"

#include "actions/composed_names.h"
#include "actions/modules.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"

namespace keyhole {

void hideObjects(Stage& stage) {
    closeOverlay(stage);
    for (const IconDecl& icon : stage.content().icons) {
        const ObjectId id = stage.require(icon.name);
        if (id != kNoObject) stage.object(id).visible = false;
    }
}

void clearSelection(Stage& stage) {
    // Slots count from 1, so this covers invplace_1 to invplace_6; a slot that is not found is
    // passed over.
    for (int slot = 1; slot <= 6; ++slot) {
        const ObjectId id = stage.require(names::slot(slot));
        if (id != kNoObject) stage.clipGoTo(id, 1);
    }
    stage.vars().clearSelectionFlags();
}

void clearRoomVariables(Stage& stage) {
    stage.vars().clearRoomFlags();
    // Spent icons are kept by the stage, not among the variables, so clearing the flags alone
    // would leave them.
    stage.clearSpentIcons();
}

namespace {

void hideEveryIcon(const Call& call) { hideObjects(call.stage()); }
void clearTheSelection(const Call& call) { clearSelection(call.stage()); }
void clearEveryRoomFlag(const Call& call) { clearRoomVariables(call.stage()); }

}  // namespace

const ContentModule& resetsModule() {
    static const ContentModule module{
        .name = "resets",
        .actions =
            {
                {"hideObj_fnc", hideEveryIcon, "", {composesNone}},
                {"focreset_fnc", clearTheSelection, "", {composesNone}},
                {"varReset_fnc", clearEveryRoomFlag, "", {composesNone}},
            },
    };
    return module;
}

}  // namespace keyhole
