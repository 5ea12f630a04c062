#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_services.h"
#include "runtime/stage.h"

namespace keyhole::test {

// A room's stage played through the headless driver's commands: launched, its icons
// bound as start-up binds them, and put on the room's first frame.
class ScriptedRoom {
public:
    ScriptedRoom(std::shared_ptr<const Content> content, int firstFrame);
    ScriptedRoom(const ScriptedRoom&) = delete;
    ScriptedRoom& operator=(const ScriptedRoom&) = delete;

    // Runs headless driver lines and returns the events they printed. A failed expect,
    // an unreadable line or a defect fails the test.
    std::vector<std::string> play(const std::string& script);

    Stage& stage() { return *stage_; }

private:
    std::ostringstream out_;
    EventPrinter printer_;
    std::unique_ptr<Stage> stage_;
};

// A small room of the tests' own, room "05", declared the way a real room is. Frame 2 is
// its hall, where the lens, pen, oil, closet key, note, telescope and fuse are taken in
// place; from there: a free drawer with the ring (3-5), a closet locked by the small key
// with a box (6-8), a safe locked by a code with the door key (9 shut, 10 its panel,
// 11-12), the exit door (13-14), a socket for each kind of use (15-16), the pieces of
// two sets (17-18) and a desk whose drawer hands out a note (19-20). Close-ups: the
// telescope and the lens (overlay frame 2, on to 3, stepped on to 4), the box with a
// coin inside (5), the note and the pen (6, made into the note of frame 7).
// The code panel's check spends the icon of `hint2`, the clue it was solved with.
class ActionRoom : public ScriptedRoom {
public:
    ActionRoom();
};

// A case played on a fresh room: `given` leads up to it (its events are not compared),
// then `when` is played and must print exactly `events`; its expects check the result.
struct PlayCase {
    std::string name;
    std::string given;
    std::string when;
    std::vector<std::string> events;
};

void playCases(const std::vector<PlayCase>& cases);

// Driver lines that get the room's items; each starts and ends in the hall.
namespace hold {
inline const std::string key1 = "tap s05_getkey1\n";
inline const std::string lens = "tap s05_getlens\n";
inline const std::string pen = "tap s05_getpen\n";
inline const std::string oil = "tap s05_getoil\n";
inline const std::string hint = "tap s05_gethint\n";
inline const std::string scope = "tap s05_getscope\n";
inline const std::string fuse = "tap s05_getfuse\n";
inline const std::string ring = "tap s05_drawer\ntap s05_1drwr\ntap s05_getring\ntap s05_back1\n";
inline const std::string box = key1 +
                               "tap s05_key1\ntap s05_closet\ntap s05_2closet\ntap s05_getbox\n"
                               "tap s05_back1\n";
inline const std::string key2 =
    "tap s05_safe\ntap s05_3safe\ntap s05_enter\ntap s05_getkey2\ntap s05_back1\n";
}  // namespace hold

}  // namespace keyhole::test
