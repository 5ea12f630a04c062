#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/content.h"

namespace keyhole::check {

// Questions about where things stand, asked of the built content without playing it.
class ContentIndex {
public:
    explicit ContentIndex(const Content& content);

    const Content& content() const { return content_; }
    int frameCount() const { return content_.stage().frameCount; }
    bool scripted(int frame) const;

    // The stage object of that name standing on the frame, or kNoObject.
    ObjectId onStage(std::string_view name, int frame) const;
    // True when the name stands on the frame: on the stage, or as a child of a clip that
    // stands there.
    bool standsOn(std::string_view name, int frame) const;
    // True when the name stands on the clip timeline's own frame.
    bool standsInClip(std::string_view name, int timeline, int ownFrame) const;
    // True when the name, looked up from inside the clip as the game looks it up, stands
    // on every frame the clip stands on: beside the clip, or further out for a clip that
    // stands in another clip (a tablet's screens in a close-up).
    bool standsWherever(std::string_view name, const Placement& clip) const;
    // The frames of the object's span that holds the frame, scripted ones only.
    std::vector<int> spanFrames(ObjectId id, int frame) const;

    int timelineNamed(std::string_view clip) const;  // -1 when no clip of that name
    const Timeline* overlay() const;

private:
    const Content& content_;
};

}  // namespace keyhole::check
