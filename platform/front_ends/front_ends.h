#pragma once

#include <memory>
#include <string>

#include "platform/desktop/desktop_main.h"
#include "platform/queued_network.h"

namespace keyhole {

// The front ends that bring big libraries along: the window (SDL and its add-ons) and
// the network (libcurl). A headless run needs neither, so the game's binary reaches them
// only when they are used; builds without loadable modules link them in.
struct WindowFrontEnd {
    int (*runWindow)(const desktop::DesktopOptions& options);
    int (*runScreenshot)(const desktop::DesktopOptions& options);
};

// Null, with `problem` saying why, when the window cannot be had.
const WindowFrontEnd* windowFrontEnd(std::string& problem);
std::unique_ptr<QueuedNetwork> openNetwork(std::string& problem);
// How the network's library reads addresses (libcurl's URL parser).
const AddressParser* addressParser(std::string& problem);

}  // namespace keyhole

// What each loadable module gives, by these unmangled names.
extern "C" {
const keyhole::WindowFrontEnd* keyhole_window_front_end();
keyhole::QueuedNetwork* keyhole_open_network();
const keyhole::AddressParser* keyhole_address_parser();
}
