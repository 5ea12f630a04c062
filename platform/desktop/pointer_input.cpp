/*
 * Turns presses into the stage's press and tap, and picks the object that Escape taps. down
 * remembers which finger is held and the topmost object under it; up fires the tap only if the
 * same finger is lifted over that same object. escapeTarget ranks shown objects by their art and
 * name and returns the best one that a tap could reach.
 */
#include "platform/desktop/pointer_input.h"

#include <array>
#include <string_view>

namespace keyhole::desktop {

void PointerInput::down(Stage& stage, std::int64_t pointer, std::optional<Point> at) {
    if (pointer_) return;
    pointer_ = pointer;
    pressed_ = at ? stage.topmostAt(at->x, at->y) : kNoObject;
    if (at) stage.pressAt(at->x, at->y);
}

void PointerInput::up(Stage& stage, std::int64_t pointer, std::optional<Point> at) {
    if (!pointer_ || *pointer_ != pointer) return;
    pointer_.reset();
    // The finger is already freed here, so lifting it over the bars, or after pressing on nothing,
    // ends the press without a tap.
    if (!at || pressed_ == kNoObject) return;
    if (stage.topmostAt(at->x, at->y) == pressed_) stage.tapAt(at->x, at->y);
}

namespace {

enum class EscapeRank { None, Menu, Back, Close };

EscapeRank rankOf(const Placement& placed) {
    auto art = placed.art.find("art");
    const std::string_view style = art == placed.art.end() ? "" : std::string_view(art->second);
    if (style == "close") return EscapeRank::Close;
    if (style == "back" || placed.name.find("back") != std::string::npos) return EscapeRank::Back;
    if (placed.name == "menu_btn") return EscapeRank::Menu;
    return EscapeRank::None;
}

}  // namespace

ObjectId escapeTarget(const Stage& stage) {
    // Indexed by EscapeRank, so its size must follow the enum; slot 0 stays unused.
    std::array<ObjectId, 4> best;
    best.fill(kNoObject);
    // Topmost first within each rank: the drawing order's end is on top.
    const auto list = stage.drawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const ObjectId id = *it;
        const auto rank = static_cast<std::size_t>(rankOf(stage.placement(id)));
        if (rank == 0 || best[rank] != kNoObject || !stage.shown(id) ||
            !stage.object(id).tappable) {
            continue;
        }
        const Point c = centreOf(stage.boundsOf(id));
        // An object covered at its centre is passed over, and one lower down may still take its
        // rank.
        if (stage.topmostAt(c.x, c.y) == id) best[rank] = id;
    }
    for (std::size_t rank = best.size() - 1; rank > 0; --rank) {
        if (best[rank] != kNoObject) return best[rank];
    }
    return kNoObject;
}

}  // namespace keyhole::desktop
