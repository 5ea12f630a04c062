#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/queued_network.h"
#include "runtime/stage.h"
#include "shell/game_content.h"

namespace keyhole::desktop {

struct DesktopOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;      // where the store lives
    std::optional<std::uint64_t> seed;  // else a new one each run
    std::filesystem::path settings;     // "" for settings.conf in the data folder
    bool fullscreen = false;
    std::filesystem::path script;      // the screenshot's headless script
    std::filesystem::path screenshot;  // where the picture of the last view goes
    // The author's aids: the overlay of what a view is made of and, in the window, the
    // live reload of the assets.
    bool author = false;
    std::string startFrame;       // with author: the frame to start on, or its label
    std::filesystem::path state;  // with author: a headless script played before the window
    // Called after each frame shown in the window; returning false ends the game.
    std::function<bool(const Stage&)> afterFrame;
    // Opens the network, or says why it cannot; called at the first request.
    std::function<std::unique_ptr<QueuedNetwork>(std::string& problem)> openNetwork;
    // The network's reader of addresses, or null saying why; called at the first
    // address read.
    std::function<const AddressParser*(std::string& problem)> addressParser;
    // Opens the sound device for the content's sounds through the sound's library, or
    // gives null saying why that library cannot be had; called only where a sound
    // device may be.
    std::function<std::unique_ptr<AudioDevice>(const Content& content,
                                               const std::filesystem::path& assets,
                                               std::ostream& warnings, std::string& problem)>
        openSound;
    // Gives the game's content that the caller started reading before the window's
    // libraries were loaded, so that the two overlap; null to read it from `assets`.
    std::function<GameLoad()> readContent;
};

// keyhole: the game in a window, with sound. Returns the exit status: 0 when the window
// is closed, 2 when there is no display, another copy of the game is using the data
// folder or the game cannot start (or, for an author, cannot be taken where asked).
int runWindow(const DesktopOptions& options);

// keyhole --script SCRIPT --screenshot OUT.png: plays the headless script with no window
// on the virtual clock and writes the last view as a PNG; an author's starts on the frame
// asked for first and shows the overlay. Returns the script's status (0, 1 for a failed
// expectation, 2 for an unreadable line), or 2 when the picture cannot be made.
int runScreenshot(const DesktopOptions& options);

}  // namespace keyhole::desktop
