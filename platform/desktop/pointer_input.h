#pragma once

#include <cstdint>
#include <optional>

#include "platform/desktop/geometry.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// Turns finger and mouse presses into the stage's two triggers: the press when the
// finger goes down, the tap when it comes up over the object it went down on. One finger
// at a time; others are ignored while it is down.
class PointerInput {
public:
    // `at` is nothing when the finger is outside the stage (over the bars).
    void down(Stage& stage, std::int64_t pointer, std::optional<Point> at);
    void up(Stage& stage, std::int64_t pointer, std::optional<Point> at);
    // The finger is lost (the window lost focus): no tap follows.
    void cancel() { pointer_.reset(); }

private:
    std::optional<std::int64_t> pointer_;
    ObjectId pressed_ = kNoObject;
};

// The object a press of Escape (or a device's back key) taps: the open close-up's or
// panel's close button, else the view's back button, else the menu button; nothing
// when none of them is shown and tappable where it stands.
ObjectId escapeTarget(const Stage& stage);

}  // namespace keyhole::desktop
