/*
 * Steps pieces through opacity levels on a tap and tests a row of them against a solution in a
 * separate check action. Taps write opacitySteps on the tapped object, and the checks read the
 * same field back from the room's numbered pieces. Both kinds of dimmer share stepDimmer and
 * checkDimmers and differ only in the step size and the matching function passed in. These belong
 * in pairs: 51 steps is level 1 by fifths but no level by quarters.
 */
#include <algorithm>

#include "actions/composed_names.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// Pieces whose state is their opacity, held as a whole number of 1/256 steps: toggles
// (hidden or half visible) and dimmers (five or six brightness levels).
namespace keyhole {

namespace {

// Levels are whole steps, rounded down like every stored opacity: a fifth is 51 steps.
constexpr int kFullSteps = 256;
constexpr int kHalfSteps = kFullSteps / 2;
constexpr int kFifthSteps = kFullSteps / 5;
constexpr int kQuarterSteps = kFullSteps / 4;

void toggleHalfShown(const Call& call) {
    call.stage().play("Lock");
    if (ObjectState* toggle = tapped(call)) {
        // Any opacity other than 0 counts as shown, so a toggle placed at full opacity is hidden
        // by its first tap.
        toggle->opacitySteps = toggle->opacitySteps == 0 ? kHalfSteps : 0;
    }
}

void checkToggles(const Call& call) {
    runCheck(call, {Solution(call.text(0)),
                    [&](int k, std::string_view entry) {
                        const ObjectState* toggle = piece(call, "alph", k);
                        // An entry other than 0 or 1 asks for -1, a value no tap sets, so a
                        // mistyped solution cannot match.
                        const int wanted = entry == "0" ? 0 : entry == "1" ? kHalfSteps : -1;
                        return toggle && toggle->opacitySteps == wanted;
                    },
                    {.kind = "alph",
                     .sound = call.text(1),
                     .spentItem = call.text(2),
                     .frame = call.integer(3)}});
}

// A dimmer brighter than 0.9 goes dark; otherwise it brightens by one level.
void stepDimmer(const Call& call, int stepSteps) {
    call.stage().play("Beep");
    if (ObjectState* dimmer = tapped(call)) {
        // Fifths run 0, 51, 102, 153, 204, 255 and never land on 256, so the test for the top
        // level is a threshold and not equality: 255 / 256 is about 0.996 and goes dark. The cap
        // matters for a dimmer placed off these levels: 230 steps is just under 0.9, and 230 + 51
        // would pass full opacity.
        dimmer->opacitySteps =
            dimmer->opacity() > 0.9 ? 0 : std::min(dimmer->opacitySteps + stepSteps, kFullSteps);
    }
}

void stepDimmerByFifths(const Call& call) { stepDimmer(call, kFifthSteps); }
void stepDimmerByQuarters(const Call& call) { stepDimmer(call, kQuarterSteps); }

// The level each check reads from a dimmer's steps, compared with a solution digit.
using LevelMatches = bool (*)(int steps, int digit);

// ceil(opacity × 10) == 2 × digit: ceil(steps × 10 / 256) in whole numbers.
bool fifthsMatch(int steps, int digit) {
    // Adding 255 before the whole-number division rounds up. For 153 steps, (1530 + 255) / 256 =
    // 6, which is 2 × 3, so digit 3 matches. Rounding up absorbs what was lost when a fifth was
    // cut to 51 steps.
    return (steps * 10 + kFullSteps - 1) / kFullSteps == 2 * digit;
}
// opacity × 10 == 2.5 × digit: both sides times 512.
bool quartersMatch(int steps, int digit) { return steps * 20 == digit * 5 * kFullSteps; }

void checkDimmers(const Call& call, LevelMatches matches) {
    runCheck(call, {Solution(call.text(1)),
                    [&](int k, std::string_view entry) {
                        const ObjectState* dimmer = piece(call, "drk", k);
                        const int digit = digitOf(entry);
                        // The digit is tested before `matches` is called, so the matching
                        // functions need not handle an entry that is no digit.
                        return dimmer && digit >= 0 && matches(dimmer->opacitySteps, digit);
                    },
                    {.kind = "drk",
                     .sound = call.text(2),
                     .spentItem = call.text(3),
                     .frame = call.integer(0)}});
}

void checkFifths(const Call& call) { checkDimmers(call, fifthsMatch); }
// This match is exact: digit 2 needs steps × 20 = 2 × 5 × 256 = 2560, which only 128 steps gives.
void checkQuarters(const Call& call) { checkDimmers(call, quartersMatch); }

void composesToggle(ComposedNames& names) { names.sound("Lock"); }
void composesDimmer(ComposedNames& names) { names.sound("Beep"); }

void composesToggleCheck(ComposedNames& names) {
    // The solution has one character per toggle, so its length is the number of pieces.
    names.pieces("alph", names.use().text(0).size());
    names.solvedWith("alph", names.use().text(1), names.use().text(2));
    names.sound("Closed");
}

void composesDimmerCheck(ComposedNames& names) {
    names.pieces("drk", names.use().text(1).size());
    names.solvedWith("drk", names.use().text(2), names.use().text(3));
    names.sound("Closed");
}

PuzzleEntry toggleEntry(const ActionUse& use) {
    return entryOfPieces(use, {0, "alph", ShownOn::Piece, PuzzleEntry::Reading::Toggle, 2, "alph"});
}
PuzzleEntry fifthsEntry(const ActionUse& use) {
    // The solution is argument 1 here because the frame comes first, as in checkDimmers; six is
    // the number of levels from 0 to 255.
    return entryOfPieces(use, {1, "drk", ShownOn::Piece, PuzzleEntry::Reading::Fifths, 6, "drk"});
}
PuzzleEntry quartersEntry(const ActionUse& use) {
    return entryOfPieces(use, {1, "drk", ShownOn::Piece, PuzzleEntry::Reading::Quarters, 5, "drk"});
}

}  // namespace

const ContentModule& opacityPiecesModule() {
    static const ContentModule module{
        .name = "toggles and dimmers",
        .actions =
            {
                {"alphBtn_fnc1", toggleHalfShown, "", {composesToggle, true}},
                {"checkAlph_fnc1",
                 checkToggles,
                 "solution: text, sound, spentItem: text, frame",
                 {composesToggleCheck, false, toggleEntry}},
                {"drkBtn_fnc1", stepDimmerByFifths, "", {composesDimmer, true}},
                {"drkBtn_fnc2", stepDimmerByQuarters, "", {composesDimmer, true}},
                {"checkDrk_fnc1",
                 checkFifths,
                 "frame, solution: text, sound, spentItem: text",
                 {composesDimmerCheck, false, fifthsEntry}},
                {"checkDrk_fnc2",
                 checkQuarters,
                 "frame, solution: text, sound, spentItem: text",
                 {composesDimmerCheck, false, quartersEntry}},
            },
    };
    return module;
}

}  // namespace keyhole
