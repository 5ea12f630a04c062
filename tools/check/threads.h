#pragma once

#include <cstddef>

namespace keyhole::check {

// The cores this process may run on (its CPU affinity), at least 1: a machine's core
// count overstates them when the process is bound to a few.
std::size_t usableCores();

}  // namespace keyhole::check
