/*
 * Hands a window run its openers and a shared future, so readContent waits for the early read or
 * rethrows its failure.
 */
#include <future>

#include "platform/front_ends/front_ends.h"

namespace keyhole {

void prepareWindowRun(desktop::DesktopOptions& options) {
    options.openNetwork = openNetwork;
    options.addressParser = addressParser;
    options.openSound = openSound;
    auto reading = std::async(std::launch::async, loadGame, options.assets).share();
    options.readContent = [reading] { return reading.get(); };
}

}  // namespace keyhole
