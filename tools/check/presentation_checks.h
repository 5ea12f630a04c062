#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/content.h"
#include "runtime/screen_layout.h"
#include "tools/check/findings.h"
#include "tools/check/screen_watch.h"

namespace keyhole::check {

// The names a player reads: every item icon of a shipped room and every close-up
// reached by an item's label has a player-facing name. Filed under the room.
void checkItemNames(const Content& content, Findings& findings);

// The layout of what a player sees, at the reference size 1280x720 (see screenProblems),
// each distinct screen checked once: the shell's frames and the tutorial's steps, each
// frame of a shipped room and each of its close-ups as they first show, and every screen
// the levels' searches reach, shown to it as their ScreenWatch. Besides, once for the
// whole game: one look for each kind of button, and every picture in the proportions of
// the object it is drawn for. Filed under "layout", each problem once with the simplest
// of the screens it shows on, in the order of the frames.
class LayoutPass final : public ScreenWatch {
public:
    explicit LayoutPass(std::shared_ptr<const Content> content);

    // The screens and rules that need no play; `pictures` is the folder the pictures are
    // read from, "" to leave their proportions unchecked.
    void checkFixed(const std::filesystem::path& pictures);
    // Safe to call from several threads at once.
    void reached(const Stage& stage) override;
    void report(Findings& findings) const;

    std::size_t screens() const;  // the distinct views laid out so far

private:
    struct Problem {
        std::string state;  // how the screen differs from the frame as placed, "" for not
        std::string text;
    };
    using Where = std::pair<int, std::string>;  // in the order of the frames; the screen
    struct Keys {
        std::uint64_t view = 0;  // what stands in the view
        std::uint64_t bag = 0;   // and what the bag holds besides
    };
    // What a placed object is to the keys: an icon or a slot of the bag, the close-up
    // overlay, a thing of a view that an open close-up hides, or another.
    enum class Part : std::uint8_t { Icon, Slot, Overlay, View, Other };
    struct Shard {
        std::mutex mutex;
        std::unordered_set<std::uint64_t> keys;
    };

    Keys keysOf(const Stage& stage, std::vector<ObjectId>& order) const;
    // True for the first call with the key, from any thread.
    bool firstTime(std::uint64_t key);

    // Lays the screen out, if its view is new, and checks it and each item in the bag,
    // each once. `where` names it; "" for the screen to name itself.
    void inspect(const Stage& stage, Where where, const std::string& state);
    void add(const Where& where, std::string state, const std::string& text);
    void checkOneLookPerKind();
    void checkPictureShapes(const std::filesystem::path& pictures);

    std::shared_ptr<const Content> content_;
    std::vector<Part> part_;        // per placement
    std::array<Shard, 64> shards_;  // the screens and the views with an item met so far
    mutable std::mutex mutex_;      // guards what follows
    std::unordered_map<std::uint64_t, std::shared_ptr<const layout::Screen>> views_;
    std::map<std::pair<Where, std::string>, Problem> problems_;  // by where and text
};

}  // namespace keyhole::check
