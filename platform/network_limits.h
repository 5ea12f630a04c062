#pragma once

#include <chrono>
#include <cstddef>

namespace keyhole {

// How much the network may bring back and how long it may take, for every front end's
// network alike: what is fetched is outside input.
struct NetworkLimits {
    std::size_t feedBytes = std::size_t{1} << 20;
    std::size_t pictureBytes = std::size_t{4} << 20;
    int pictureSide = 4096;  // pixels across or down, as the picture's header declares
    std::chrono::milliseconds feedTime{10000};
    std::chrono::milliseconds pictureTime{20000};
    std::chrono::milliseconds probeTime{5000};
    std::chrono::milliseconds probeInterval{5000};  // between the tries of a running probe
};

}  // namespace keyhole
