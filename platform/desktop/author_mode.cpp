/*
 * Keeps the pointer and the overlay's visibility, and decides from them and the live reload's
 * warnings what is drawn over the game.
 */
#include "platform/desktop/author_mode.h"

#include <cmath>

#include "runtime/number_text.h"

namespace keyhole::desktop {

bool AuthorMode::pointerAt(std::optional<Point> at) {
    // The coordinates are compared only when both positions exist: the first test has already
    // settled the case where just one does.
    const bool moved = at.has_value() != pointer_.has_value() ||
                       (at && (at->x != pointer_->x || at->y != pointer_->y));
    pointer_ = at;
    return moved && shown_;
}

void AuthorMode::printObjectAt(const Stage& stage, Point at) const {
    const ObjectId id = objectUnder(stage, at);
    if (id == kNoObject) {
        out_ << "nothing stands at " << formatNumber(std::floor(at.x)) << ","
             << formatNumber(std::floor(at.y)) << " on frame " << stage.frame() << '\n';
    } else {
        out_ << placementLine(stage, id) << '\n';
    }
    out_.flush();
}

std::optional<AuthorSheet> AuthorMode::sheet(const Stage& stage) const {
    std::vector<std::string> warnings;
    if (reload_) warnings = reload_->warnings();
    if (!shown_ && warnings.empty()) return std::nullopt;
    AuthorSheet sheet = authorSheet(stage, pointer_, std::move(warnings));
    // With the overlay hidden the sheet exists only for its warnings, so the outlines and panel
    // lines are dropped.
    if (!shown_) {
        sheet.outlines.clear();
        sheet.lines.clear();
    }
    return sheet;
}

}  // namespace keyhole::desktop
