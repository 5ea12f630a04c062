/*
 * Steps text fields through fixed cycles and compares a row of them with a solution. A tap finds
 * the field with the button's number and replaces its text, either with the next entry of a table
 * (stepWheel) or by counting up (stepDial). The field's text is the wheel's whole state, and the
 * check actions read it back through checkWheels. The functions for composed names and puzzle
 * entries repeat the same field kinds and argument positions, so a change to one action must be
 * carried through to its partners.
 */
#include <algorithm>
#include <charconv>
#include <span>

#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/cycle.h"
#include "puzzles/modules.h"
#include "puzzles/text_locks.h"

// Locks whose wheels are text fields, one symbol each, stepped by a button over the
// field: digit dials, letter wheels and Roman-numeral wheels.
namespace keyhole {

namespace {

// The letters on the wheels: those the rooms' clues spell with.
constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "H", "M",
                                         "N", "O", "R", "S", "W", "Y", "Z"};
// The blank is a position of its own and comes first, so it is also where a field with unknown
// text lands.
constexpr std::string_view kFourLetters[] = {" ", "A", "B", "C", "D"};
constexpr std::string_view kNoughtsAndCrosses[] = {" ", "X", "O"};
// Numerals differ in length, so their solution is a list and not a string with one character per
// wheel.
constexpr std::string_view kNumerals[] = {" ",  "I",   "II",   "III", "IV", "V",
                                          "VI", "VII", "VIII", "IX",  "X"};

// The text field of the tapped wheel: kind + "txt" + k + "_" + NN.
ObjectState* tappedWheel(const Call& call, std::string_view kind) {
    const int k = tappedNumber(call, kind);
    // A button without a number gives no field, and the callers then change nothing.
    return k < 0 ? nullptr : named(call, names::wheelText(kind, k, names::room(call.name())));
}

// The cycle must not be empty: cycle.front() is evaluated for the call, before nextInCycle can
// test for that.
void stepWheel(const Call& call, std::string_view kind, std::span<const std::string_view> cycle) {
    call.stage().play("Lock");
    if (ObjectState* field = tappedWheel(call, kind)) {
        // Text outside the cycle becomes its first entry: on the letter wheel an empty field turns
        // to "A". On the numeral wheel "III" turns to "IV", and "X" wraps to the blank.
        field->text = std::string(nextInCycle(cycle, std::string_view(field->text), cycle.front()));
    }
}

// Checks wheel k's text against entry k.
void checkWheels(const Call& call, std::string_view kind, const Solution& solution,
                 const Success& success, std::string_view failSound) {
    const std::string room(names::room(call.name()));
    runCheck(call, {solution,
                    [&](int k, std::string_view entry) {
                        const ObjectState* field = named(call, names::wheelText(kind, k, room));
                        // The comparison is exact, so a wheel left blank matches an entry of one
                        // space but not an empty one. A missing field fails the check.
                        return field && field->text == entry;
                    },
                    success, failSound});
}

// A dial counts up as a number and wraps from 9 to 0; an empty field reads as 0.
std::string nextDialText(std::string_view text) {
    if (text == "9") {
        return "0";
    }
    // from_chars leaves the value untouched when it finds no number, so the initial 0 is what
    // makes an empty field step to "1".
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::to_string(value + 1);
}

void stepDial(const Call& call) {
    call.stage().play("Click");
    if (ObjectState* field = tappedWheel(call, "lock")) {
        field->text = nextDialText(field->text);
    }
}

void checkDials(const Call& call) {
    // The fields are of kind "lock" but the solved puzzle is of kind "code"; composesDialCheck and
    // dialEntry keep the same split.
    checkWheels(call, "lock", Solution(call.text(1)),
                {.kind = "code",
                 .sound = call.text(2),
                 .spentItem = call.text(3),
                 .frame = call.integer(0)},
                "Closed");
}

// The three letter steppers differ only in their cycle. They write the same kind of field, so
// checkLetters serves them all.
void stepLetter(const Call& call) { stepWheel(call, "char", kLetters); }
void stepFourLetters(const Call& call) { stepWheel(call, "char", kFourLetters); }
void stepNoughtOrCross(const Call& call) { stepWheel(call, "char", kNoughtsAndCrosses); }

void checkLetters(const Call& call) {
    checkWheels(call, "char", Solution(call.text(0)),
                {.kind = "char",
                 .sound = call.text(1),
                 .spentItem = call.text(2),
                 .frame = call.integer(3)},
                "Beepreset");
}

void stepNumeral(const Call& call) { stepWheel(call, "rom", kNumerals); }

void checkNumerals(const Call& call) {
    // No frame is passed here, unlike the other two checks; composesNumeralCheck names a single
    // step forward instead.
    checkWheels(call, "rom", Solution(call.list(0)),
                {.kind = "rom", .sound = call.text(1), .spentItem = call.text(2)}, "Closed");
}

// The text field of the tapped wheel, and the wheel's sound.
void composesWheel(ComposedNames& names, std::string_view kind, std::string sound) {
    // A missing number becomes 0 so that a name can still be composed, while the tap itself would
    // find no field.
    const int k = std::max(0, names::pieceNumber(names.self(), kind));
    names.object(names::wheelText(kind, k, names.room()));
    names.sound(std::move(sound));
}

void composesDial(ComposedNames& names) { composesWheel(names, "lock", "Click"); }
void composesLetterWheel(ComposedNames& names) { composesWheel(names, "char", "Lock"); }
void composesNumeralWheel(ComposedNames& names) { composesWheel(names, "rom", "Lock"); }

void composesDialCheck(ComposedNames& names) {
    // One dial per character of the solution, taken from argument 1 because the frame comes first.
    names.fields("lock", names.use().text(1).size());
    names.solvedWith("code", names.use().text(2), names.use().text(3));
    names.sound("Closed");
}

void composesLetterCheck(ComposedNames& names) {
    names.fields("char", names.use().text(0).size());
    names.solvedWith("char", names.use().text(1), names.use().text(2));
    names.sound("Beepreset");
}

void composesNumeralCheck(ComposedNames& names) {
    names.fields("rom", names.use().list(0).size());
    names.solvedWith("rom", names.use().text(1), names.use().text(2));
    names.sound("Closed");
    names.step(+1);
}

// Each wheel a full turn and one more: ten digits, fifteen letters, eleven numerals.
PuzzleEntry dialEntry(const ActionUse& use) {
    return entryOfPieces(use, {1, "lock", ShownOn::Field, PuzzleEntry::Reading::Text, 11, "code"});
}
PuzzleEntry letterEntry(const ActionUse& use) {
    // Sized for the longest letter cycle, 15 + 1; the wheels with five and three positions come
    // round well within it.
    return entryOfPieces(use, {0, "char", ShownOn::Field, PuzzleEntry::Reading::Text, 16, "char"});
}
PuzzleEntry numeralEntry(const ActionUse& use) {
    return entryOfPieces(use, {0, "rom", ShownOn::Field, PuzzleEntry::Reading::Text, 12, "rom"});
}

}  // namespace

// The span points at a constant table that lasts as long as the program, so callers may keep it.
std::span<const std::string_view> letterWheelCycle() { return kLetters; }

const ContentModule& textLocksModule() {
    static const ContentModule module{
        .name = "text locks",
        .actions =
            {
                {"LockBtn_fnc", stepDial, "", {composesDial, true}},
                {"checkCode_fnc1",
                 checkDials,
                 "frame, solution: text, sound, spentItem: text",
                 {composesDialCheck, false, dialEntry}},
                {"charBtn_fnc1", stepLetter, "", {composesLetterWheel, true}},
                {"charBtn_fnc2", stepFourLetters, "", {composesLetterWheel, true}},
                {"charBtn_fnc3", stepNoughtOrCross, "", {composesLetterWheel, true}},
                {"checkChar_fnc1",
                 checkLetters,
                 "solution: text, sound, spentItem: text, frame",
                 {composesLetterCheck, false, letterEntry}},
                {"romBtn_fnc", stepNumeral, "", {composesNumeralWheel, true}},
                {"checkRom_fnc",
                 checkNumerals,
                 "solution: list, sound, spentItem: text",
                 {composesNumeralCheck, false, numeralEntry}},
            },
    };
    return module;
}

}  // namespace keyhole
