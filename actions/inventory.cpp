#include "actions/composed_names.h"
#include "actions/modules.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"
#include "actions/resets.h"

// The inventory bar: tapping an icon selects its item, or clears the selection when the
// item was the selected one. At most one item is ever selected.
namespace keyhole {

namespace {

// Returns true when the tapped icon's item is selected afterwards.
bool toggleSelection(const Call& call) {
    Stage& stage = call.stage();
    const std::string focus =
        names::selection(names::iconItem(call.name()), names::room(call.name()));
    const bool wasSelected = stage.flag(focus);
    clearSelection(stage);
    if (wasSelected) {
        return false;
    }
    stage.setVar(focus, true);
    const ObjectId slot = stage.require(names::slot(call.integer(0)));
    if (slot != kNoObject) {
        stage.clipGoTo(slot, 2);
    }
    return true;
}

// slot. The overlay is left alone: a close-up stays open while another item is selected,
// which is how items are combined.
void selectItem(const Call& call) { toggleSelection(call); }

// slot. Also opens the item's close-up, or hides it (without rewinding) on a second tap.
void selectAndExamineItem(const Call& call) {
    Stage& stage = call.stage();
    const bool selected = toggleSelection(call);
    const ObjectId overlay = stage.require(kOverlay);
    if (overlay == kNoObject) {
        return;
    }
    stage.object(overlay).visible = selected;
    if (selected) {
        stage.clipGoToLabel(overlay,
                            names::closeUp(names::iconItem(call.name()), names::room(call.name())));
    }
}

void composesSelection(ComposedNames& names) {
    names.variable(names::selection(names::iconItem(names.self()), names.room()));
    names.object(names::slot(names.use().integer(0)));
}

void composesCloseUp(ComposedNames& names) {
    composesSelection(names);
    names.object(std::string(kOverlay));
    names.closeUp(names::closeUp(names::iconItem(names.self()), names.room()));
}

}  // namespace

const ContentModule& inventoryModule() {
    static const ContentModule module{
        .name = "inventory",
        .actions =
            {
                {"hitItem_fnc1", selectItem, "slot: number", {composesSelection}},
                {"hitItem_fnc2", selectAndExamineItem, "slot: number", {composesCloseUp}},
            },
    };
    return module;
}

}  // namespace keyhole
