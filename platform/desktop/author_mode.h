#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/author_sheet.h"
#include "platform/desktop/geometry.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// What watches the asset package and puts an edit into the running game, where the front
// end can (the desktop's; a page's files are packed once).
class LiveReload {
public:
    virtual ~LiveReload() = default;
    // Looks for edits, now and then; true when the game or its pictures changed.
    virtual bool poll(Stage& stage) = 0;
    // What is wrong with the edits, a line each: shown over the game until mended.
    virtual std::vector<std::string> warnings() const = 0;
};

// The author's aids (keyhole --author): the overlay of what a view is made of, shown and
// hidden with the O key; a click with Ctrl held prints where the object under the pointer
// is placed, on `out`, instead of tapping; and what the live reload has to say. Nothing
// of it is there without --author.
class AuthorMode {
public:
    explicit AuthorMode(std::ostream& out) : out_(out) {}

    void setLiveReload(LiveReload* reload) { reload_ = reload; }
    bool poll(Stage& stage) { return reload_ && reload_->poll(stage); }
    bool watching() const { return reload_ != nullptr; }

    bool overlayShown() const { return shown_; }
    void toggleOverlay() { shown_ = !shown_; }
    // The pointer moved (nothing: off the stage); true when the overlay shows it.
    bool pointerAt(std::optional<Point> at);
    void printObjectAt(const Stage& stage, Point at) const;
    // What to draw over the game: nothing while the overlay is hidden and all is well.
    std::optional<AuthorSheet> sheet(const Stage& stage) const;

private:
    std::ostream& out_;
    LiveReload* reload_ = nullptr;
    bool shown_ = true;
    std::optional<Point> pointer_;
};

}  // namespace keyhole::desktop
