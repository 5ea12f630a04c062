#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "runtime/platform.h"

namespace keyhole {

class Stage;

// A network whose replies wait in a queue until the game's thread takes them.
class QueuedNetwork : public Network {
public:
    // Called on the network's own thread each time a reply is ready, to wake an event
    // loop.
    virtual void setWakeUp(std::function<void()> wakeUp) = 0;
    virtual std::vector<NetworkReply> takeReplies() = 0;
    // Waits until a reply is ready or no transfer is running, at most until `until`;
    // true when a reply is ready.
    virtual bool awaitReply(std::chrono::steady_clock::time_point until) = 0;
};

// Hands every reply that has come to the stage; then, for up to `patience`, goes on
// handing over replies as they come while any transfer is still running. True when any
// reply was handed over.
bool deliverReplies(QueuedNetwork& network, Stage& stage, std::chrono::milliseconds patience);

}  // namespace keyhole
