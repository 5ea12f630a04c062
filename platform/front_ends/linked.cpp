/*
 * Gives the front ends where they are linked into the binary: each function calls the matching
 * entry directly and leaves the problem text untouched. The raw pointers of the network and the
 * sound get their owner here.
 */
#include "platform/front_ends/front_ends.h"

namespace keyhole {

const WindowFrontEnd* windowFrontEnd(std::string&) { return keyhole_window_front_end(); }

std::unique_ptr<QueuedNetwork> openNetwork(std::string&) {
    return std::unique_ptr<QueuedNetwork>(keyhole_open_network());
}

const AddressParser* addressParser(std::string&) { return keyhole_address_parser(); }

std::unique_ptr<AudioDevice> openSound(const Content& content, const std::filesystem::path& assets,
                                       std::ostream& warnings, std::string&) {
    return std::unique_ptr<AudioDevice>(keyhole_open_sound(content, assets, warnings));
}

}  // namespace keyhole
