#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/script.h"

namespace keyhole::check {

// A name that an action composes or is given, which must exist when it runs.
struct NameNeed {
    enum class Kind { Variable, Object, Icon, Sound, CloseUp, Frame, OverlayFrame, Colour };
    Kind kind = Kind::Variable;
    std::string name;  // Frame and OverlayFrame: empty
    int frame = 0;     // the stage frame, or the overlay's own frame, the action moves to
};

// One use of an action: the tapped object's name and the step that bound or ran it, on
// a stage frame (`frame`, 0 inside a clip) or on an own frame of the close-up overlay
// (`overlayFrame`, 0 elsewhere).
struct ActionUse {
    std::string_view self;
    const Step& step;
    int frame = 0;
    int overlayFrame = 0;
};

// The names the action will compose from the tapped name and its arguments, the way it
// composes them; empty for actions that compose none.
std::vector<NameNeed> composedNames(const ActionUse& use);

std::string_view describe(NameNeed::Kind kind);

}  // namespace keyhole::check
