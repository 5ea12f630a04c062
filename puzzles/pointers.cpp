#include "puzzles/check.h"
#include "puzzles/modules.h"

// Pointers that turn by fixed angles; their state is the folded rotation the stage
// reads back (-180 to 180), which the check compares exactly.
namespace keyhole::puzzles {

namespace {

// Four positions from 0: 0, 45, 90, then straight on to -45.
void angBtn1(const Call& call) {
    call.stage().play("Tick");
    if (ObjectState* pointer = tapped(call)) {
        if (pointer->rotation == 90) {
            pointer->setRotation(pointer->rotation + 180);
        }
        pointer->setRotation(pointer->rotation + 45);
    }
}

void angBtn2(const Call& call) {
    call.stage().play("Tick");
    if (ObjectState* pointer = tapped(call)) {
        pointer->setRotation(pointer->rotation + call.number(0));
    }
}

void checkAng(const Call& call) {
    runCheck(call,
             {Solution(call.list(0)),
              [&](int k, std::string_view entry) {
                  const ObjectState* pointer = piece(call, "ang", k);
                  const auto angle = numberOf(entry);
                  if (!angle) {
                      call.stage().defect("the angle \"" + std::string(entry) + "\" is no number");
                  }
                  return pointer && angle && pointer->rotation == *angle;
              },
              {.kind = "ang",
               .sound = call.text(1),
               .spentItem = call.text(2),
               .frame = call.integer(3)}});
}

}  // namespace

const ContentModule& pointersModule() {
    static const ContentModule module{
        .name = "pointers",
        .actions =
            {
                {"angBtn_fnc1", angBtn1, ""},
                {"angBtn_fnc2", angBtn2, "n"},
                {"checkAng_fnc1", checkAng, "cstf"},
            },
    };
    return module;
}

}  // namespace keyhole::puzzles
