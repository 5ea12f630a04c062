#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/network_limits.h"
#include "platform/queued_network.h"

namespace keyhole {

// The network through libcurl on a worker thread of its own. Requests return at once;
// the replies wait in a queue until the game's thread takes them. Everything fetched is
// outside input: only http and https are spoken, and a feed or picture that is too big
// (in bytes, or in the pixels it declares), too slow, malformed or an error page comes
// back as a failed reply.
class CurlNetwork : public QueuedNetwork {
public:
    using Limits = NetworkLimits;

    CurlNetwork();
    explicit CurlNetwork(Limits limits);
    ~CurlNetwork() override;  // abandons the transfers still running
    CurlNetwork(const CurlNetwork&) = delete;
    CurlNetwork& operator=(const CurlNetwork&) = delete;

    void probe(int request, std::string_view url) override;
    void fetchFeed(int request, std::string_view url) override;
    void fetchPicture(int request, std::string_view url) override;
    void cancel(int request) override;

    void setWakeUp(std::function<void()> wakeUp) override;
    std::vector<NetworkReply> takeReplies() override;
    bool awaitReply(std::chrono::steady_clock::time_point until) override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace keyhole
