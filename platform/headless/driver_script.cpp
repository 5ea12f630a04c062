/*
 * Runs a script of one command a line against a Stage: taps, waits, focus changes, prints and
 * expectations. runAll numbers the lines and passes them to runLine, which splits each into words
 * and picks the command by its first word and the word count; the first status other than kOk ends
 * the run. Objects are found by resolveScriptName, and their values go through readProperty to
 * matches or display. Answers go to out_, and failures with their line number to err_.
 */
#include "platform/headless/driver_script.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "runtime/message_text.h"
#include "runtime/number_text.h"

namespace keyhole {

namespace {

// Carriage returns separate words like spaces do, so a script with CRLF lines reads the same. The
// line: expect hint text "Go on" gives four words, the last with its space and quotes.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            // A quoted text stays one word, quotes included, for the value parser.
            word += line[i++];
            while (i < line.size()) {
                // An escape is copied as a pair, so an escaped quote does not end the word;
                // parseQuoted undoes it later.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i];
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                word += line[i];
                // The closing quote ends the word even when no space follows; without one the word
                // runs to the end of the line.
                if (line[i++] == '"') break;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Reads hexadecimal or whatever readNumber takes; `out` counts only when the result is true.
// from_chars knows no 0x prefix, so it is skipped: 0xFF gives 255. The check of `end` refuses
// trailing text, as in 0x1G.
bool parseNumber(std::string_view text, double& out) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long value = 0;
        auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        out = static_cast<double>(value);
        return ec == std::errc{} && end == text.data() + text.size();
    }
    const auto number = readNumber(text);
    if (number) out = *number;
    return number.has_value();
}

// Takes off the quotes and undoes the escapes: a backslash and n become a newline, any other
// escaped character stands for itself.
bool parseQuoted(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // The bound keeps a backslash just before the closing quote from pairing with it; that
        // backslash is taken as it is.
        if (text[i] == '\\' && i + 2 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return true;
}

// Writes a text in the form parseQuoted reads, so a printed value can be copied into an expect
// line. A newline becomes a backslash and n, which keeps the answer on one line.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A property of an object as the game reads it back.
std::optional<Value> readProperty(const Stage& stage, ObjectId id, std::string_view property) {
    const ObjectState& state = stage.object(id);
    if (property == "visible") return state.visible;
    if (property == "tappable") return state.tappable;
    if (property == "opacity") return state.opacity();
    if (property == "rotation") return state.rotation;
    if (property == "y") return state.y;
    if (property == "width") return state.width;
    // An object without a tint reads as 0, the same as one tinted with 0.
    if (property == "tint") return static_cast<double>(state.tinted ? state.tint : 0);
    if (property == "text") return state.text;
    if (property == "frame") return static_cast<double>(state.ownFrame);
    return std::nullopt;
}

// What print lists, in this order. Each name here must be known to readProperty, because print
// dereferences its result without a check.
constexpr std::string_view kProperties[] = {"visible", "tappable", "opacity", "rotation", "y",
                                            "width",   "tint",     "text",    "frame"};

// Compares an expected value as written in a script with an actual one.
bool matches(const Value& actual, std::string_view expected, bool& wellFormed) {
    // False means that the expected text cannot be a value of the actual one's type; callers
    // report that as a malformed line, not as a failed expectation.
    wellFormed = true;
    if (const bool* b = std::get_if<bool>(&actual)) {
        wellFormed = expected == "true" || expected == "false";
        return wellFormed && *b == (expected == "true");
    }
    if (const std::string* s = std::get_if<std::string>(&actual)) {
        std::string text;
        wellFormed = parseQuoted(expected, text);
        return wellFormed && text == *s;
    }
    double number = 0;
    wellFormed = parseNumber(expected, number);
    if (!wellFormed) return false;
    // Numbers must be equal exactly, with no tolerance, and whole ones are compared as doubles:
    // 0x10 matches 16.
    if (const double* d = std::get_if<double>(&actual)) return *d == number;
    return static_cast<double>(std::get<std::int64_t>(actual)) == number;
}

std::string display(const Value& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) return quote(*s);
    return formatValue(value);
}

}  // namespace

// Finds an object by "name" or "owner/name", where the owner is the object whose timeline holds
// it. Only the last slash splits, so one level of owner can be given. Names may repeat: the search
// goes backwards, and the last match in the draw list wins. A shown object comes before a hidden
// one, wherever they stand in the list; hidden ones are taken only when shownOnly is false. Gives
// kNoObject when nothing fits.
ObjectId resolveScriptName(const Stage& stage, std::string_view name, bool shownOnly) {
    std::string_view parent;
    std::string_view child = name;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        parent = name.substr(0, slash);
        child = name.substr(slash + 1);
    }
    auto fits = [&](ObjectId id) {
        const Placement& placed = stage.placement(id);
        if (placed.name != child) return false;
        if (parent.empty()) return true;
        const ObjectId owner = stage.content().timelines[placed.timeline].owner;
        return owner != kNoObject && stage.placement(owner).name == parent;
    };
    const std::vector<ObjectId> drawn = stage.drawList();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (fits(*it) && stage.shown(*it)) return *it;
    }
    if (shownOnly) return kNoObject;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (fits(*it)) return *it;
    }
    return kNoObject;
}

// Gives the status back, so a caller can report and return in one statement.
DriverScript::Status DriverScript::fail(Status status, int number, const std::string& what) {
    err_ << "line " << number << ": " << what << '\n';
    err_.flush();
    return status;
}

DriverScript::Status DriverScript::runLine(const std::string& line, int number) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return kOk;
    // Called with 0 before each command, and again after a wait with the time waited. Blank lines
    // and comments do not reach it.
    if (pending_) pending_(0);
    const std::vector<std::string> words = splitWords(line);
    // There is at least one word: the line has a character that splitWords does not skip, by the
    // check above.
    const std::string& command = words[0];
    const std::size_t n = words.size();
    Status status = kOk;

    // The word count is part of these tests, so a known command with too many or too few words
    // falls through to the last branch and is refused. Only echo takes any count.
    if ((command == "tap" || command == "press") && (n == 2 || n == 3)) {
        double x = 0;
        double y = 0;
        if (n == 3) {
            if (!parseNumber(words[1], x) || !parseNumber(words[2], y)) {
                return fail(kMalformed, number, "'" + excerpt(line) + "': X and Y must be numbers");
            }
        } else {
            // Only a shown object can be tapped or pressed by name, while print and expect also
            // find hidden ones.
            const ObjectId id = resolveScriptName(stage_, words[1], true);
            if (id == kNoObject) {
                return fail(kMalformed, number,
                            excerpt(words[1]) + " is not a visible object on frame " +
                                std::to_string(stage_.frame()));
            }
            // The name only supplies a point, the middle of the bounds: x 10 and width 40 give 30.
            // The stage gets that point, not the object.
            const Rect bounds = stage_.boundsOf(id);
            x = bounds.x + bounds.w / 2;
            y = bounds.y + bounds.h / 2;
        }
        if (command == "tap") {
            stage_.tapAt(x, y);
        } else {
            stage_.pressAt(x, y);
        }
    } else if (command == "wait" && n == 2) {
        double ms = 0;
        if (!parseNumber(words[1], ms) || ms < 0) {
            return fail(kMalformed, number, "wait takes a number of milliseconds");
        }
        // The fraction is dropped: a wait of 16.9 advances the stage by 16.
        stage_.advanceTime(static_cast<std::int64_t>(ms));
        if (pending_) pending_(static_cast<std::int64_t>(ms));
    } else if (command == "background" && n == 1) {
        stage_.focusLost();
    } else if (command == "foreground" && n == 1) {
        stage_.focusGained();
    } else if (command == "echo") {
        // Taken from the line itself and not from the words, so the spacing inside the text and
        // its quotes are kept. An echo alone prints an empty line.
        const std::size_t at = line.find("echo", first) + 4;
        const std::size_t text = line.find_first_not_of(" \t", at);
        out_ << (text == std::string::npos ? "" : line.substr(text)) << '\n';
    } else if (command == "print" && n == 3 && words[1] == "var") {
        const auto index = stage_.vars().schema().find(words[2]);
        if (!index) return fail(kMalformed, number, "no variable " + excerpt(words[2]));
        out_ << "var " << words[2] << ' ' << display(stage_.vars().get(*index)) << '\n';
    } else if (command == "print" && n == 2) {
        const ObjectId id = resolveScriptName(stage_, words[1], false);
        if (id == kNoObject)
            return fail(kMalformed, number, excerpt(words[1]) + " is not standing");
        out_ << "object " << words[1];
        for (std::string_view property : kProperties) {
            // Printed for clips only, though expect may ask the frame of any object.
            if (property == "frame" && stage_.placement(id).kind != ObjectKind::Clip) continue;
            out_ << ' ' << property << '=' << display(*readProperty(stage_, id, property));
        }
        out_ << '\n';
    } else if (command == "expect" && n == 3 && words[1] == "frame") {
        double frame = 0;
        if (!parseNumber(words[2], frame)) return fail(kMalformed, number, "expect frame N");
        if (frame != stage_.frame()) {
            status = fail(kExpectFailed, number,
                          "expected frame " + words[2] + ", got " + std::to_string(stage_.frame()));
        }
    } else if (command == "expect" && n == 4 && words[1] == "var") {
        // This form is tried before the object form of the same length, so "var" as the second
        // word means a variable even if an object has that name.
        const auto index = stage_.vars().schema().find(words[2]);
        if (!index) return fail(kMalformed, number, "no variable " + excerpt(words[2]));
        bool wellFormed = true;
        const Value& actual = stage_.vars().get(*index);
        if (!matches(actual, words[3], wellFormed)) {
            if (!wellFormed) {
                return fail(kMalformed, number,
                            "'" + excerpt(words[3]) + "' is not a value of " +
                                std::string(typeName(stage_.vars().schema().decl(*index).type)) +
                                " variable " + words[2]);
            }
            // A failed expectation goes on to the flush below, while a malformed line returns at
            // once.
            status =
                fail(kExpectFailed, number,
                     "expected " + words[2] + " " + excerpt(words[3]) + ", got " + display(actual));
        }
    } else if (command == "expect" && n == 4) {
        const ObjectId id = resolveScriptName(stage_, words[1], false);
        if (id == kNoObject)
            return fail(kMalformed, number, excerpt(words[1]) + " is not standing");
        const auto actual = readProperty(stage_, id, words[2]);
        if (!actual) {
            return fail(kMalformed, number, "unknown property '" + excerpt(words[2]) + "'");
        }
        bool wellFormed = true;
        if (!matches(*actual, words[3], wellFormed)) {
            if (!wellFormed) {
                return fail(kMalformed, number,
                            "'" + excerpt(words[3]) + "' is not a value for " + words[2]);
            }
            status = fail(kExpectFailed, number,
                          "expected " + words[1] + " " + words[2] + " " + excerpt(words[3]) +
                              ", got " + display(*actual));
        }
    } else {
        return fail(kMalformed, number, "cannot read '" + excerpt(line) + "'");
    }
    // Flushed after each command, so whoever reads the output through a pipe has the answer before
    // the next line is read.
    out_.flush();
    return status;
}

// Counts from 1 and includes blank lines and comments, so the numbers in messages are those of the
// script's own lines. An empty script succeeds.
int DriverScript::runAll(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        const Status status = runLine(line, ++number);
        if (status != kOk) return status;
    }
    out_.flush();
    return kOk;
}

}  // namespace keyhole
