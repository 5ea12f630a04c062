#include "tools/check/clue_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "runtime/value.h"
#include "tools/check/puzzle_entry.h"

namespace keyhole::check {

namespace {

// A clue drawn as a piece shows what the puzzle reads off its pieces: a lamp its level of
// light, from its opacity as the stage stores it (in 1/256 steps), a pointer its rotation.
std::string pieceShown(const Placement& placed, PuzzleEntry::Reading reading) {
    const double stored = std::floor(placed.opacity * 256) / 256;
    switch (reading) {
        case PuzzleEntry::Reading::Quarters:
            return formatNumber(stored * 4);
        case PuzzleEntry::Reading::Fifths:
            return formatNumber(std::ceil(stored * 10) / 2);
        default:
            return formatNumber(placed.rotation);
    }
}

// What a clue drawn in these objects shows, one entry per piece.
std::vector<std::string> shownBy(const Content& content, const std::vector<ObjectId>& clue,
                                 PuzzleEntry::Reading reading, bool byWords) {
    std::vector<std::string> entries;
    for (ObjectId id : clue) {
        const Placement& placed = content.placements[id];
        auto text = placed.art.find("clue");
        if (text == placed.art.end()) {
            entries.push_back(pieceShown(placed, reading));
            continue;
        }
        if (byWords) {
            std::istringstream words(text->second);
            for (std::string word; words >> word;) entries.push_back(word);
        } else {
            for (char c : text->second) {
                if (c != ' ') entries.emplace_back(1, c);
            }
        }
    }
    return entries;
}

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& entry : entries) out += (out.empty() ? "" : " ") + entry;
    return out.empty() ? "nothing" : out;
}

}  // namespace

void checkClues(const ContentIndex& index, Findings& findings) {
    const Content& content = index.content();
    std::map<std::string, std::vector<ObjectId>> clues;  // by the object a puzzle starts at
    for (std::size_t id = 0; id < content.placements.size(); ++id) {
        const auto solves = content.placements[id].art.find("solves");
        if (solves != content.placements[id].art.end()) {
            clues[solves->second].push_back(static_cast<ObjectId>(id));
        }
    }
    const std::vector<PuzzleEntry> puzzles = statedPuzzles(content);
    for (const auto& [solved, clue] : clues) {
        const std::string& start = solved;  // the fuzz build's clang captures no binding
        const Placement& first = content.placements[clue.front()];
        const std::string part = first.name.size() > 3 ? first.name.substr(1, 2) : "shell";
        const std::string where = first.place.describe() + ": the clue " + first.name;
        // Clang 14, the fuzz build's compiler, cannot capture a structured binding.
        const std::string& startsAt = start;
        const auto puzzle = std::find_if(puzzles.begin(), puzzles.end(), [&](const PuzzleEntry& p) {
            return p.startsAt() == startsAt;
        });
        if (puzzle == puzzles.end()) {
            findings.problem(part, where + " solves " + start + ", where no puzzle starts");
            continue;
        }
        std::vector<std::string> checked;
        bool byWords = false;
        for (const PuzzleEntry::Piece& piece : puzzle->pieces) {
            checked.push_back(piece.entry);
            byWords = byWords || piece.entry.size() > 1;
        }
        const std::vector<std::string> shown = shownBy(content, clue, puzzle->reading, byWords);
        if (shown != checked) {
            findings.problem(part, where + " shows " + joined(shown) + " where the puzzle at " +
                                       start + " takes " + joined(checked));
        }
    }
}

}  // namespace keyhole::check
