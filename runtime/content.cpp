/*
 * Finds actions, sounds and placements by name through maps of positions in the content's lists.
 * The lookups read only what index() built, so it must run after the lists are filled and again
 * after they change.
 */
#include "runtime/content.h"

namespace keyhole {

std::string_view describe(ParamKind kind) {
    switch (kind) {
        case ParamKind::Frame:
            return "frame";
        case ParamKind::Label:
            return "label";
        case ParamKind::Sound:
            return "sound";
        case ParamKind::Flag:
            return "flag";
        case ParamKind::Number:
            return "number";
        case ParamKind::Text:
            return "text";
        case ParamKind::List:
            return "list";
        case ParamKind::Any:
            return "any";
    }
    return "any";
}

std::optional<std::int32_t> Content::findAction(std::string_view name) const {
    auto it = actionByName_.find(name);
    if (it == actionByName_.end()) return std::nullopt;
    return it->second;
}

// The pointer leads into sounds, so it must not be kept across a change to that list.
const SoundDecl* Content::findSound(std::string_view name) const {
    auto it = soundByName_.find(name);
    return it == soundByName_.end() ? nullptr : &sounds[it->second];
}

const std::vector<ObjectId>& Content::placementsNamed(std::string_view name) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<ObjectId> kNone;
    auto it = placementsByName_.find(name);
    return it == placementsByName_.end() ? kNone : it->second;
}

void Content::index() {
    actionByName_.clear();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        actionByName_.emplace(actions[i].name, static_cast<std::int32_t>(i));
    }
    soundByName_.clear();
    for (std::size_t i = 0; i < sounds.size(); ++i) soundByName_.emplace(sounds[i].name, i);
    // Unlike the two maps above, where the first of equal names wins, this one gathers every id in
    // ascending order; without the clear, a second run would list each twice.
    placementsByName_.clear();
    for (std::size_t i = 0; i < placements.size(); ++i) {
        placementsByName_[placements[i].name].push_back(static_cast<ObjectId>(i));
    }
}

}  // namespace keyhole
