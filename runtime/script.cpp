/*
 * Builds the arguments and guarded steps that script tables are made of, and turns them back into
 * text for messages. A flag expression is parsed as soon as its argument is made; one that fails
 * to parse keeps its text and a reason instead of a condition, so the mistake can be reported
 * later. guarded() takes the same path and moves the condition or the reason into the step.
 */
#include "runtime/script.h"

#include <filesystem>

#include "runtime/value.h"

namespace keyhole {

std::string SourceLine::describe() const {
    if (!known()) return {};
    std::string path = file;
#if defined(KEYHOLE_SOURCE_ROOT) && defined(KEYHOLE_BUILD_ROOT)
    // The compiler gives the path it was handed: absolute, or relative to the build tree
    // where the compiler ran (as ccache hands it on). Either is shown from the source
    // tree's root.
    namespace fs = std::filesystem;
    fs::path given(path);
    if (given.is_relative()) given = (fs::path(KEYHOLE_BUILD_ROOT) / given).lexically_normal();
    // The result is empty when no relative path can be formed, and starts with ".." for a file
    // outside the tree; both keep the path as it was given. With the root /src, /src/rooms/a.cpp
    // becomes rooms/a.cpp, while /usr/x.h would give ../usr/x.h and stays whole.
    const fs::path relative = given.lexically_relative(KEYHOLE_SOURCE_ROOT);
    if (!relative.empty() && *relative.begin() != "..") path = relative.generic_string();
#endif
    return path + ":" + std::to_string(line);
}

Arg Arg::flag(std::string_view expression) {
    Arg arg;
    arg.kind = Kind::Flag;
    arg.text = std::string(expression);
    std::string error;
    if (auto condition = Condition::parse(expression, &error)) {
        arg.condition = std::make_shared<Condition>(std::move(*condition));
    } else {
        arg.unreadable = error.empty() ? "it cannot be read" : error;
    }
    return arg;
}

Step guarded(std::string_view condition, Step step) {
    Arg flag = Arg::flag(condition);
    step.guard = std::move(flag.condition);
    step.unreadableGuard = std::move(flag.unreadable);
    // Stage::runScript() takes a null guard for no guard at all, so the reason must not be empty
    // here: it alone tells an unreadable guard from an absent one.
    if (!step.guard && step.unreadableGuard.empty()) step.unreadableGuard = "it cannot be read";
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
            // Flags compare by spelling, not by meaning: "a" and "!!a" are different arguments.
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

std::string describeStep(const Step& step, std::string_view self) {
    std::string text = std::string(self.empty() ? "a script step" : self) + " -> " + step.action;
    if (!step.args.empty()) {
        text += "(";
        for (std::size_t i = 0; i < step.args.size(); ++i) {
            if (i) text += ", ";
            text += describeArg(step.args[i]);
        }
        text += ")";
    }
    return text;
}

}  // namespace keyhole
