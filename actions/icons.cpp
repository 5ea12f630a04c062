/*
 * Switches item icons on and off by name; a name that resolves to kNoObject changes nothing.
 */
#include "actions/icons.h"

namespace keyhole {

void showIcon(Stage& stage, std::string_view icon) {
    const ObjectId id = stage.require(icon);
    if (id != kNoObject && !stage.iconSpent(id)) {
        stage.object(id).visible = true;
    }
}

void hideIcon(Stage& stage, std::string_view icon) {
    const ObjectId id = stage.require(icon);
    if (id != kNoObject) {
        stage.object(id).visible = false;
    }
}

void spendIcon(Stage& stage, std::string_view icon) {
    const ObjectId id = stage.require(icon);
    if (id != kNoObject) {
        stage.object(id).visible = false;
        // Hiding alone would not last: showIcon tests this mark before showing the icon again.
        stage.spendIcon(id);
    }
}

}  // namespace keyhole
