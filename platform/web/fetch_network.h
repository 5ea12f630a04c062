#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network_limits.h"
#include "platform/queued_network.h"

namespace keyhole::web {

// The network through the browser's fetch: time and size limits and cancelling through
// an AbortController, the reachability probe as a no-cors request that is tried again
// when the browser goes on or off line. Only http and https addresses are fetched.
// Replies wait until the page's frame hands them to the stage.
class FetchNetwork : public QueuedNetwork {
public:
    explicit FetchNetwork(NetworkLimits limits = {});
    ~FetchNetwork() override;
    FetchNetwork(const FetchNetwork&) = delete;
    FetchNetwork& operator=(const FetchNetwork&) = delete;

    void probe(int request, std::string_view url) override;
    void fetchFeed(int request, std::string_view url) override;
    void fetchPicture(int request, std::string_view url) override;
    void cancel(int request) override;

    // The page never waits: replies come between its frames.
    void setWakeUp(std::function<void()> wakeUp) override { wakeUp_ = std::move(wakeUp); }
    std::vector<NetworkReply> takeReplies() override;
    bool awaitReply(std::chrono::steady_clock::time_point) override { return !replies_.empty(); }

    // From the page's side: a fetch ended, or a probe found reachability changed.
    void arrived(int request, bool ok, std::string body);
    void reachable(int request, bool ok);

private:
    void fetch(int request, std::string_view url, bool feed);
    void add(NetworkReply reply);

    NetworkLimits limits_;
    std::function<void()> wakeUp_;
    std::vector<int> feeds_;  // requests for a feed, the rest being pictures
    std::vector<NetworkReply> replies_;
};

}  // namespace keyhole::web
