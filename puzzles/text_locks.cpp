#include <charconv>
#include <span>

#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "puzzles/cycle.h"
#include "puzzles/modules.h"
#include "puzzles/text_locks.h"

// Locks whose wheels are text fields, one symbol each, stepped by a button over the
// field: digit dials, letter wheels and Roman-numeral wheels.
namespace keyhole::puzzles {

namespace {

// The letters on the wheels: those the rooms' clues spell with.
constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "H", "M",
                                         "N", "O", "R", "S", "W", "Y", "Z"};
constexpr std::string_view kFourLetters[] = {" ", "A", "B", "C", "D"};
constexpr std::string_view kNoughtsAndCrosses[] = {" ", "X", "O"};
constexpr std::string_view kNumerals[] = {" ",  "I",   "II",   "III", "IV", "V",
                                          "VI", "VII", "VIII", "IX",  "X"};

// The text field of the tapped wheel: kind + "txt" + k + "_" + NN.
ObjectState* tappedWheel(const Call& call, std::string_view kind) {
    const int k = tappedNumber(call, kind);
    return k < 0 ? nullptr : named(call, names::wheelText(kind, k, names::room(call.name())));
}

void stepWheel(const Call& call, std::string_view kind, std::span<const std::string_view> cycle) {
    call.stage().play("Lock");
    if (ObjectState* field = tappedWheel(call, kind)) {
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
                        return field && field->text == entry;
                    },
                    success, failSound});
}

// A dial counts up as a number and wraps from 9 to 0; an empty field reads as 0.
std::string nextDialText(std::string_view text) {
    if (text == "9") {
        return "0";
    }
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::to_string(value + 1);
}

void lockBtn(const Call& call) {
    call.stage().play("Click");
    if (ObjectState* field = tappedWheel(call, "lock")) {
        field->text = nextDialText(field->text);
    }
}

void checkCode(const Call& call) {
    checkWheels(call, "lock", Solution(call.text(1)),
                {.kind = "code",
                 .sound = call.text(2),
                 .spentItem = call.text(3),
                 .frame = call.integer(0)},
                "Closed");
}

void charBtn1(const Call& call) { stepWheel(call, "char", kLetters); }
void charBtn2(const Call& call) { stepWheel(call, "char", kFourLetters); }
void charBtn3(const Call& call) { stepWheel(call, "char", kNoughtsAndCrosses); }

void checkChar(const Call& call) {
    checkWheels(call, "char", Solution(call.text(0)),
                {.kind = "char",
                 .sound = call.text(1),
                 .spentItem = call.text(2),
                 .frame = call.integer(3)},
                "Beepreset");
}

void romBtn(const Call& call) { stepWheel(call, "rom", kNumerals); }

void checkRom(const Call& call) {
    checkWheels(call, "rom", Solution(call.list(0)),
                {.kind = "rom", .sound = call.text(1), .spentItem = call.text(2)}, "Closed");
}

}  // namespace

std::span<const std::string_view> letterWheelCycle() { return kLetters; }

const ContentModule& textLocksModule() {
    static const ContentModule module{
        .name = "text locks",
        .actions =
            {
                {"LockBtn_fnc", lockBtn, ""},
                {"checkCode_fnc1", checkCode, "ftst"},
                {"charBtn_fnc1", charBtn1, ""},
                {"charBtn_fnc2", charBtn2, ""},
                {"charBtn_fnc3", charBtn3, ""},
                {"checkChar_fnc1", checkChar, "tstf"},
                {"romBtn_fnc", romBtn, ""},
                {"checkRom_fnc", checkRom, "cst"},
            },
    };
    return module;
}

}  // namespace keyhole::puzzles
