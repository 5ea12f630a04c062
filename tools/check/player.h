#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/stage.h"

namespace keyhole::check {

// One thing a player does in a level.
struct Move {
    enum class Kind : std::uint8_t {
        Tap,    // a tap on an object
        Press,  // a press on an object
        Solve,  // the taps that enter a puzzle panel's solution, then its check
        Menu,   // to the main menu and back through resume
    };
    Kind kind = Kind::Tap;
    ObjectId object = kNoObject;  // the tapped object; for Solve the check, for Menu menu_btn
    double x = 0, y = 0;
};

struct MoveOutcome {
    int taps = 0;
    std::string problem;  // what went wrong while making the move, "" when nothing did
};

// What a player can tap in one room: shown, tappable objects of the room (and the close
// buttons and close-up hotspots) that carry a binding and lie on top somewhere.
class Player {
public:
    explicit Player(std::string room);

    const std::string& room() const { return room_; }
    // The moves open in this state; `exit` is set to the exit hotspot when it can be
    // tapped (the exit itself is not a move: tapping it leaves the level). `covered`, when
    // given, receives the shown, bound objects of the room that no tap can reach.
    std::vector<Move> moves(const Stage& stage, ObjectId* exit,
                            std::vector<ObjectId>* covered = nullptr) const;
    MoveOutcome apply(Stage& stage, const Move& move) const;
    std::string describe(const Stage& stage, const Move& move) const;

    // A point where the object is the topmost tappable one, if there is any.
    static std::optional<std::pair<double, double>> tapPoint(const Stage& stage, ObjectId id);
    static bool tapObject(Stage& stage, ObjectId id);

private:
    bool belongs(const Stage& stage, ObjectId id) const;

    std::string room_;
    std::string prefix_;  // "s01_"
    std::string exit_;    // "s01_endlevel"
};

}  // namespace keyhole::check
