/*
 * Reads a folder of .assets text files into one AssetPackage, together with a list of messages.
 * loadAssetPackage finds and reads the files in sorted order, parseSideBySide parses each into a
 * part of its own on several threads, and joinParts merges the parts back in file order. Within a
 * file, each line is one record: tokenize splits it, RecordReader separates plain words from
 * key=value attributes, and readRecord stores the result by keyword. Mistakes are collected with
 * their line and parsing goes on, so one load can report many of them; a caller has to look at the
 * errors as well as the package.
 */
#include "runtime/asset_package.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <iterator>
#include <set>
#include <thread>

#include "runtime/bounded_file.h"
#include "runtime/message_text.h"
#include "runtime/number_text.h"
#include "runtime/threads.h"

namespace keyhole {

namespace {

// Attributes the front ends read; any other unknown attribute is a mistake in the file.
const std::set<std::string, std::less<>> kArtKeys = {
    "caption",    "art",    "picture", "colour", "fill",   "shape", "glyph",  "label",  "palette",
    "background", "align",  "size",    "clue",   "note",   "ink",   "font",   "border", "icon",
    "pattern",    "recipe", "pitch",   "length", "volume", "wave",  "notes",  "tempo",  "decay",
    "noise",      "repeat", "piece",   "image",  "points", "hint",  "solves", "part",
};

using namespace asset_limits;

// One word of a line after quotes and escapes are resolved.
struct Token {
    std::string key;  // "" for a positional token
    std::string value;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line at blanks outside quotes. For example, label 5 "a b" gives three plain tokens, and
// text="a b" gives the key text with the value a b. Quotes may open and close inside a token, and
// an empty pair still makes a token with an empty value. It returns false only for an unclosed
// quote.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        std::string current;
        bool quoted = false;
        while (i < line.size()) {
            // A run of ordinary characters is taken at once.
            const std::size_t special = line.find_first_of(quoted ? "\"\\" : " \t\r\"=", i);
            const std::size_t stop = special == std::string_view::npos ? line.size() : special;
            current.append(line.substr(i, stop - i));
            i = stop;
            if (i == line.size()) break;
            const char c = line[i];
            if (!quoted && isBlank(c)) break;
            if (c == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            if (quoted && c == '\\' && i + 1 < line.size()) {
                // Only n has a special meaning after a backslash; any other character stands for
                // itself, which is how a quote or a backslash gets into a quoted text.
                const char next = line[i + 1];
                current += next == 'n' ? '\n' : next;
                i += 2;
                continue;
            }
            // Only the first equals sign divides a token: a=b=c has the key a and the value b=c.
            // With nothing before it, the sign is kept as text.
            if (!quoted && c == '=' && token.key.empty() && !current.empty()) {
                token.key = std::move(current);
                current.clear();
                ++i;
                continue;
            }
            current += c;
            ++i;
        }
        if (quoted) {
            error = "a quoted text is not closed";
            return false;
        }
        token.value = std::move(current);
        out.push_back(std::move(token));
    }
    return true;
}

// The whole text must be a number: "12x" is refused, though out already holds 12 by then. Callers
// must not use out after a false result.
bool parseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool parseReal(std::string_view text, double& out) {
    const auto number = readNumber(text);
    if (number) out = *number;
    // Infinity and not-a-number are refused here, so the range checks and the geometry deal with
    // finite values only.
    return number.has_value() && std::isfinite(*number);
}

// Both ends belong to the range. The value is stored before it is checked, so out can hold a
// number outside the range when this returns false.
bool parseInt(std::string_view text, int& out, int low, int high) {
    return parseInt(text, out) && out >= low && out <= high;
}

bool parseReal(std::string_view text, double& out, double low, double high) {
    return parseReal(text, out) && out >= low && out <= high;
}

bool parseBool(std::string_view text, bool& out) {
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

// Reads x,y,w,h and writes out only when all four are good. "10,20,30" fails at the search for the
// third comma.
bool parseRect(std::string_view text, Rect& out) {
    double parts[4];
    std::size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        // The last part runs to the end of the text, since no comma follows it.
        const std::size_t comma = k < 3 ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos) return false;
        // A position may be negative, a width or height may not.
        const double low = k < 2 ? -kFarthest : 0;
        if (!parseReal(text.substr(start, comma - start), parts[k], low, kFarthest)) return false;
        start = comma + 1;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// One line's tokens with the place they came from, so that each message carries the right line. It
// keeps a reference to the file's messages, which must outlive it.
class RecordReader {
public:
    RecordReader(int line, std::vector<Token> tokens, FileMessages& messages)
        : place_{messages.file(), line}, tokens_(std::move(tokens)), messages_(messages) {}

    const SourcePlace& place() const { return place_; }

    void fail(const std::string& what) { messages_.add(place_.line, what); }

    // Positional tokens after the keyword.
    std::vector<std::string> positional() const {
        std::vector<std::string> out;
        // Starts at 1 because token 0 is the keyword. Plain words are found wherever they stand,
        // even after attributes.
        for (std::size_t i = 1; i < tokens_.size(); ++i) {
            if (tokens_[i].key.empty()) out.push_back(tokens_[i].value);
        }
        return out;
    }
    // Gives the attributes sorted by key, so messages about them follow that order, not the order
    // on the line. Of a repeated key the first value is kept. Each call reports the repeats again,
    // so a record should ask once.
    std::map<std::string, std::string> attributes() {
        std::map<std::string, std::string> out;
        for (const Token& token : tokens_) {
            if (token.key.empty()) continue;
            if (!out.emplace(token.key, token.value).second)
                fail("'" + excerpt(token.key) + "' is given twice");
        }
        return out;
    }

private:
    SourcePlace place_;
    std::vector<Token> tokens_;
    FileMessages& messages_;
};

std::optional<ObjectKind> parseKind(std::string_view text) {
    if (text == "button") return ObjectKind::Button;
    if (text == "clip") return ObjectKind::Clip;
    if (text == "text") return ObjectKind::Text;
    return std::nullopt;
}

// Reads one object record. A wrong count of words or an unknown kind drops the object; any later
// mistake is reported but the object is still added, so the rest of its line is checked in the
// same run.
void readObject(RecordReader& record, AssetPackage& package) {
    const auto words = record.positional();
    if (words.size() != 2) {
        record.fail("an object needs a name and a kind (button, clip or text)");
        return;
    }
    AssetObject object;
    // An alias into object, so what is filled in below travels with it when it is moved into the
    // package.
    Placement& placed = object.placement;
    placed.name = words[0];
    placed.place = record.place();
    const auto kind = parseKind(words[1]);
    if (!kind) {
        record.fail("object " + excerpt(placed.name) + ": unknown kind '" + excerpt(words[1]) +
                    "'");
        return;
    }
    placed.kind = *kind;
    bool hasSpans = false;
    bool hasRect = false;
    const auto where = [&] { return "object " + excerpt(placed.name) + ": "; };
    for (const auto& [key, value] : record.attributes()) {
        bool ok = true;
        if (key == "on") {
            std::string error;
            placed.spans = parseSpans(value, &error);
            // The message from parseSpans says more than the general one after the chain, so this
            // branch reports for itself and skips that one.
            if (placed.spans.empty()) record.fail(where() + error);
            hasSpans = true;  // reported once, above, when it is wrong
            continue;
        }
        if (key == "at") {
            ok = parseRect(value, placed.rect);
            hasRect = true;
        } else if (key == "in") {
            object.parent = value;
        } else if (key == "layer") {
            ok = parseInt(value, placed.layer, -kHighestLayer, kHighestLayer);
        } else if (key == "visible") {
            ok = parseBool(value, placed.visible);
        } else if (key == "tappable") {
            ok = parseBool(value, placed.tappable);
        } else if (key == "opacity") {
            ok = parseReal(value, placed.opacity, 0, 1);
        } else if (key == "rotation") {
            ok = parseReal(value, placed.rotation, -kWidestTurn, kWidestTurn);
        } else if (key == "text") {
            placed.text = value;
        } else if (key == "frames") {
            ok = parseInt(value, object.ownFrames, 1, kMostFrames);
        } else if (kArtKeys.count(key)) {
            placed.art[key] = value;
        } else {
            // Skips the check after the chain, which would otherwise go on to judge a value nobody
            // parsed.
            record.fail(where() + "unknown attribute '" + excerpt(key) + "'");
            continue;
        }
        if (!ok) record.fail(where() + "'" + key + "' has a bad value '" + excerpt(value) + "'");
    }
    if (!hasSpans) record.fail(where() + "'on=' (its frames) is missing");
    if (!hasRect) record.fail(where() + "'at=x,y,w,h' is missing");
    // Zero means that no count was given. A clip then gets a single frame; for a button or a text,
    // zero is the only accepted state.
    if (placed.kind == ObjectKind::Clip && object.ownFrames == 0) object.ownFrames = 1;
    if (placed.kind != ObjectKind::Clip && object.ownFrames != 0) {
        record.fail(where() + "only clips have frames of their own");
    }
    package.objects.push_back(std::move(object));
}

// Stores one record by its keyword. The words counted here leave the keyword out, so a label has
// two: its frame and its text.
void readRecord(RecordReader& record, std::string_view keyword, AssetPackage& package) {
    const auto words = record.positional();
    if (keyword == "object") {
        readObject(record, package);
    } else if (keyword == "label" || keyword == "clip-label") {
        const bool clip = keyword == "clip-label";
        if (words.size() != (clip ? 3u : 2u)) {
            record.fail(clip ? "clip-label needs a clip, a frame and a label"
                             : "label needs a frame and a label");
            return;
        }
        // The two forms differ by the clip's name in front, which shifts the other words by one:
        // label has its frame at word 0, clip-label at word 1. The frame stays 0 until it is
        // parsed below.
        AssetLabel label{clip ? words[0] : "", 0, words[clip ? 2 : 1], record.place()};
        if (!parseInt(words[clip ? 1 : 0], label.frame, 1, kMostFrames)) {
            record.fail("'" + excerpt(words[clip ? 1 : 0]) + "' is not a frame number from 1 to " +
                        std::to_string(kMostFrames));
            return;
        }
        package.labels.push_back(std::move(label));
    } else if (keyword == "frame") {
        if (words.size() != 1) {
            record.fail("frame needs its frames, then attributes");
            return;
        }
        AssetFrameArt art;
        std::string error;
        art.spans = parseSpans(words[0], &error);
        if (art.spans.empty()) record.fail(error);
        art.art = record.attributes();
        // The attribute "in" names the clip whose frames are meant. It has to be taken out before
        // the loop below, which would refuse it because it is not among the art keys.
        if (auto clip = art.art.find("in"); clip != art.art.end()) {
            art.timeline = clip->second;
            art.art.erase(clip);
        }
        for (const auto& [key, value] : art.art) {
            if (!kArtKeys.count(key))
                record.fail("frame: unknown attribute '" + excerpt(key) + "'");
        }
        art.place = record.place();
        package.frameArt.push_back(std::move(art));
    } else if (keyword == "stage") {
        // Ties each attribute to the field it sets and to its highest value. The pointers lead
        // into this package, so the map is built anew for each stage record.
        const std::map<std::string, std::pair<int*, int>> fields = {
            {"width", {&package.width, kLargestStageSide}},
            {"height", {&package.height, kLargestStageSide}},
            {"frames", {&package.frames, kMostFrames}},
            {"frame-ms", {&package.frameMs, kSlowestFrameMs}},
        };
        for (const auto& [key, value] : record.attributes()) {
            const auto field = fields.find(key);
            int number = 0;
            if (field == fields.end()) {
                record.fail("stage: unknown attribute '" + excerpt(key) + "'");
            } else if (!parseInt(value, number, 1, field->second.second)) {
                record.fail("stage: '" + key + "' has a bad value '" + excerpt(value) + "' (1 to " +
                            std::to_string(field->second.second) + ")");
            } else {
                *field->second.first = number;
            }
        }
    } else if (keyword == "item") {
        if (words.size() != 1) {
            record.fail("item needs an icon's name, then its caption and look");
            return;
        }
        AssetItem item{words[0], record.attributes(), record.place()};
        // An unknown key is reported but stays in the item, which is added all the same.
        for (const auto& [key, value] : item.art) {
            if (!kArtKeys.count(key)) record.fail("item: unknown attribute '" + key + "'");
        }
        package.items.push_back(std::move(item));
    } else if (keyword == "sound") {
        if (words.size() != 1) {
            record.fail("sound needs a name, then its recipe");
            return;
        }
        AssetSound sound{words[0], record.attributes(), record.place()};
        for (const auto& [key, value] : sound.recipe) {
            if (!kArtKeys.count(key))
                record.fail("sound: unknown attribute '" + excerpt(key) + "'");
        }
        package.sounds.push_back(std::move(sound));
    } else {
        record.fail("unknown record '" + excerpt(keyword) + "'");
    }
}

// One file of the package: its text, then what parsing it gave.
struct FilePart {
    std::string name;
    std::string text;
    // False for a file that could not be read or that broke the size limit, which then takes no
    // part in parsing.
    bool parsed = false;  // read whole, to be parsed
    AssetPackage package;
    std::vector<std::string> errors;
};

// Parses the parts on a few threads. No lock is needed: the shared counter gives each index to one
// thread only, and a thread writes to nothing but the part it drew.
void parseSideBySide(std::vector<FilePart>& parts) {
    std::atomic<std::size_t> next = 0;
    const auto parseRest = [&] {
        // The increment returns the old value, so the first caller gets part 0. Threads draw as
        // they finish, which evens out large and small files.
        for (std::size_t i = next++; i < parts.size(); i = next++) {
            FilePart& part = parts[i];
            if (!part.parsed) continue;
            // A stage size or length the file leaves out stays 0: not given.
            part.package.width = part.package.height = part.package.frames = 0;
            part.package.frameMs = 0;
            parseAssetText(part.text, part.name, part.package, part.errors);
            // Frees the file's text as soon as its records exist, to keep the memory in use down.
            part.text = {};
        }
    };
    // One helper for every four files, at most three: 20 files on an eight-core machine give
    // min(5, 8, 3) = 3. With fewer than four files, or when the core count is unknown and reported
    // as 0, there are none.
    const std::size_t helpers =
        kThreads ? std::min<std::size_t>({parts.size() / 4, std::thread::hardware_concurrency(), 3})
                 : 0;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(parseRest);
    // The calling thread works too, and does all of it when there are no helpers.
    parseRest();
    // Must come before the return: the threads use the counter and the lambda of this call, and
    // the caller reads the parts next.
    for (std::thread& thread : threads) thread.join();
}

// The parts' records, one kind of record at a time, in the files' order.
template <typename T>
void join(std::vector<FilePart>& parts, std::vector<T> AssetPackage::*records, AssetPackage& to) {
    // The sizes are added up first so that the target grows once; the records are then moved and
    // leave the parts hollow.
    std::size_t count = 0;
    for (const FilePart& part : parts) count += (part.package.*records).size();
    (to.*records).reserve(count);
    for (FilePart& part : parts) {
        auto& from = part.package.*records;
        std::move(from.begin(), from.end(), std::back_inserter(to.*records));
    }
}

// Merges in file order, so neither records nor messages depend on which thread finished first.
// Where several files give the same stage value, the last one wins.
void joinParts(std::vector<FilePart>& parts, AssetLoadResult& result) {
    AssetPackage& to = result.package;
    for (FilePart& part : parts) {
        for (std::string& error : part.errors) result.errors.push_back(std::move(error));
        const AssetPackage& from = part.package;
        for (auto [field, given] : {std::pair{&to.width, from.width},
                                    {&to.height, from.height},
                                    {&to.frames, from.frames},
                                    {&to.frameMs, from.frameMs}}) {
            // A part that was never parsed still holds the defaults of AssetPackage, which no file
            // gave. In a parsed part 0 can only mean absent, because stage values start at 1.
            if (part.parsed && given != 0) *field = given;
        }
    }
    join(parts, &AssetPackage::labels, to);
    join(parts, &AssetPackage::frameArt, to);
    join(parts, &AssetPackage::objects, to);
    join(parts, &AssetPackage::items, to);
    join(parts, &AssetPackage::sounds, to);
}

}  // namespace

// Reads a list such as "5,20-53" into the spans 5 to 5 and 20 to 53. One bad entry refuses the
// whole text, so an empty result is the sign of failure; error may be null. Order and overlap are
// not checked, which leaves callers to deal with repeated frames.
std::vector<Span> parseSpans(std::string_view text, std::string* error) {
    std::vector<Span> spans;
    std::size_t start = 0;
    // Less-or-equal matters: after a trailing comma, start equals the size, and the empty part
    // found there is refused. An empty text fails in the same way.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        const std::size_t dash = part.find('-');
        Span span;
        // A single frame is stored as a span of one; the comma expression copies first into last
        // and yields true. A leading dash leaves the first number empty, so "-5" fails.
        const bool ok = dash == std::string_view::npos
                            ? parseInt(part, span.first) && (span.last = span.first, true)
                            : parseInt(part.substr(0, dash), span.first) &&
                                  parseInt(part.substr(dash + 1), span.last);
        if (!ok || span.first < 1 || span.last < span.first || span.last > kMostFrames) {
            if (error) {
                *error = "'" + excerpt(text) + "' is not a list of frames from 1 to " +
                         std::to_string(kMostFrames) + " like 5,20-53";
            }
            return {};
        }
        spans.push_back(span);
        start = comma + 1;
    }
    return spans;
}

// Adds the records of one text to the package. A bad line is reported and skipped, so it does not
// hide mistakes further down.
void parseAssetText(std::string_view text, const std::string& fileName, AssetPackage& package,
                    std::vector<std::string>& errors) {
    FileMessages messages(errors, fileName);
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Moved on before any of the skips below, each of which would otherwise read the same line
        // forever. A last line without a line break is still read.
        start = end + 1;
        ++lineNumber;
        const std::size_t first = line.find_first_not_of(" \t\r");
        // Blank lines and comments are passed over but have been counted, so the numbers in
        // messages match the file. This comes before the length check, so a comment may be of any
        // length.
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (line.size() > kLongestLine) {
            messages.add(lineNumber, "the line '" + excerpt(line) + "' is longer than " +
                                         std::to_string(kLongestLine) + " bytes");
            continue;
        }
        std::vector<Token> tokens;
        std::string error;
        if (!tokenize(line, tokens, error)) {
            messages.add(lineNumber, error);
            continue;
        }
        // There is at least one token here, because the line has a character that is not blank.
        if (!tokens[0].key.empty()) {
            messages.add(lineNumber, "a record starts with its kind, not with '" +
                                         excerpt(tokens[0].key) + "='");
            continue;
        }
        // Copied out first, since the next line moves the tokens away.
        const std::string keyword = tokens[0].value;
        RecordReader record(lineNumber, std::move(tokens), messages);
        readRecord(record, keyword, package);
    }
    messages.finish();
}

// Loads every .assets file below root. Problems are returned in the result's errors, and what
// could be read is returned beside them.
AssetLoadResult loadAssetPackage(const std::filesystem::path& root) {
    AssetLoadResult result;
    result.package.root = root;
    std::error_code ec;
    // With the error code this does not throw; a missing path and a plain file both end here.
    if (!std::filesystem::is_directory(root, ec)) {
        result.errors.push_back(root.string() + ": the asset folder does not exist");
        return result;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        // Anything else of the name is read too, to be refused by what it is.
        if (entry.path().extension() == ".assets" && !entry.is_directory()) {
            files.push_back(entry.path());
        }
    }
    // A directory is listed in no fixed order. Sorting makes the record order, and the stage value
    // that wins, the same on each run.
    std::sort(files.begin(), files.end());
    if (files.size() > kMostFiles) {
        result.errors.push_back(root.string() + ": more than " + std::to_string(kMostFiles) +
                                " .assets files");
        return result;
    }
    // Each file is read in turn (the package's size is checked as it grows), then parsed
    // into a part of its own, side by side with the others; the parts are joined in the
    // files' order, so the package and its messages are what one reader would give.
    std::vector<FilePart> parts(files.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        FilePart& part = parts[i];
        const auto& file = files[i];
        // Named relative to the root and with forward slashes, so messages read alike on each
        // platform.
        part.name = "assets/" + file.lexically_relative(root).generic_string();
        BoundedRead read = readBoundedFile(file, kLargestFile);
        if (read.status != BoundedRead::Status::Read) {
            part.errors.push_back(part.name + ": " +
                                  (read.problem.empty() ? "is gone" : read.problem));
            continue;
        }
        total += read.text.size();
        // Stops at the first file that takes the sum over the limit: it and the files after it
        // stay unparsed, while the earlier ones are still used. The shift by 20 turns bytes into
        // MiB, so 8388608 would show as 8.
        if (total > kLargestPackage) {
            part.errors.push_back(part.name + ": the .assets files come to more than " +
                                  std::to_string(kLargestPackage >> 20) + " MiB");
            break;
        }
        part.text = std::move(read.text);
        part.parsed = true;
    }
    parseSideBySide(parts);
    joinParts(parts, result);
    if (files.empty()) result.errors.push_back(root.string() + ": no .assets files found");
    return result;
}

}  // namespace keyhole
