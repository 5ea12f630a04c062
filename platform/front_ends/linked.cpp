#include "platform/front_ends/front_ends.h"

namespace keyhole {

const WindowFrontEnd* windowFrontEnd(std::string&) { return keyhole_window_front_end(); }

std::unique_ptr<QueuedNetwork> openNetwork(std::string&) {
    return std::unique_ptr<QueuedNetwork>(keyhole_open_network());
}

}  // namespace keyhole
