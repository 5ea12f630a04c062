/*
 * Reads, decodes and keeps pictures for a drawing thread, with one worker making some ahead. A
 * prepared key stays in `queued_` from the request until its result is stored, which tells `get`
 * whether to wait for the worker or to take the job over. Reading and decoding run with the mutex
 * released, so results are checked again when they are stored. A failure is kept as an entry with
 * a null surface, so that the file is not tried again at every draw.
 */
#include "platform/desktop/picture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "platform/desktop/picture_decoder.h"
#include "platform/picture_header.h"
#include "runtime/bounded_file.h"
#include "runtime/threads.h"

namespace keyhole::desktop {

namespace {

// 64 MiB, which also fits the int that SDL takes as a size.
constexpr std::size_t kLargestPictureFile = std::size_t{64} << 20;

SurfaceHandle decodeVector(const std::string& bytes, int width, int height, std::string& problem) {
    // The SVG loader leaks what it parsed when the picture has no size, so a picture
    // whose root element states none is refused before it.
    if (!declaredVectorShape(bytes)) {
        problem = "its svg element states no size";
        return nullptr;
    }
    // The stream reads straight from `bytes` without a copy, and the SVG loader does not close it,
    // so it is closed here once loading is over.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfaceHandle loaded(in ? IMG_LoadSizedSVG_RW(in, width, height) : nullptr);
    if (in) SDL_RWclose(in);
    SurfaceHandle picture(
        loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (!picture) problem = IMG_GetError();
    return picture;
}

}  // namespace

PictureCache::~PictureCache() {
    {
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // falling asleep. A picture being made is finished before the join returns; those still
        // queued are dropped.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::filesystem::path PictureCache::resolve(const std::filesystem::path& folder,
                                            std::string_view name) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    // Any ".." is refused, even in a name such as "a/../b.png" that would end up inside the
    // folder.
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return folder / relative;
}

bool PictureCache::isVector(std::string_view name) { return name.ends_with(".svg"); }

PictureCache::Key PictureCache::keyFor(std::string_view name, int width, int height) {
    // Other formats share one entry for all sizes, while an SVG drawn at 40 x 30 and at 80 x 60
    // gets two. A size below one pixel counts as one.
    if (!isVector(name)) return {std::string(name), 0, 0};
    return {std::string(name), std::max(width, 1), std::max(height, 1)};
}

// Called without the mutex held: a failure locks it below, and locking it twice would hang.
SurfaceHandle PictureCache::make(const Key& key) {
    const auto file = resolve(folder_, key.name);
    // Only a regular file of a bounded size is read: a pipe or a device is not waited on.
    const BoundedRead read =
        file.empty() ? BoundedRead{} : readBoundedFile(file, kLargestPictureFile);
    // A missing file gives null without a report; one that is there but cannot be used is
    // reported.
    if (read.status == BoundedRead::Status::Missing) return nullptr;
    std::string problem = read.problem;
    SurfaceHandle picture;
    if (read.status == BoundedRead::Status::Read) {
        picture = isVector(key.name) ? decodeVector(read.text, key.width, key.height, problem)
                                     : decodePicture(read.text, problem);
    }
    if (!picture) {
        const std::lock_guard lock(mutex_);
        const std::string message = file.string() + ": not a picture that can be drawn (" +
                                    problem + "); the object's own art is drawn instead";
        // Keyed by name alone, so an SVG that fails at several sizes is printed once.
        if (reported_.emplace(key.name, message).second) std::cerr << message << '\n';
    }
    return picture;
}

const SDL_Surface* PictureCache::get(std::string_view name, int width, int height) {
    if (name.empty()) return nullptr;
    const Key key = keyFor(name, width, height);
    std::unique_lock lock(mutex_);
    ++uses_;
    if (queued_.count(key)) {
        const auto waiting = std::find(queue_.begin(), queue_.end(), key);
        if (waiting != queue_.end()) {
            // Not started yet: made here, now, instead.
            queue_.erase(waiting);
            // Off the queue and out of `queued_` together, so the worker never sees the key; woken
            // for an empty queue, it goes back to sleep.
            queued_.erase(key);
        } else {
            // The worker has it already. Waiting releases the mutex, which the worker needs to
            // store the result.
            made_.wait(lock, [&] { return !queued_.count(key); });
        }
    }
    auto it = pictures_.find(key);
    // Also reached after a wait when `clear` came in between and the worker's result was thrown
    // away.
    if (it == pictures_.end()) {
        lock.unlock();
        SurfaceHandle made = make(key);
        lock.lock();
        it = pictures_.try_emplace(key).first;
        // The lock was released meanwhile; a surface stored by then is kept, since its pointer may
        // already have been handed out.
        if (!it->second.surface) it->second.surface = std::move(made);
    }
    it->second.lastUsed = uses_;
    it->second.drawn = true;
    return it->second.surface.get();
}

void PictureCache::prepare(std::string_view name, int width, int height) {
    if (name.empty() || !kThreads) return;
    const Key key = keyFor(name, width, height);
    {
        const std::lock_guard lock(mutex_);
        ++uses_;
        // A known failure counts as present too, so it is not queued again.
        if (auto it = pictures_.find(key); it != pictures_.end()) {
            it->second.lastUsed = uses_;
            return;
        }
        // Already waiting or being made: one job serves both requests.
        if (!queued_.insert(key).second) return;
        queue_.push_back(key);
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

void PictureCache::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const Key key = std::move(queue_.front());
        queue_.pop_front();
        // Noted before the file is read, so that a `clear` during the work shows up afterwards.
        const std::uint64_t clears = clears_;
        lock.unlock();
        SurfaceHandle made = make(key);
        lock.lock();
        // Done under the same lock as the storing below, so `get` never finds the key in neither
        // place unless the cache was cleared.
        queued_.erase(key);
        // Made from a file as it was before the cache was cleared: not kept.
        if (clears == clears_) {
            Entry& entry = pictures_[key];
            if (!entry.surface) entry.surface = std::move(made);
            // Counts as used when finished, not when asked for: prepared at use 5 and ready at use
            // 9, it is kept by `trim(9)`.
            entry.lastUsed = std::max(entry.lastUsed, uses_);
        }
        // Told even when the result was dropped, or a waiting `get` would sleep on.
        made_.notify_all();
    }
}

void PictureCache::dropUsed() {
    const std::lock_guard lock(mutex_);
    // A picture that could not be made stays, so that its file is not read again.
    std::erase_if(pictures_,
                  [](const auto& entry) { return entry.second.drawn && entry.second.surface; });
}

void PictureCache::trim(std::uint64_t keepSince) {
    const std::lock_guard lock(mutex_);
    std::erase_if(pictures_, [&](const auto& entry) {
        // The bound is included: `trim(7)` drops an entry last used at 6 and keeps one at 7.
        return entry.second.lastUsed < keepSince && !queued_.count(entry.first);
    });
}

void PictureCache::clear() {
    const std::lock_guard lock(mutex_);
    pictures_.clear();
    reported_.clear();
    // Makes the worker discard the picture it is busy with. Keys still queued stay, as their files
    // are read after this.
    ++clears_;
}

std::vector<std::string> PictureCache::problems() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, message] : reported_) out.push_back(message);
    return out;
}

}  // namespace keyhole::desktop
