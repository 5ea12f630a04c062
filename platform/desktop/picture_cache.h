#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/desktop/sdl_handles.h"

namespace keyhole::desktop {

// Picture files of the asset package (assets/pictures/) as ARGB8888 surfaces. An SVG is
// rasterized at the size it is drawn at, once per size, when it is first needed or
// ahead of need on a worker thread (`prepare`); other files are loaded once at their
// own size. A name that leaves the folder or names no readable picture gives nothing,
// and the generated art is drawn instead; a file that cannot be read is reported once.
class PictureCache {
public:
    explicit PictureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture for drawing at width x height pixels: ready, or waited for while the
    // worker makes it, or made now. The surface stays valid until `dropUsed`, `trim` or
    // `clear`.
    const SDL_Surface* get(std::string_view name, int width, int height);
    // Makes the picture on the worker thread, so that a later `get` finds it ready; where
    // there are no threads (a browser page), nothing is made ahead.
    void prepare(std::string_view name, int width, int height);
    // Drops the pictures that were drawn: what was painted from them is kept by whoever
    // painted it. Those prepared and not drawn yet stay.
    void dropUsed();
    // Drops the pictures neither got nor prepared since the given use count.
    void trim(std::uint64_t keepSince);
    // Counts uses: `trim` keeps what was used after a given count. Only the thread that
    // draws changes it.
    std::uint64_t uses() const { return uses_; }
    // Forgets every picture, and which could not be read: the files may have changed.
    void clear();
    // What was wrong with each picture that could not be drawn, as it was reported.
    std::vector<std::string> problems() const;

    // The file a picture name stands for, or "" when the name is not a plain relative
    // path inside the folder.
    static std::filesystem::path resolve(const std::filesystem::path& folder,
                                         std::string_view name);
    static bool isVector(std::string_view name);

private:
    struct Key {
        std::string name;
        int width = 0, height = 0;  // 0 x 0 for pictures kept at their own size
        // Spelled out: not every standard library the game builds with compares strings
        // with <=>.
        bool operator==(const Key& other) const {
            return name == other.name && width == other.width && height == other.height;
        }
        bool operator<(const Key& other) const {
            return std::tie(name, width, height) < std::tie(other.name, other.width, other.height);
        }
    };
    struct Entry {
        SurfaceHandle surface;
        std::uint64_t lastUsed = 0;
        bool drawn = false;
    };

    static Key keyFor(std::string_view name, int width, int height);
    SurfaceHandle make(const Key& key);
    void work();

    std::filesystem::path folder_;
    mutable std::mutex mutex_;  // guards everything below
    std::uint64_t uses_ = 0;
    std::uint64_t clears_ = 0;
    std::map<Key, Entry> pictures_;
    std::map<std::string, std::string> reported_;  // by name, what was wrong
    std::deque<Key> queue_;
    std::set<Key> queued_;          // waiting in the queue or being made
    std::condition_variable wake_;  // the worker: something to make, or stop
    std::condition_variable made_;  // `get`: the worker finished one
    bool stopping_ = false;
    std::thread worker_;  // started by the first `prepare`
};

}  // namespace keyhole::desktop
