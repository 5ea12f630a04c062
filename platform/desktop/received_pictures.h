#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// The pictures the game receives while it runs (the promotion page's), decoded off the
// game's thread so that a large one never holds up a frame. Until a picture is decoded,
// and when it cannot be, its holder is drawn as it is without one.
class ReceivedPictures {
public:
    ReceivedPictures() = default;
    ~ReceivedPictures();
    ReceivedPictures(const ReceivedPictures&) = delete;
    ReceivedPictures& operator=(const ReceivedPictures&) = delete;

    // Called on the decoding thread when a picture is done, to wake an event loop.
    void setWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }
    // The decoded picture of the bytes: null while it is being decoded, and for bytes
    // that are no picture.
    const SDL_Surface* get(const std::shared_ptr<const std::string>& bytes);
    // Waits for every picture asked for so far (for views drawn once).
    void awaitAll();
    bool decoding() const;

private:
    struct Entry {
        std::shared_ptr<const std::string> bytes;
        std::future<SurfaceHandle> decoding;
        SurfaceHandle picture;
        std::uint64_t lastUsed = 0;
    };

    static constexpr std::size_t kKept = 8;

    std::function<void()> wakeUp_;
    std::vector<Entry> entries_;
    std::uint64_t uses_ = 0;
};

}  // namespace keyhole::desktop
