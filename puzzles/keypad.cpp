#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// A keypad of ten digit keys, a clear key and an enter key over one display field.
namespace keyhole {

namespace {

constexpr std::string_view kWrong = "Wrong";

ObjectState* display(const Call& call) {
    return named(call, names::keypadDisplay(names::room(call.name())));
}

// A full display ignores further digits; after "Wrong" a digit starts a new entry.
void typeDigit(const Call& call) {
    call.stage().play("Beep");
    const int digit = tappedNumber(call, "no");
    ObjectState* field = display(call);
    if (digit < 0 || !field) {
        return;
    }
    const char typed = static_cast<char>('0' + digit);
    if (field->text == kWrong) {
        field->text = std::string(1, typed);
    } else if (static_cast<int>(field->text.size()) < call.integer(0)) {
        field->text += typed;
    }
}

void clearDisplay(const Call& call) {
    call.stage().play("Beepreset");
    if (ObjectState* field = display(call)) {
        field->text.clear();
    }
}

// The whole entry is compared at once, and a wrong one is shown as such.
void checkEntry(const Call& call) {
    call.stage().play("Beepreset");
    ObjectState* field = display(call);
    if (!field) {
        return;
    }
    if (field->text == call.text(0)) {
        solve(call, {.kind = "num", .sound = call.text(1), .spentItem = call.text(2)});
    } else {
        field->text = std::string(kWrong);
    }
}

void composesKey(ComposedNames& names) {
    names.object(names::keypadDisplay(names.room()));
    names.sound("Beep");
}

void composesClearKey(ComposedNames& names) {
    names.object(names::keypadDisplay(names.room()));
    names.sound("Beepreset");
}

void composesEntryCheck(ComposedNames& names) {
    names.object(names::keypadDisplay(names.room()));
    names.solvedWith("num", names.use().text(1), names.use().text(2));
    names.sound("Beepreset");
    names.step(+1);
}

// The digit keys of the solution, one tap each, then enter. Start-up shows the display's
// placed text or "Wrong", which the first digit replaces.
PuzzleEntry keyedEntry(const ActionUse& use) {
    const std::string_view room = names::room(use.self);
    PuzzleEntry entry{.way = PuzzleEntry::Way::InOrder,
                      .check = std::string(use.self),
                      .solvedFlag = names::solved("num", room),
                      .solution = describeArg(use.step.args.at(0))};
    for (const std::string& digit : use.entries(0)) {
        entry.pieces.push_back({names::piece(room, "no", digitOf(digit)), {}, digit});
    }
    return entry;
}

}  // namespace

const ContentModule& keypadModule() {
    static const ContentModule module{
        .name = "keypad",
        .actions =
            {
                {"numBtn_fnc1", typeDigit, "maxLength: number", {composesKey, true}},
                {"numReset_fnc1", clearDisplay, "", {composesClearKey, true}},
                {"checkNum_fnc1",
                 checkEntry,
                 "solution: text, sound, spentItem: text",
                 {composesEntryCheck, false, keyedEntry}},
            },
    };
    return module;
}

}  // namespace keyhole
