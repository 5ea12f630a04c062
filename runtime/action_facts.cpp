/*
 * Reads a step's arguments by position and kind for the content checker, and names kinds of need
 * for its messages. The readers share argOf and answer a missing or mismatched argument with an
 * empty value, so none of them fails.
 */
#include "runtime/action_facts.h"

namespace keyhole {

namespace {

// Null when the index is past the end or the kind differs; otherwise a pointer into the step
// itself.
const Arg* argOf(const Step& step, std::size_t i, Arg::Kind kind) {
    return i < step.args.size() && step.args[i].kind == kind ? &step.args[i] : nullptr;
}

}  // namespace

std::string ActionUse::text(std::size_t i) const {
    const Arg* arg = argOf(step, i, Arg::Kind::Text);
    return arg ? arg->text : std::string{};
}

double ActionUse::number(std::size_t i) const {
    const Arg* arg = argOf(step, i, Arg::Kind::Number);
    return arg ? arg->number : 0;
}

// The cast drops any fraction, so 2.9 gives 2.
int ActionUse::integer(std::size_t i) const { return static_cast<int>(number(i)); }

const std::vector<std::string>& ActionUse::list(std::size_t i) const {
    // Shared and static, so the returned reference stays valid when there is no list.
    static const std::vector<std::string> kNone;
    const Arg* arg = argOf(step, i, Arg::Kind::List);
    return arg ? arg->items : kNone;
}

// The list X, I, V and the text "XIV" both give three entries. A text is cut byte by byte, so each
// piece's entry has to be a single-byte character.
std::vector<std::string> ActionUse::entries(std::size_t i) const {
    if (const Arg* arg = argOf(step, i, Arg::Kind::List)) return arg->items;
    std::vector<std::string> out;
    for (char c : text(i)) out.emplace_back(1, c);
    return out;
}

std::string_view describe(NameNeed::Kind kind) {
    switch (kind) {
        case NameNeed::Kind::Variable:
            return "variable";
        case NameNeed::Kind::Object:
            return "object";
        case NameNeed::Kind::Icon:
            return "icon";
        case NameNeed::Kind::Sound:
            return "sound";
        case NameNeed::Kind::CloseUp:
            return "close-up label";
        case NameNeed::Kind::Frame:
            return "frame";
        case NameNeed::Kind::OverlayFrame:
            return "close-up frame";
        case NameNeed::Kind::Colour:
            return "colour";
    }
    // Reached only by a value outside the enumerators.
    return "name";
}

// Prefers the check object and falls back on the first piece; with neither it refers to a static
// empty string.
const std::string& PuzzleEntry::startsAt() const {
    static const std::string kNowhere;
    if (!check.empty()) return check;
    return pieces.empty() ? kNowhere : pieces.front().tap;
}

}  // namespace keyhole
