/*
 * Answers questions about the reference tables by walking them from the top, so the first matching
 * row wins and a miss gives null, false or an empty view.
 */
#include "tools/check/reference.h"

#include <numeric>

namespace keyhole::check {

int referenceBooleans() {
    return std::accumulate(kRooms.begin(), kRooms.end(), 0, [](int sum, const RoomReference& room) {
        return sum + room.booleans();
    });
}

const RoomReference* roomByNumber(std::string_view number) {
    for (const RoomReference& room : kRooms) {
        if (room.number == number) return &room;
    }
    return nullptr;
}

const RoomReference* roomOfFrame(int frame) {
    for (const RoomReference& room : kRooms) {
        if (frame >= room.firstFrame && frame <= room.lastFrame) return &room;
    }
    return nullptr;
}

bool isScriptedFrame(int frame) {
    for (const ShellFrame& shell : kShellFrames) {
        if (shell.frame == frame) return true;
    }
    return roomOfFrame(frame) != nullptr;
}

std::string_view labelOn(const Timeline& stage, int frame) {
    // Frames count from 1 and labels from 0: frame 5 reads labels[4]. The view is no copy, so the
    // timeline must outlive it.
    return frame >= 1 && frame <= stage.frameCount ? std::string_view(stage.labels[frame - 1])
                                                   : std::string_view{};
}

}  // namespace keyhole::check
