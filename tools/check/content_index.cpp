/*
 * Answers where named objects stand by reading the placements, spans and timelines of the built
 * content, without caching anything. Timeline 0 is the stage; a higher one is a clip, whose owner
 * is the placement that shows it. The stage lookup is the base of the wider ones, which climb from
 * a clip to its owner. Frames count from 1, while vectors indexed by frame count from 0. The
 * content is held by reference and must outlive the index.
 */
#include "tools/check/content_index.h"

#include <algorithm>

namespace keyhole::check {

ContentIndex::ContentIndex(const Content& content) : content_(content) {}

// The range test comes first, so frame 0 or frameCount() + 1 gives false without touching the
// vector.
bool ContentIndex::scripted(int frame) const {
    return frame >= 1 && frame <= frameCount() && content_.stage().scripted[frame - 1];
}

ObjectId ContentIndex::onStage(std::string_view name, int frame) const {
    for (ObjectId id : content_.placementsNamed(name)) {
        const Placement& placed = content_.placements[id];
        if (placed.timeline != 0) continue;
        for (const Span& span : placed.spans) {
            if (span.holds(frame)) return id;
        }
    }
    return kNoObject;
}

bool ContentIndex::standsOn(std::string_view name, int frame) const {
    if (onStage(name, frame) != kNoObject) return true;
    for (ObjectId id : content_.placementsNamed(name)) {
        const Placement& placed = content_.placements[id];
        if (placed.timeline == 0) continue;
        const ObjectId clip = content_.timelines[placed.timeline].owner;
        if (clip != kNoObject && onStage(content_.placements[clip].name, frame) == clip)
            return true;
    }
    return false;
}

bool ContentIndex::standsInClip(std::string_view name, int timeline, int ownFrame) const {
    for (ObjectId id : content_.placementsNamed(name)) {
        const Placement& placed = content_.placements[id];
        if (placed.timeline != timeline) continue;
        for (const Span& span : placed.spans) {
            if (span.holds(ownFrame)) return true;
        }
    }
    return false;
}

bool ContentIndex::standsWherever(std::string_view name, const Placement& clip) const {
    for (const Span& span : clip.spans) {
        for (int f = span.first; f <= span.last; ++f) {
            if (clip.timeline == 0) {
                if (onStage(name, f) == kNoObject) return false;
                continue;
            }
            if (standsInClip(name, clip.timeline, f)) continue;
            const ObjectId parent = content_.timelines[clip.timeline].owner;
            // This fallback does not depend on f: the name has to stand on all frames of the
            // parent's spans, not just on those where this clip is seen.
            if (parent == kNoObject || !standsWherever(name, content_.placements[parent])) {
                return false;
            }
        }
    }
    return true;
}

std::vector<int> ContentIndex::spanFrames(ObjectId id, int frame) const {
    std::vector<int> frames;
    for (const Span& span : content_.placements[id].spans) {
        if (!span.holds(frame)) continue;
        for (int f = span.first; f <= span.last; ++f) {
            if (scripted(f)) frames.push_back(f);
        }
    }
    // The result thus has at least one frame: the one asked about, when its span has no scripted
    // frame.
    if (frames.empty()) frames.push_back(frame);
    return frames;
}

int ContentIndex::timelineNamed(std::string_view clip) const {
    for (std::size_t i = 1; i < content_.timelines.size(); ++i) {
        if (content_.timelines[i].name == clip) return static_cast<int>(i);
    }
    return -1;
}

const Timeline* ContentIndex::overlay() const {
    const int index = timelineNamed("examine_mc");
    return index < 0 ? nullptr : &content_.timelines[index];
}

}  // namespace keyhole::check
