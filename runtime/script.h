#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/condition.h"

namespace keyhole {

// A fixed argument of a bound action: a constant, or a flag expression read at the tap.
struct Arg {
    enum class Kind : std::uint8_t { Number, Text, Flag, List };

    Arg(int number) : kind(Kind::Number), number(number) {}     // NOLINT: tables read better
    Arg(double number) : kind(Kind::Number), number(number) {}  // NOLINT
    Arg(const char* text) : kind(Kind::Text), text(text) {}     // NOLINT
    Arg(std::string text) : kind(Kind::Text), text(std::move(text)) {}  // NOLINT

    static Arg flag(std::string_view expression);
    static Arg list(std::vector<std::string> items);

    bool operator==(const Arg& other) const;

    Kind kind;
    double number = 0;
    std::string text;                      // Text; the expression's text for Flag
    std::shared_ptr<Condition> condition;  // Flag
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
    std::int32_t actionIndex = -1;     // resolved when the content is built
    // The same number for every step of the same action with the same arguments, however
    // many scripts repeat it: what a binding it makes is. Set when the content is built.
    std::uint32_t identity = 0;
};

using Script = std::vector<Step>;

// The step, taken only while the condition holds when the script runs.
Step guarded(std::string_view condition, Step step);

inline Step tap(std::string object, std::string action, std::vector<Arg> args = {}) {
    return {StepKind::BindTap, std::move(object), std::move(action), std::move(args)};
}
inline Step press(std::string object, std::string action, std::vector<Arg> args = {}) {
    return {StepKind::BindPress, std::move(object), std::move(action), std::move(args)};
}
inline Step run(std::string action, std::vector<Arg> args = {}) {
    return {StepKind::Run, {}, std::move(action), std::move(args)};
}
inline Step runOn(std::string object, std::string action, std::vector<Arg> args = {}) {
    return {StepKind::Run, std::move(object), std::move(action), std::move(args)};
}

std::string describeArg(const Arg& arg);

}  // namespace keyhole
