#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/stage.h"
#include "tools/check/level_puzzles.h"
#include "tools/check/play_support.h"
#include "tools/check/reference.h"

namespace keyhole::check {

// One of the level's item icons, with the flag that selects its item.
struct LevelIcon {
    ObjectId id = kNoObject;
    std::uint32_t selection = kNoFlag;
    static constexpr std::uint32_t kNoFlag = 0xffffffffU;
};

// What play in one level can change, and how the level starts. Another room's objects
// and variables stay as the level found them (play that touches them is reported), so
// the searches copy, compare and hash only the level's own and the shell's.
class LevelScope {
public:
    LevelScope(const Stage& start, const RoomReference& room);

    const Stage& start() const { return start_; }
    const std::string& room() const { return room_; }
    bool inRoom(int frame) const { return frame >= firstFrame_ && frame <= lastFrame_; }

    bool relevant(ObjectId id) const { return relevant_[static_cast<std::size_t>(id)] != 0; }
    // The variables that are not another room's, in the schema's order.
    const std::vector<std::uint32_t>& variables() const { return variables_; }
    bool relevantVariable(std::uint32_t index) const { return relevantVariable_[index] != 0; }

    const std::vector<LevelIcon>& icons() const { return icons_; }
    // True for a selection flag that some binding of the level reads, by the names its
    // action states it composes (an item used on a hotspot, a key turned in a lock).
    bool selectionUsed(std::uint32_t flag) const { return usedSelections_[flag] != 0; }
    // The icon of the item the selection flag selects, kNoObject for none of this level's.
    ObjectId iconSelectedBy(std::uint32_t flag) const;
    bool isIcon(ObjectId id) const { return iconIndex_[static_cast<std::size_t>(id)] >= 0; }
    int iconIndex(ObjectId id) const { return iconIndex_[static_cast<std::size_t>(id)]; }

    ObjectId overlay() const { return overlay_; }
    // Inside the close-up overlay, at any depth.
    bool inOverlay(ObjectId id) const { return inOverlay_[static_cast<std::size_t>(id)] != 0; }
    // Stands on every frame of the level: icons, slots, the overlay, the shell's buttons.
    bool everywhere(ObjectId id) const { return everywhere_[static_cast<std::size_t>(id)] != 0; }

    // The standing objects of the level, in drawing order.
    void standing(const Stage& stage, std::vector<ObjectId>& out) const;

    const LevelPuzzles& puzzles() const { return puzzles_; }
    // What the invariants after each move read: the slots and the level's selection
    // flags (another room's flags cannot change in the level).
    const InvariantParts& invariantParts() const { return invariantParts_; }

private:
    void noteSelectionsUsed(const Content& content, const Step& step, std::string_view self,
                            int depth);

    Stage start_;
    std::string room_;
    int firstFrame_ = 0;
    int lastFrame_ = 0;
    std::vector<char> relevant_;
    std::vector<char> inOverlay_;
    std::vector<char> everywhere_;
    std::vector<std::uint32_t> variables_;
    std::vector<char> relevantVariable_;
    std::vector<LevelIcon> icons_;
    std::vector<char> usedSelections_;
    std::vector<int> iconIndex_;
    ObjectId overlay_ = kNoObject;
    LevelPuzzles puzzles_;
    InvariantParts invariantParts_;
};

}  // namespace keyhole::check
