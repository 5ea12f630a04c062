/*
 * Forwards requests to a network that the first probe or fetch opens. The other calls go through
 * real_ directly, so they never cause an opening.
 */
#include "platform/lazy_network.h"

namespace keyhole {

QueuedNetwork* LazyNetwork::real() {
    if (!tried_) {
        tried_ = true;
        std::string problem = "this build has no network";
        if (open_) real_ = open_(problem);
        if (real_) {
            // A wake-up set before the opening was only stored, so it is passed on here.
            if (wakeUp_) real_->setWakeUp(wakeUp_);
        } else {
            warnings_ << "keyhole: cannot reach the network: " << problem << '\n';
        }
    }
    return real_.get();
}

void LazyNetwork::probe(int request, std::string_view url) {
    if (QueuedNetwork* network = real()) network->probe(request, url);
}

void LazyNetwork::fetchFeed(int request, std::string_view url) {
    if (QueuedNetwork* network = real()) network->fetchFeed(request, url);
}

void LazyNetwork::fetchPicture(int request, std::string_view url) {
    if (QueuedNetwork* network = real()) network->fetchPicture(request, url);
}

void LazyNetwork::cancel(int request) {
    // With nothing opened no request was passed on, so there is nothing to cancel.
    if (real_) real_->cancel(request);
}

void LazyNetwork::setWakeUp(std::function<void()> wakeUp) {
    wakeUp_ = std::move(wakeUp);
    if (real_) real_->setWakeUp(wakeUp_);
}

std::vector<NetworkReply> LazyNetwork::takeReplies() {
    return real_ ? real_->takeReplies() : std::vector<NetworkReply>{};
}

bool LazyNetwork::awaitReply(std::chrono::steady_clock::time_point until) {
    // Returns false at once when nothing is open, without waiting for the deadline.
    return real_ && real_->awaitReply(until);
}

}  // namespace keyhole
