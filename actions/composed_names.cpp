/*
 * Works out, without running an action, which names and frames one use of it depends on.
 * composedNames builds a collector over the use, hands it to the action's composes function and
 * takes away the needs gathered, in the order they were added. The collector holds a reference to
 * the use and a view of the room inside its tapped name, so the use must outlive it.
 */
#include "actions/composed_names.h"

#include "actions/name_grammar.h"

namespace keyhole {

ComposedNames::ComposedNames(const ActionUse& use) : use_(use), room_(names::room(use.self)) {}

void ComposedNames::variable(std::string name) { add(NameNeed::Kind::Variable, std::move(name)); }

void ComposedNames::object(std::string name) { add(NameNeed::Kind::Object, std::move(name)); }

void ComposedNames::icon(std::string_view item) {
    if (!item.empty()) add(NameNeed::Kind::Icon, names::icon(room_, item));
}

void ComposedNames::sound(std::string name) {
    if (!name.empty()) add(NameNeed::Kind::Sound, std::move(name));
}

void ComposedNames::closeUp(std::string label) { add(NameNeed::Kind::CloseUp, std::move(label)); }

void ComposedNames::colours(std::size_t arg) {
    for (const std::string& name : use_.list(arg)) add(NameNeed::Kind::Colour, name);
}

// Frame numbers above 0 count as known; otherwise nothing is recorded. On frame 5, step(-1)
// records 4.
void ComposedNames::step(int offset) {
    if (use_.frame > 0) needs_.push_back({NameNeed::Kind::Frame, {}, use_.frame + offset});
}

void ComposedNames::overlayStep(int offset) {
    if (use_.overlayFrame > 0) {
        needs_.push_back({NameNeed::Kind::OverlayFrame, {}, use_.overlayFrame + offset});
    }
}

void ComposedNames::pieces(std::string_view kind, std::size_t count) {
    for (std::size_t k = 1; k <= count; ++k) object(names::piece(room_, kind, static_cast<int>(k)));
}

void ComposedNames::fields(std::string_view kind, std::size_t count) {
    for (std::size_t k = 1; k <= count; ++k) {
        object(names::wheelText(kind, static_cast<int>(k), room_));
    }
}

// The string parameter hides the method of the same name, hence this->sound.
void ComposedNames::solvedWith(std::string_view kind, const std::string& sound,
                               const std::string& spent) {
    variable(names::solved(kind, room_));
    this->sound(sound);
    icon(spent);
}

void composesNone(ComposedNames&) {}

// A null function gives the same empty list as composesNone.
std::vector<NameNeed> composedNames(ComposesFn composes, const ActionUse& use) {
    if (!composes) return {};
    ComposedNames names(use);
    composes(names);
    return names.take();
}

}  // namespace keyhole
