#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/action_facts.h"

namespace keyhole {

// Collects the names one use of an action composes, the way the action composes them.
// An action's table row states a function that fills it (its `composes` fact).
class ComposedNames {
public:
    explicit ComposedNames(const ActionUse& use);

    const ActionUse& use() const { return use_; }
    std::string_view self() const { return use_.self; }
    std::string_view room() const { return room_; }  // positions 1-2 of the tapped name

    void variable(std::string name);
    void object(std::string name);
    void icon(std::string_view item);  // the room's icon of the item; nothing for ""
    void sound(std::string name);      // nothing for ""
    void closeUp(std::string label);
    void colours(std::size_t arg);  // each colour name of a list argument
    // The stage frame `offset` away from the one the action runs on.
    void step(int offset);
    // The overlay's own frame `offset` away from the close-up the action runs on.
    void overlayStep(int offset);
    // Pieces 1 to count of a puzzle, each "s" + NN + "_" + kind + k.
    void pieces(std::string_view kind, std::size_t count);
    // The text fields 1 to count of a lock, each kind + "txt" + k + "_" + NN.
    void fields(std::string_view kind, std::size_t count);
    // A check's common success: the solved flag, the sound, the spent clue's icon.
    void solvedWith(std::string_view kind, const std::string& sound, const std::string& spent);

    std::vector<NameNeed> take() { return std::move(needs_); }

private:
    void add(NameNeed::Kind kind, std::string name) {
        needs_.push_back({kind, std::move(name), 0});
    }

    const ActionUse& use_;
    std::string_view room_;
    std::vector<NameNeed> needs_;
};

// The facts of an action that composes no name.
void composesNone(ComposedNames& names);

// The names the use's action composes, by the action's stated facts.
std::vector<NameNeed> composedNames(ComposesFn composes, const ActionUse& use);

}  // namespace keyhole
