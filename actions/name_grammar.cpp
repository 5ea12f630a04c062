/*
 * Cuts tapped names into their parts and joins parts into the names of variables, objects, icons
 * and sounds. The parsers go by fixed positions without checking the name's shape, and return
 * views that last only as long as the name passed in; the builders return new strings. Actions and
 * their composes functions both go through these rules, so a changed position or separator reaches
 * both at once.
 */
#include "actions/name_grammar.h"

namespace keyhole::names {

namespace {

std::string join(std::string_view a, std::string_view b, std::string_view c) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

}  // namespace

// substr throws when the position lies beyond the end, so a short name gives "" here instead.
std::string_view from(std::string_view name, std::size_t position) {
    return position < name.size() ? name.substr(position) : std::string_view{};
}

// -1 means no digit there, which keeps it apart from a real 0.
int digitAt(std::string_view name, std::size_t position) {
    if (position >= name.size()) return -1;
    const char c = name[position];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

std::string_view room(std::string_view name) {
    return name.size() >= 3 ? name.substr(1, 2) : std::string_view{};
}
std::string_view iconItem(std::string_view name) { return from(name, 4); }
std::string_view containerKind(std::string_view name) { return from(name, 5); }
// Position 7 follows a prefix such as "s01_use", so "s01_usering" gives "ring".
std::string_view actedItem(std::string_view name) { return from(name, 7); }

// The last character is the piece: "s18_getbat1" gives "bat" here and "1" from setPiece. A piece
// number therefore has one digit; "s18_getbat10" would split into "bat1" and "0".
std::string_view setBase(std::string_view name) {
    const std::string_view tail = from(name, 7);
    return tail.empty() ? tail : tail.substr(0, tail.size() - 1);
}
std::string_view setPiece(std::string_view name) {
    return name.size() > 7 ? name.substr(name.size() - 1) : std::string_view{};
}
std::string setPart(std::string_view base, std::string_view part) { return join(base, part, ""); }
std::string fullSet(std::string_view base) { return join(base, "s", ""); }

// Only the length of the kind counts, not its text, and one digit is read: with kind "bat",
// position 7 of "s18_bat2" gives 2.
int pieceNumber(std::string_view name, std::string_view kind) {
    return digitAt(name, 4 + kind.size());
}

std::string possession(std::string_view item, std::string_view room) {
    return join(item, "_pos_", room);
}
std::string selection(std::string_view item, std::string_view room) {
    return join(item, "_foc_", room);
}
std::string used(std::string_view item, std::string_view room) {
    return join(item, "_test_", room);
}
std::string solved(std::string_view kind, std::string_view room) {
    return join("i", kind, "_") + std::string(room);
}
std::string symbolState(int wheel, std::string_view room) {
    return join("is", std::to_string(wheel), "_") + std::string(room);
}
std::string sequenceCounter(std::string_view room) { return join("ch_", room, ""); }
std::string icon(std::string_view room, std::string_view item) {
    return join("s", room, "_") + std::string(item);
}
std::string mask(std::string_view room, std::string_view item) {
    return join("s", room, "_msk") + std::string(item);
}
// No separator stands around the item: room "01" and "glass" give "s01_mskglasstest".
std::string usedMask(std::string_view room, std::string_view item) {
    return mask(room, item) + "test";
}
std::string piece(std::string_view room, std::string_view kind, int k) {
    return join("s", room, "_") + std::string(kind) + std::to_string(k);
}
// The room comes last here, unlike in piece: "num", 2 and "07" give "numtxt2_07", while
// keypadDisplay has no number, "numtxt_07".
std::string wheelText(std::string_view kind, int k, std::string_view room) {
    return join(kind, "txt", std::to_string(k)) + "_" + std::string(room);
}
std::string keypadDisplay(std::string_view room) { return join("numtxt_", room, ""); }
std::string slot(int number) { return "invplace_" + std::to_string(number); }
std::string closeUp(std::string_view item, std::string_view room) { return join(item, "_", room); }
std::string openSound(std::string_view kind) { return join("Open", kind, ""); }
std::string closeSound(std::string_view kind) { return join("Close", kind, ""); }
// 7 gives "07"; 12 and negative numbers stay as they are.
std::string twoDigits(int number) {
    // Padded in place: GCC 12 reports a false -Wrestrict for "0" + std::to_string(n) at -O3.
    std::string digits = std::to_string(number);
    if (number >= 0 && number < 10) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

}  // namespace keyhole::names
