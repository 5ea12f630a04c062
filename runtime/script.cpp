#include "runtime/script.h"

#include <stdexcept>

#include "runtime/value.h"

namespace keyhole {

Arg Arg::flag(std::string_view expression) {
    std::string error;
    auto condition = Condition::parse(expression, &error);
    // Flag expressions are written in the game's own tables, so a bad one is a
    // programming error that every test run would show at once.
    if (!condition) throw std::invalid_argument(error);
    Arg arg;
    arg.kind = Kind::Flag;
    arg.text = std::string(expression);
    arg.condition = std::make_shared<Condition>(std::move(*condition));
    return arg;
}

Step guarded(std::string_view condition, Step step) {
    step.guard = Arg::flag(condition).condition;
    return step;
}

Arg Arg::list(std::vector<std::string> items) {
    Arg arg;
    arg.kind = Kind::List;
    arg.items = std::move(items);
    return arg;
}

bool Arg::operator==(const Arg& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::Number:
            return number == other.number;
        case Kind::Text:
        case Kind::Flag:
            return text == other.text;
        case Kind::List:
            return items == other.items;
    }
    return false;
}

std::string describeArg(const Arg& arg) {
    switch (arg.kind) {
        case Arg::Kind::Number:
            return formatNumber(arg.number);
        case Arg::Kind::Text:
            return "\"" + arg.text + "\"";
        case Arg::Kind::Flag:
            return arg.text;
        case Arg::Kind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < arg.items.size(); ++i) {
                if (i) out += ", ";
                out += arg.items[i];
            }
            return out + "]";
        }
    }
    return "?";
}

}  // namespace keyhole
