#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/condition.h"

namespace keyhole {

// Where a table row was written: the source file and line of the call that made it, so
// that a mistake in a room's table is reported as "rooms/room01.cpp:57". Captured with
// the compiler builtins that std::source_location is made of, which every compiler of
// the project has (the fuzz build's clang has no std::source_location).
struct SourceLine {
    const char* file = nullptr;
    unsigned line = 0;

    static constexpr SourceLine here(const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE()) {
        return {file, line};
    }
    bool known() const { return file && *file && line > 0; }
    // "rooms/room01.cpp:57", the file taken from the source tree's root; "" when unknown.
    std::string describe() const;
};

// A fixed argument of a bound action: a constant, or a flag expression read at the tap.
struct Arg {
    enum class Kind : std::uint8_t { Number, Text, Flag, List };

    Arg(int number) : kind(Kind::Number), number(number) {}     // NOLINT: tables read better
    Arg(double number) : kind(Kind::Number), number(number) {}  // NOLINT
    Arg(const char* text) : kind(Kind::Text), text(text) {}     // NOLINT
    Arg(std::string text) : kind(Kind::Text), text(std::move(text)) {}  // NOLINT

    // A flag expression that cannot be read keeps its text and the reason, which the
    // content builder reports with the step's place.
    static Arg flag(std::string_view expression);
    static Arg list(std::vector<std::string> items);

    bool operator==(const Arg& other) const;

    Kind kind;
    double number = 0;
    std::string text;                      // Text; the expression's text for Flag
    std::shared_ptr<Condition> condition;  // Flag; null when the expression cannot be read
    std::string unreadable;                // Flag: why the expression cannot be read
    std::vector<std::string> items;        // List

private:
    Arg() : kind(Kind::List) {}
};

// A flag argument: a variable name or a Boolean expression over variables.
inline Arg when(std::string_view expression) { return Arg::flag(expression); }
inline Arg list(std::initializer_list<const char*> items) {
    return Arg::list(std::vector<std::string>(items.begin(), items.end()));
}

enum class Trigger : std::uint8_t { Tap, Press };

enum class StepKind : std::uint8_t { BindTap, BindPress, Run };

// One step of a scene script or handler: bind an action to a named object, or run an
// action now (with the named object, or the tapped one when the name is empty, as its
// first input).
struct Step {
    StepKind kind = StepKind::Run;
    std::string object;
    std::string action;
    std::vector<Arg> args;
    std::shared_ptr<Condition> guard;  // the step is skipped while this reads false
    std::string unreadableGuard;       // why the guard's expression cannot be read
    SourceLine written;                // the table row that made it
    std::int32_t actionIndex = -1;     // resolved when the content is built
    // The same number for every step of the same action with the same arguments, however
    // many scripts repeat it: what a binding it makes is. Set when the content is built.
    std::uint32_t identity = 0;
};

using Script = std::vector<Step>;

// The step, taken only while the condition holds when the script runs.
Step guarded(std::string_view condition, Step step);

inline Step tap(std::string object, std::string action, std::vector<Arg> args = {},
                SourceLine written = SourceLine::here()) {
    return {
        StepKind::BindTap, std::move(object), std::move(action), std::move(args), {}, {}, written};
}
inline Step press(std::string object, std::string action, std::vector<Arg> args = {},
                  SourceLine written = SourceLine::here()) {
    return {StepKind::BindPress,
            std::move(object),
            std::move(action),
            std::move(args),
            {},
            {},
            written};
}
inline Step run(std::string action, std::vector<Arg> args = {},
                SourceLine written = SourceLine::here()) {
    return {StepKind::Run, {}, std::move(action), std::move(args), {}, {}, written};
}
inline Step runOn(std::string object, std::string action, std::vector<Arg> args = {},
                  SourceLine written = SourceLine::here()) {
    return {StepKind::Run, std::move(object), std::move(action), std::move(args), {}, {}, written};
}

std::string describeArg(const Arg& arg);

// "s01_safe -> GoToCo1_fnc(ring_test_01, 30, 31, "")", or "a script step -> ..." when
// the step names no object.
std::string describeStep(const Step& step, std::string_view self);

}  // namespace keyhole
