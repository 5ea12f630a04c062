#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/stage.h"
#include "tools/check/game_state.h"
#include "tools/check/move_run.h"
#include "tools/check/screen_watch.h"

namespace keyhole::check {

// One way through an item's close-up, from a state at rest back to rest: open it with
// the item's icon, tap its hotspots (with another item selected where a hotspot reads
// that item's selection), close it and clear the selection.
struct CloseUpRun {
    MoveRun run;
    std::uint64_t effect = 0;  // what it changes besides the view, to check each reuse by
};

// The productive ways through each close-up of a level: those that leave the level
// changed, or end where it cannot be brought back to rest. Each close-up's ways are
// found by trying every tap inside it, then kept for every later state that agrees on
// all that the trying read: the variables, the items held and spent, the overlay, and the
// frame and view objects when the close-up's taps read them. Every reuse is checked by
// making its taps for real and comparing what they change with what they changed then.
//
// This rests on assumptions, each checked or handled here:
// - a close-up acts the same over every view: a close-up whose taps read the frame or
//   an object of the view is kept per frame and per state of those objects, and a reuse
//   that changes anything else than before is tried afresh, and kept per frame from then;
// - a view's hotspot acts the same with a close-up open over it: checked on the first
//   close-up state of each overlay frame met over each view, by tapping every hotspot of
//   the view with the close-up open and after closing it;
// - the re-open of a hidden, unrewound close-up through its icon is never needed beyond
//   re-opening it at once: that re-open (hiding through the icon, then opening again) is
//   one of the taps tried inside every close-up;
// - an item can be selected over every view: a way that needs an item whose icon lies
//   under an object of the view cannot be made here, and is reported as not holding (an
//   icon under another icon or under the close-up is the same over every view).
// A check that fails sets `broken`, and the level is searched move by move instead.
class CloseUps {
public:
    // `screens`, when given, is shown each state of a close-up that its exploring meets.
    CloseUps(const LevelScope& scope, const Player& player, ScreenWatch* screens = nullptr)
        : scope_(scope), player_(player), screens_(screens) {}

    // The ways through the close-up that the icon opens, from `rest`; none when the
    // icon opens no close-up. `play` makes the moves, on stages that log into its log.
    const std::vector<CloseUpRun>& runs(const Stage& rest, const LevelIcon& icon, Play& play,
                                        std::vector<std::string>& problems);

    // What a run changed besides the view, as `CloseUpRun::effect` holds it.
    std::uint64_t effectOf(const Stage& before, const Stage& after) const;

    // Set when an assumption of the close-up search does not hold, with the reason.
    const std::string& broken() const { return broken_; }

    // How many explorations and reuses the cache has served, for the benchmarks.
    std::size_t explored() const { return explored_; }
    std::size_t reused() const { return reused_; }

    // Marks the icon's close-up as depending on the view, after a reuse did not match.
    void dependsOnView(ObjectId icon);

private:
    // What an exploration read, and the state it read it in.
    struct Entry {
        std::vector<std::pair<std::uint32_t, Value>> variables;
        std::uint64_t icons = 0;  // icons shown, one bit each
        std::uint64_t spent = 0;  // icons spent
        int overlayFrame = 0;
        int frame = 0;  // 0: the same over every view
        std::vector<std::pair<ObjectId, std::uint64_t>> viewObjects;
        std::vector<CloseUpRun> runs;
    };

    struct Node {
        std::size_t stage;  // in the pool
        MoveRun run;
    };

    bool matches(const Entry& entry, const Stage& rest) const;
    Entry explore(const Stage& rest, const LevelIcon& icon, Play& play,
                  std::vector<std::string>& problems);
    std::size_t stageLike(const Stage& from);
    void checkViewTaps(const Stage& open, Play& play);
    void noteDependencies(const AccessLog& log, std::set<std::uint32_t>& reads,
                          std::set<ObjectId>& viewObjects, bool& frame) const;

    const LevelScope& scope_;
    const Player& player_;
    ScreenWatch* screens_;
    std::unordered_map<ObjectId, std::vector<Entry>> cache_;
    std::set<ObjectId> viewDependent_;
    std::set<std::pair<int, int>> checkedViews_;  // (stage frame, overlay frame)
    std::vector<std::unique_ptr<Stage>> pool_;    // stages that keep their place as it grows
    std::size_t used_ = 0;
    CopyBuffers buffers_;
    std::vector<ObjectId> keyBuffer_;
    std::string broken_;
    std::size_t explored_ = 0;
    std::size_t reused_ = 0;
};

}  // namespace keyhole::check
