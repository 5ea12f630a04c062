/*
 * Checks that LazyNetwork holds back the real network until a request needs it, and that it copes
 * when none can be opened. The opener passed to its constructor either returns a fake that queues
 * an answer to each request, or returns null and gives a reason. Until then LazyNetwork has to
 * answer for itself and remember the wake-up callback.
 */
#include "platform/lazy_network.h"

#include <gtest/gtest.h>

#include <sstream>

namespace keyhole {
namespace {

// Answers every request at once, and counts what it was asked.
class AnsweringNetwork : public QueuedNetwork {
public:
    // The counter belongs to the test, so a second opening would show there as 2.
    explicit AnsweringNetwork(int& opened) { ++opened; }
    void probe(int request, std::string_view) override { replies_.push_back({request, true}); }
    void fetchFeed(int request, std::string_view) override { replies_.push_back({request}); }
    void fetchPicture(int request, std::string_view) override { replies_.push_back({request}); }
    void cancel(int) override {}
    void setWakeUp(std::function<void()> wakeUp) override { wakeUp_ = std::move(wakeUp); }
    // The exchange empties the queue while handing it over, so no reply is delivered twice.
    std::vector<NetworkReply> takeReplies() override { return std::exchange(replies_, {}); }
    // The deadline is ignored, since replies are queued within the request itself and there is
    // nothing to wait for.
    bool awaitReply(std::chrono::steady_clock::time_point) override { return !replies_.empty(); }

    std::function<void()> wakeUp_;

private:
    std::vector<NetworkReply> replies_;
};

TEST(LazyNetworkTest, OpensAtTheFirstRequestOnlyAndPassesTheWakeUpOn) {
    int opened = 0;
    AnsweringNetwork* real = nullptr;
    std::ostringstream warnings;
    LazyNetwork network(
        [&](std::string&) {
            auto made = std::make_unique<AnsweringNetwork>(opened);
            // LazyNetwork takes ownership, so this pointer is good only as long as the network
            // object lives.
            real = made.get();
            return made;
        },
        warnings);
    bool woken = false;
    // The callback is set while no real network exists. It must be kept and passed on at opening,
    // which the check of wakeUp_ below proves.
    network.setWakeUp([&] { woken = true; });
    EXPECT_TRUE(network.takeReplies().empty());
    network.cancel(7);
    EXPECT_EQ(opened, 0) << "nothing asked for the network yet";
    network.probe(1, "https://example.com/");
    network.fetchFeed(2, "https://example.com/feed.xml");
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(real && real->wakeUp_);
    real->wakeUp_();
    EXPECT_TRUE(woken);
    EXPECT_EQ(network.takeReplies().size(), 2u);
    EXPECT_EQ(warnings.str(), "");
}

TEST(LazyNetworkTest, WithoutANetworkRequestsGoUnansweredAndWhyIsSaidOnce) {
    std::ostringstream warnings;
    LazyNetwork network(
        [](std::string& problem) {
            problem = "keyhole-network.so is missing";
            return std::unique_ptr<QueuedNetwork>();
        },
        warnings);
    network.probe(1, "https://example.com/");
    network.fetchPicture(2, "https://example.com/a.png");
    EXPECT_TRUE(network.takeReplies().empty());
    EXPECT_FALSE(network.awaitReply(std::chrono::steady_clock::now()));
    // Two requests fail but the text holds a single line, so the exact comparison also proves that
    // the warning is not repeated.
    EXPECT_EQ(warnings.str(), "keyhole: cannot reach the network: keyhole-network.so is missing\n");
}

}  // namespace
}  // namespace keyhole
