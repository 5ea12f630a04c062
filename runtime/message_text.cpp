/*
 * Makes arbitrary text printable and bounded for use in messages, and gathers the messages about
 * one file. Both excerpt and FileMessages::push copy through appendEscaped, which keeps bytes
 * beyond ASCII only where utf8Length finds a whole character. FileMessages counts past what it
 * stores, so finish has to follow the last add.
 */
#include "runtime/message_text.h"

namespace keyhole {

namespace {

constexpr std::size_t kLongestMessage = 400;

// The length of the well-formed UTF-8 character at the start, or 0.
std::size_t utf8Length(std::string_view text) {
    // Reads the first byte unchecked, so the text must not be empty; appendEscaped calls this only
    // with bytes left.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    // 0xc0 and 0xc1 could only begin overlong two-byte forms, so starting at 0xc2 leaves just the
    // longer lengths to check below.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = code << 6 | (next & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool control = code >= 0x80 && code <= 0x9f;  // C1 controls also steer terminals
    if (overlong || control || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// Appends the text escaped, stopping once `out` holds `limit` bytes; returns how many
// bytes of the text were taken.
std::size_t appendEscaped(std::string& out, std::string_view text, std::size_t limit) {
    constexpr char kHex[] = "0123456789abcdef";
    std::size_t i = 0;
    // The limit is tested between characters, so none is cut in half and the result may pass it by
    // up to three bytes: an escape begun at 59 of 60 ends at 63.
    while (i < text.size() && out.size() < limit) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += text[i++];
            continue;
        }
        if (const std::size_t length = byte >= 0x80 ? utf8Length(text.substr(i)) : 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
        ++i;
    }
    return i;
}

}  // namespace

std::string excerpt(std::string_view text, std::size_t longest) {
    std::string out;
    const std::size_t taken = appendEscaped(out, text, longest);
    if (taken < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void FileMessages::add(int line, std::string_view what) {
    push(file_ + ":" + std::to_string(line) + ": ", what);
}

void FileMessages::add(std::string_view what) { push(file_ + ": ", what); }

void FileMessages::push(std::string message, std::string_view what) {
    // Counted before the test, so 25 messages store 20 and finish reports 5 more.
    if (++count_ > kShown) return;
    const std::size_t limit = message.size() + kLongestMessage;
    if (appendEscaped(message, what, limit) < what.size()) message += "...";
    out_.push_back(std::move(message));
}

void FileMessages::finish() {
    if (count_ > kShown) {
        out_.push_back(file_ + ": ... and " + std::to_string(count_ - kShown) + " more");
    }
    count_ = 0;
}

}  // namespace keyhole
