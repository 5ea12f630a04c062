/*
 * Turns pointers by a fixed or a given angle and compares a row of them with a list of angles. The
 * tap actions write the rotation through setRotation, and the check reads it back from the
 * pointers themselves, so no separate variable can drift from what is shown.
 */
#include "actions/composed_names.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// Pointers that turn by fixed angles; their state is the folded rotation the stage
// reads back (-180 to 180), which the check compares exactly.
namespace keyhole {

namespace {

// Four positions from 0: 0, 45, 90, then straight on to -45.
void turnPointerPastNinety(const Call& call) {
    call.stage().play("Tick");
    if (ObjectState* pointer = tapped(call)) {
        // From 90 the two turns add up to 225: 270 folds to -90, and 45 more gives -45. The next
        // tap reaches 0 again.
        if (pointer->rotation == 90) {
            pointer->setRotation(pointer->rotation + 180);
        }
        pointer->setRotation(pointer->rotation + 45);
    }
}

void turnPointer(const Call& call) {
    call.stage().play("Tick");
    if (ObjectState* pointer = tapped(call)) {
        // A negative step turns the pointer the other way.
        pointer->setRotation(pointer->rotation + call.number(0));
    }
}

void checkPointers(const Call& call) {
    runCheck(call,
             {Solution(call.list(0)),
              [&](int k, std::string_view entry) {
                  const ObjectState* pointer = piece(call, "ang", k);
                  const auto angle = numberOf(entry);
                  // An entry that cannot be read is reported as a defect, and the comparison below
                  // then fails for want of an angle.
                  if (!angle) {
                      call.stage().defect("the angle \"" + std::string(entry) + "\" is no number");
                  }
                  // Entries must be written in folded form: a pointer turned to 270 reads as -90,
                  // so an entry of 270 never matches.
                  return pointer && angle && pointer->rotation == *angle;
              },
              {.kind = "ang",
               .sound = call.text(1),
               .spentItem = call.text(2),
               .frame = call.integer(3)}});
}

void composesPointer(ComposedNames& names) { names.sound("Tick"); }

void composesCheck(ComposedNames& names) {
    // A list gives one entry per pointer, since an angle can take several characters.
    names.pieces("ang", names.use().list(0).size());
    names.solvedWith("ang", names.use().text(1), names.use().text(2));
    names.sound("Closed");
}

// Eight steps of 45 degrees bring a pointer round.
PuzzleEntry angleEntry(const ActionUse& use) {
    return entryOfPieces(use, {0, "ang", ShownOn::Piece, PuzzleEntry::Reading::Angle, 8, "ang"});
}

}  // namespace

const ContentModule& pointersModule() {
    static const ContentModule module{
        .name = "pointers",
        .actions =
            {
                {"angBtn_fnc1", turnPointerPastNinety, "", {composesPointer, true}},
                {"angBtn_fnc2", turnPointer, "step: number", {composesPointer, true}},
                {"checkAng_fnc1",
                 checkPointers,
                 "solution: list, sound, spentItem: text, frame",
                 {composesCheck, false, angleEntry}},
            },
    };
    return module;
}

}  // namespace keyhole
