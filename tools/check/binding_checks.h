#pragma once

#include "tools/check/content_index.h"
#include "tools/check/findings.h"

namespace keyhole::check {

// Every step of every scene script, clip script, handler and icon binding: the objects it
// addresses stand where it runs, its frames, labels and sounds exist, and the names its
// action composes from the tapped name exist on every frame where the binding can run.
// Also reports objects that carry different bindings on frames of one span, where a tap
// would run them all.
void checkBindings(const ContentIndex& index, Findings& findings);

}  // namespace keyhole::check
