#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/queued_network.h"

namespace keyhole {

// A network opened at its first request, so that a run that never reaches the network
// never loads what it needs. Without one (it cannot be opened) requests go unanswered,
// as with no connection, and why is said once.
class LazyNetwork : public QueuedNetwork {
public:
    using Opener = std::function<std::unique_ptr<QueuedNetwork>(std::string& problem)>;
    LazyNetwork(Opener open, std::ostream& warnings)
        : open_(std::move(open)), warnings_(warnings) {}

    void probe(int request, std::string_view url) override;
    void fetchFeed(int request, std::string_view url) override;
    void fetchPicture(int request, std::string_view url) override;
    void cancel(int request) override;
    void setWakeUp(std::function<void()> wakeUp) override;
    std::vector<NetworkReply> takeReplies() override;
    bool awaitReply(std::chrono::steady_clock::time_point until) override;

    bool opened() const { return real_ != nullptr; }

private:
    QueuedNetwork* real();

    Opener open_;
    std::ostream& warnings_;
    std::function<void()> wakeUp_;
    std::unique_ptr<QueuedNetwork> real_;
    bool tried_ = false;
};

}  // namespace keyhole
