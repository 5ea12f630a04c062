#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/stage.h"
#include "tools/check/level_scope.h"
#include "tools/check/play_support.h"
#include "tools/check/player.h"

namespace keyhole::check {

// The player's moves that the search makes as one of its own, and what they met.
struct MoveRun {
    std::vector<Move> steps;
    int taps = 0;
    bool broken = false;  // a step went wrong or left the level: the run leads nowhere
    // One bit per puzzle of the level (LevelPuzzles): the clues shown after its steps,
    // the puzzles it solved, and the clues shown before the first of those.
    std::uint32_t seen = 0;
    std::uint32_t solved = 0;
    std::uint32_t seenBeforeSolving = 0;
};

// Makes moves on a stage as a player would, with the account the search needs: each
// fault met, with the frame and the move, and the selection flags each tap read. The
// stage must log into `log`.
class Play {
public:
    Play(const LevelScope& scope, const Player& player, DefectLog& defects, AccessLog& log)
        : scope_(scope), player_(player), defects_(defects), log_(log) {}

    const LevelScope& scope() const { return scope_; }
    const Player& player() const { return player_; }
    AccessLog& log() { return log_; }

    // Makes the move and adds it to the run; false when the run cannot go on. The
    // selection flags that the move read, if asked for, are the level's items' flags.
    bool step(Stage& stage, const Move& move, MoveRun& run, std::vector<std::string>& problems,
              std::vector<std::uint32_t>* selectionsRead = nullptr);
    // Closes the close-up with its close button and clears the selection by tapping the
    // selected item's icon: false when either cannot be done.
    bool toRest(Stage& stage, MoveRun& run, std::vector<std::string>& problems);

    // A tap on the object where a player can tap it, if anywhere.
    static std::optional<Move> tapOn(const Stage& stage, ObjectId id);
    // The icon of the selected item, kNoObject when nothing of the level is selected.
    ObjectId selectedIcon(const Stage& stage) const;
    // The close-up's own close button, when it stands.
    ObjectId closeButton(const Stage& stage) const;
    // True when the object cannot be tapped because an object of this view lies over it:
    // over another view it might be tapped. (Under an icon or the open close-up it is
    // the same over every view.)
    bool coveredByTheView(const Stage& stage, ObjectId id) const;
    bool overlayOpen(const Stage& stage) const;

private:
    const LevelScope& scope_;
    const Player& player_;
    DefectLog& defects_;
    AccessLog& log_;
};

}  // namespace keyhole::check
