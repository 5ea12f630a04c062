/*
 * Turns level labels and plain walkthrough texts into standalone HTML pages for play positions 1
 * to 20. Each position's label is looked up in the package, the frame it stands on gives the room,
 * and the room names the text file to read. The text is then split into a title and steps and
 * escaped. A label that leads to no room yields an error and no page, while an unreadable text
 * still yields a page.
 */
#include "tools/walkthrough_pages.h"

#include <fstream>
#include <sstream>

#include "rooms/room_frames.h"
#include "shell/level_order.h"
#include "shell/settings.h"

namespace keyhole {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    // A single pass over the input keeps the added ampersands from being escaped again: "<"
    // becomes "&lt;", not "&amp;lt;".
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    // A blank line has to leave here, because substr would throw on a start of npos.
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The page numbers the steps itself: a number an author wrote ("3. ", "3) ") goes.
std::string_view withoutNumber(std::string_view step) {
    std::size_t i = 0;
    while (i < step.size() && step[i] >= '0' && step[i] <= '9') ++i;
    // The space is required so that "3. Open" becomes "Open" while "3.5 turns" stays whole.
    if (i > 0 && i + 1 < step.size() && (step[i] == '.' || step[i] == ')') && step[i + 1] == ' ') {
        return trimmed(step.substr(i + 1));
    }
    return step;
}

std::optional<std::string> readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The room whose entry frame carries the label, or an error.
std::optional<std::string> roomOf(const AssetPackage& package, std::string_view label,
                                  std::vector<std::string>& errors) {
    for (const AssetLabel& placed : package.labels) {
        // Labels inside a named timeline don't count. The first match decides: if its frame enters
        // no room, the search ends with an error.
        if (!placed.timeline.empty() || placed.label != label) continue;
        if (auto room = roomEnteredAt(placed.frame)) return room;
        errors.push_back(placed.place.describe() + ": label " + std::string(label) +
                         " stands on frame " + std::to_string(placed.frame) +
                         ", which is no room's entry frame");
        return std::nullopt;
    }
    errors.push_back("no frame carries the level label " + std::string(label));
    return std::nullopt;
}

}  // namespace

std::string walkthroughHtml(int position, const std::optional<std::string>& text) {
    std::vector<std::string> lines;  // the title, then the steps
    if (text) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            const std::string_view content = trimmed(line);
            if (content.empty()) continue;
            // The first non-blank line is the title and keeps any leading number. The text is
            // copied because the view points into the line buffer, which the next read overwrites.
            lines.emplace_back(lines.empty() ? content : withoutNumber(content));
        }
    }
    const std::string level = "Level " + std::to_string(position);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Keyhole walkthrough: " +
        level +
        "</title>\n"
        "<style>body{font-family:sans-serif;max-width:42em;margin:2em auto;padding:0 1em;"
        "line-height:1.5;background:#1d2433;color:#f0f0f0}li{margin:.5em 0}</style>\n"
        "</head>\n<body>\n";
    // Absent, empty and all-blank texts all end up here.
    if (lines.empty()) {
        html +=
            "<h1>" + level + "</h1>\n<p>The walkthrough of this level is not written yet.</p>\n";
    } else {
        html += "<h1>" + level + ": " + escaped(lines.front()) + "</h1>\n<ol>\n";
        for (std::size_t i = 1; i < lines.size(); ++i)
            html += "<li>" + escaped(lines[i]) + "</li>\n";
        html += "</ol>\n";
    }
    return html + "</body>\n</html>\n";
}

WalkthroughPages makeWalkthroughPages(const AssetPackage& package,
                                      const std::filesystem::path& textFolder) {
    WalkthroughPages out;
    for (int p = 1; p <= 20; ++p) {
        const auto room = roomOf(package, kLvlOrder[p - 1], out.errors);
        // Carrying on after a failure lets one call collect the errors of every position.
        if (!room) continue;
        const auto text = readText(textFolder / ("room" + *room + ".txt"));
        out.pages.push_back({walkthroughPageName(p), walkthroughHtml(p, text)});
    }
    return out;
}

}  // namespace keyhole
