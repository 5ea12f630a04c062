#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "platform/desktop/desktop_main.h"
#include "platform/queued_network.h"

namespace keyhole {

// The front ends that bring big libraries along: the window (SDL and its add-ons for
// fonts and pictures), the sound (SDL's mixer and its decoders) and the network
// (libcurl). A headless run needs none of them, and the window needs the sound only
// where a sound device may be, so the game's binary reaches each only when it is used;
// builds without loadable modules link them in.
struct WindowFrontEnd {
    int (*runWindow)(const desktop::DesktopOptions& options);
    int (*runScreenshot)(const desktop::DesktopOptions& options);
};

// Null, with `problem` saying why, when the window cannot be had.
const WindowFrontEnd* windowFrontEnd(std::string& problem);
std::unique_ptr<QueuedNetwork> openNetwork(std::string& problem);
// How the network's library reads addresses (libcurl's URL parser).
const AddressParser* addressParser(std::string& problem);
// Readies the options of a window run: the front ends reached when first used, and the
// content, read from now on by a thread of its own while the window's libraries load.
void prepareWindowRun(desktop::DesktopOptions& options);
// The sound device for the content's sounds (playing silently when it cannot be opened),
// or null saying why the sound's library cannot be had.
std::unique_ptr<AudioDevice> openSound(const Content& content, const std::filesystem::path& assets,
                                       std::ostream& warnings, std::string& problem);

}  // namespace keyhole

// What each loadable module gives, by these unmangled names.
extern "C" {
const keyhole::WindowFrontEnd* keyhole_window_front_end();
keyhole::QueuedNetwork* keyhole_open_network();
const keyhole::AddressParser* keyhole_address_parser();
keyhole::AudioDevice* keyhole_open_sound(const keyhole::Content& content,
                                         const std::filesystem::path& assets,
                                         std::ostream& warnings);
}
