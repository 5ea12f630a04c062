/*
 * Moves queued replies to the stage until the deadline.
 */
#include "platform/queued_network.h"

#include "runtime/stage.h"

namespace keyhole {

bool deliverReplies(QueuedNetwork& network, Stage& stage, std::chrono::milliseconds patience) {
    // Fixed once, so replies that keep coming cannot prolong the wait.
    const auto until = std::chrono::steady_clock::now() + patience;
    bool delivered = false;
    // Runs once even with zero patience.
    do {
        for (const NetworkReply& reply : network.takeReplies()) {
            stage.deliver(reply);
            delivered = true;
        }
    } while (network.awaitReply(until));
    return delivered;
}

}  // namespace keyhole
