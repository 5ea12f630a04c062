#pragma once

#include "runtime/stage.h"

namespace keyhole::check {

// Is shown the game states a level's search reaches: each state as it is first found,
// and each state of a close-up opened on the way, on whichever of the search's threads
// found it. The stage is only lent for the call.
class ScreenWatch {
public:
    virtual ~ScreenWatch() = default;
    virtual void reached(const Stage& stage) = 0;
};

}  // namespace keyhole::check
