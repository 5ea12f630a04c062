/*
 * Brings a launched game to a given frame. The frame is checked first, then the start-up's timers
 * are run out, then for a room the level is cleared and its entry frame entered, and last comes
 * the frame itself. An empty string means success; a message about the entry frame comes after the
 * start-up has already run.
 */
#include "shell/start_at.h"

#include <algorithm>

#include "rooms/room_frames.h"
#include "shell/progress.h"

namespace keyhole {

std::string startAt(Stage& stage, int frame) {
    const Timeline& timeline = stage.content().stage();
    if (frame < 1 || frame > timeline.frameCount) {
        return "the stage has no frame " + std::to_string(frame) + " (1 to " +
               std::to_string(timeline.frameCount) + ")";
    }
    if (!timeline.scripted[frame - 1]) {
        return "frame " + std::to_string(frame) + " has no scene script: play never shows it";
    }
    if (frame == 1) return {};  // the start-up itself, never entered again
    // The start-up's delay runs out on the virtual clock.
    while (stage.frame() == 1 && !stage.timers().empty()) {
        // The list is not assumed to be sorted. At time 1000 with timers due at 3000 and 4500, the
        // clock moves on by 2000.
        std::int64_t due = stage.timers().front().due;
        for (const Timer& timer : stage.timers()) due = std::min(due, timer.due);
        stage.advanceTime(due - stage.now());
    }
    for (const RoomFrames& room : kRoomFrames) {
        if (frame < room.entry || frame > room.exit) continue;
        if (!timeline.scripted[room.entry - 1]) {
            return "frame " + std::to_string(frame) + " lies in a room whose entry frame " +
                   std::to_string(room.entry) + " has no scene script";
        }
        clearLevel(stage);
        stage.goToFrame(room.entry);
        break;
    }
    stage.goToFrame(frame);
    return {};
}

}  // namespace keyhole
