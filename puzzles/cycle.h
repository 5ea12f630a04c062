#pragma once

#include <span>

namespace keyhole {

// The state after `value` in a cycle of piece states: the last one wraps to the first,
// and a value outside the cycle becomes `outside`.
template <class T>
T nextInCycle(std::span<const T> cycle, const T& value, const T& outside) {
    if (cycle.empty()) {
        return outside;
    }
    if (value == cycle.back()) {
        return cycle.front();
    }
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
        if (cycle[i] == value) {
            return cycle[i + 1];
        }
    }
    return outside;
}

}  // namespace keyhole
