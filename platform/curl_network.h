#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/platform.h"

namespace keyhole {

class Stage;

// The network through libcurl on a worker thread of its own. Requests return at once;
// the replies wait in a queue until the game's thread takes them. Everything fetched is
// outside input: only http and https are spoken, and a feed or picture that is too big
// (in bytes, or in the pixels it declares), too slow, malformed or an error page comes
// back as a failed reply.
class CurlNetwork : public Network {
public:
    struct Limits {
        std::size_t feedBytes = std::size_t{1} << 20;
        std::size_t pictureBytes = std::size_t{4} << 20;
        int pictureSide = 4096;  // pixels across or down, as the picture's header declares
        std::chrono::milliseconds feedTime{10000};
        std::chrono::milliseconds pictureTime{20000};
        std::chrono::milliseconds probeTime{5000};
        std::chrono::milliseconds probeInterval{5000};  // between the tries of a running probe
    };

    CurlNetwork();
    explicit CurlNetwork(Limits limits);
    ~CurlNetwork() override;  // abandons the transfers still running
    CurlNetwork(const CurlNetwork&) = delete;
    CurlNetwork& operator=(const CurlNetwork&) = delete;

    void probe(int request, std::string_view url) override;
    void fetchFeed(int request, std::string_view url) override;
    void fetchPicture(int request, std::string_view url) override;
    void cancel(int request) override;

    // Called on the worker thread each time a reply is ready, to wake an event loop.
    void setWakeUp(std::function<void()> wakeUp);

    std::vector<NetworkReply> takeReplies();
    // Hands every reply that has come to the stage; then, for up to `patience`, goes on
    // handing over replies as they come while any transfer is still running.
    void deliverReplies(Stage& stage, std::chrono::milliseconds patience);

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace keyhole
