/*
 * Sets up a stage at the entry of a level and checks the rules that should hold after a move. The
 * parts the rules read are looked up separately, so a caller that checks many moves can find them
 * once and reuse them.
 */
#include "tools/check/play_support.h"

#include "actions/name_grammar.h"
#include "actions/resets.h"

namespace keyhole::check {

Stage startLevel(std::shared_ptr<const Content> content, const RoomReference& room,
                 Services services, std::uint64_t seed) {
    Stage stage(std::move(content), services, seed);
    // The wait ends as soon as the stage leaves frame 1, and after at most 40 advances of 500.
    stage.launch();
    // Past the start-up delay and its loading bar.
    for (int waited = 0; waited < 20000 && stage.frame() == 1; waited += 500)
        stage.advanceTime(500);
    // The resets come before the jump to the level, so they cannot wipe what entering it sets up.
    hideObjects(stage);
    clearSelection(stage);
    clearRoomVariables(stage);
    const std::string_view label = labelOn(stage.content().stage(), room.firstFrame);
    if (label.empty()) {
        stage.goToFrame(room.firstFrame);
    } else {
        stage.goToLabel(label);
    }
    return stage;
}

InvariantParts invariantParts(const Stage& stage) {
    InvariantParts parts;
    // A slot that is not found stays in the list as kNoObject, which the check skips.
    for (int slot = 1; slot <= 6; ++slot) parts.slots.push_back(stage.find(names::slot(slot)));
    parts.selections = stage.vars().schema().selectionFlags();
    return parts;
}

std::string brokenInvariant(const Stage& stage) {
    return brokenInvariant(stage, invariantParts(stage));
}

// Returns the first broken rule only, or an empty string when all hold.
std::string brokenInvariant(const Stage& stage, const InvariantParts& parts) {
    std::string selected;
    int selections = 0;
    const VariableStore& vars = stage.vars();
    for (std::size_t index : parts.selections) {
        if (!isTruthy(vars.get(index))) continue;
        ++selections;
        selected += (selected.empty() ? "" : ", ") + vars.schema().decl(index).name;
    }
    if (selections > 1) return std::to_string(selections) + " items are selected: " + selected;
    std::string lit;
    int highlighted = 0;
    for (ObjectId id : parts.slots) {
        // A standing slot on any own frame but 1 counts as highlighted.
        if (id == kNoObject || !stage.standing(id) || stage.object(id).ownFrame == 1) continue;
        ++highlighted;
        lit += (lit.empty() ? "" : ", ") + stage.placement(id).name;
    }
    if (highlighted > 1) return std::to_string(highlighted) + " slots are highlighted: " + lit;
    const int frame = stage.frame();
    if (frame < 1 || !stage.content().stage().scripted[frame - 1]) {
        return "the stage stands on frame " + std::to_string(frame) + ", which has no scene script";
    }
    return {};
}

}  // namespace keyhole::check
