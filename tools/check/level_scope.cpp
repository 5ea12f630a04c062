/*
 * Works out once, in the constructor, which placements and variables belong to one level, so that
 * later questions are answered from tables indexed by object or variable. The steps build on each
 * other: the overlay must be found before its contents are marked, and the level's variables
 * before the invariants' flags are trimmed. Bindings are followed through their handlers to learn
 * which selection flags the level reads.
 */
#include "tools/check/level_scope.h"

#include <algorithm>

#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"

namespace keyhole::check {

namespace {

// "sNN_..." names an object of room NN.
bool ofAnotherRoom(std::string_view name, std::string_view room) {
    // With room "05", "s03_door" is another room's, while "s05_door" and a name without the prefix
    // are not. The length test comes first because it makes the indexing after it valid.
    return name.size() > 4 && name[0] == 's' && name[3] == '_' && std::isdigit(name[1]) != 0 &&
           std::isdigit(name[2]) != 0 && name.substr(1, 2) != room;
}

}  // namespace

// Members initialise in the order the header declares them, so room_ must stay declared before
// puzzles_, which is built from it.
LevelScope::LevelScope(const Stage& start, const RoomReference& room)
    : start_(start),
      room_(room.number),
      firstFrame_(room.firstFrame),
      lastFrame_(room.lastFrame),
      puzzles_(start.content(), room_) {
    const Content& content = start.content();
    const std::size_t count = content.placements.size();
    relevant_.assign(count, 0);
    inOverlay_.assign(count, 0);
    everywhere_.assign(count, 0);
    iconIndex_.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const Placement& placed = content.placements[i];
        relevant_[i] = ofAnotherRoom(placed.name, room_) ? 0 : 1;
        if (placed.name == kOverlay && placed.timeline == 0) overlay_ = static_cast<ObjectId>(i);
        // A single span has to hold both end frames: for a level of frames 10 to 20, spans 10-15
        // and 16-20 together do not count.
        const bool everywhere =
            placed.timeline == 0 &&
            std::any_of(placed.spans.begin(), placed.spans.end(),
                        [&](const Span& s) { return s.holds(firstFrame_) && s.holds(lastFrame_); });
        everywhere_[i] = everywhere ? 1 : 0;
    }
    // A second pass, since the overlay may come after its contents in the list. The climb starts
    // at the owner, so the overlay itself is not marked, and without an overlay nothing is.
    for (std::size_t i = 0; i < count; ++i) {
        for (ObjectId at = content.timelines[content.placements[i].timeline].owner; at != kNoObject;
             at = content.timelines[content.placements[at].timeline].owner) {
            if (at == overlay_) inOverlay_[i] = 1;
        }
    }
    const VariableSchema& schema = start.vars().schema();
    relevantVariable_.assign(schema.size(), 0);
    const std::string own = "room " + room_;
    for (std::size_t i = 0; i < schema.size(); ++i) {
        const std::string& owner = schema.decl(i).owner;
        // Variables whose owner does not begin with "room " are kept as relevant in every level.
        if (owner.rfind("room ", 0) == 0 && owner != own) continue;
        relevantVariable_[i] = 1;
        variables_.push_back(static_cast<std::uint32_t>(i));
    }
    for (const IconDecl& decl : content.icons) {
        if (names::room(decl.name) != room_) continue;
        for (ObjectId id : content.placementsNamed(decl.name)) {
            if (content.placements[id].timeline != 0) continue;
            LevelIcon icon{id};
            if (auto flag = schema.find(names::selection(names::iconItem(decl.name), room_))) {
                icon.selection = static_cast<std::uint32_t>(*flag);
            }
            // The index is taken before the push, so it is the position the icon is about to get.
            iconIndex_[static_cast<std::size_t>(id)] = static_cast<int>(icons_.size());
            icons_.push_back(icon);
        }
    }
    usedSelections_.assign(schema.size(), 0);
    const std::string prefix = "s" + room_ + "_";
    for (const Timeline& timeline : content.timelines) {
        for (const Script& script : timeline.scripts) {
            for (const Step& step : script) {
                if (step.object.rfind(prefix, 0) == 0)
                    noteSelectionsUsed(content, step, step.object, 0);
            }
        }
    }
    invariantParts_ = check::invariantParts(start);
    std::erase_if(invariantParts_.selections,
                  [&](std::size_t flag) { return relevantVariable_[flag] == 0; });
}

// An action without a function is a handler, whose steps are followed in turn; an inner step that
// names no object acts on the handler's own. The depth limit allows five levels, 0 to 4, which
// also ends handlers that call each other in a circle.
void LevelScope::noteSelectionsUsed(const Content& content, const Step& step, std::string_view self,
                                    int depth) {
    if (step.actionIndex < 0 || depth > 4) return;
    const ActionDef& def = content.actions[static_cast<std::size_t>(step.actionIndex)];
    if (!def.fn) {
        for (const Step& inner : def.handler) {
            noteSelectionsUsed(content, inner, inner.object.empty() ? self : inner.object,
                               depth + 1);
        }
        return;
    }
    const VariableSchema& schema = start_.vars().schema();
    for (const NameNeed& need : composedNames(def.facts.composes, {self, step, 0, 0})) {
        if (need.kind != NameNeed::Kind::Variable) continue;
        if (const auto index = schema.find(need.name); index && schema.isSelectionFlag(*index)) {
            usedSelections_[*index] = 1;
        }
    }
}

// Expects a real variable index: LevelIcon::kNoFlag would match the first icon that has no
// selection flag.
ObjectId LevelScope::iconSelectedBy(std::uint32_t flag) const {
    for (const LevelIcon& icon : icons_) {
        if (icon.selection == flag) return icon.id;
    }
    return kNoObject;
}

void LevelScope::standing(const Stage& stage, std::vector<ObjectId>& out) const {
    stage.drawList(out);
    std::erase_if(out, [&](ObjectId id) { return !relevant(id); });
}

}  // namespace keyhole::check
