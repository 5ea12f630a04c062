/*
 * Keeps a few received pictures, each decoded once and found again by the identity of its bytes.
 * get starts the decoding on first sight and collects the result on a later call; a valid future
 * marks a picture still being decoded.
 */
#include "platform/desktop/received_pictures.h"

#include <algorithm>

#include "platform/desktop/picture_decoder.h"
#include "runtime/threads.h"

namespace keyhole::desktop {

ReceivedPictures::~ReceivedPictures() { awaitAll(); }

// The surface stays owned by its entry, so the pointer holds only until that entry is dropped for
// a newer picture.
const SDL_Surface* ReceivedPictures::get(const std::shared_ptr<const std::string>& bytes) {
    if (!bytes) return nullptr;
    ++uses_;
    // Compared by address, not content; the entry shares ownership, so the address cannot pass to
    // other bytes meanwhile.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.bytes == bytes; });
    if (it == entries_.end()) {
        // With eight kept, a ninth picture pushes out the one asked for longest ago.
        if (entries_.size() >= kKept) {
            const auto oldest = std::min_element(
                entries_.begin(), entries_.end(),
                [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
            if (oldest->decoding.valid()) oldest->decoding.wait();
            entries_.erase(oldest);
        }
        Entry entry;
        entry.bytes = bytes;
        const auto decode = [bytes] {
            std::string problem;  // a bad picture leaves its holder as it is drawn
            return decodePicture(*bytes, problem);
        };
        if (kThreads) {
            entry.decoding = std::async(std::launch::async, [decode, wake = wakeUp_] {
                SurfaceHandle picture = decode();
                if (wake) wake();
                return picture;
            });
        } else {
            entry.picture = decode();  // a page without threads decodes it now, once
        }
        entries_.push_back(std::move(entry));
        // Taken anew, since push_back may have moved the entries.
        it = entries_.end() - 1;
    }
    it->lastUsed = uses_;
    if (it->decoding.valid() &&
        it->decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // get() leaves the future invalid, so this happens once per picture.
        it->picture = it->decoding.get();
    }
    return it->picture.get();
}

void ReceivedPictures::awaitAll() {
    for (Entry& entry : entries_) {
        if (entry.decoding.valid()) entry.picture = entry.decoding.get();
    }
}

bool ReceivedPictures::decoding() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.decoding.valid(); });
}

}  // namespace keyhole::desktop
