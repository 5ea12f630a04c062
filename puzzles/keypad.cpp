#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// A keypad of ten digit keys, a clear key and an enter key over one display field.
namespace keyhole::puzzles {

namespace {

constexpr std::string_view kWrong = "Wrong";

ObjectState* display(const Call& call) {
    return named(call, names::keypadDisplay(names::room(call.name())));
}

// A full display ignores further digits; after "Wrong" a digit starts a new entry.
void numBtn(const Call& call) {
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

void numReset(const Call& call) {
    call.stage().play("Beepreset");
    if (ObjectState* field = display(call)) {
        field->text.clear();
    }
}

// The whole entry is compared at once, and a wrong one is shown as such.
void checkNum(const Call& call) {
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

}  // namespace

const ContentModule& keypadModule() {
    static const ContentModule module{
        .name = "keypad",
        .actions =
            {
                {"numBtn_fnc1", numBtn, "n"},
                {"numReset_fnc1", numReset, ""},
                {"checkNum_fnc1", checkNum, "tst"},
            },
    };
    return module;
}

}  // namespace keyhole::puzzles
