/*
 * Gathers the puzzles of one room from the content and gives each a bit, its index in the list;
 * the pieces of clues take the bits above. The constructor collects puzzles first, then attaches
 * clues and pictures to them, cuts the list to the limit and only then hands out piece bits, since
 * those start where the puzzles end. Afterwards the masks for a stage are worked out from these
 * lists without changing the stage or the puzzles.
 */
#include "tools/check/level_puzzles.h"

#include <algorithm>
#include <map>

#include "actions/overlay.h"

namespace keyhole::check {

namespace {

// Climbs from owner to owner until a timeline has none. The climb starts at the owner, so a clip
// is not inside itself.
bool inside(const Content& content, ObjectId id, ObjectId clip) {
    for (ObjectId at = content.timelines[content.placements[id].timeline].owner; at != kNoObject;
         at = content.timelines[content.placements[at].timeline].owner) {
        if (at == clip) return true;
    }
    return false;
}

// Read without the stage's log: looking is no move of the player's.
bool isSet(const Stage& stage, const std::string& flag) {
    // A clue place without a flag is shown unconditionally, while a flag the schema does not know
    // counts as not set.
    if (flag.empty()) return true;
    const auto index = stage.vars().schema().find(flag);
    return index && isTruthy(stage.vars().get(*index));
}

}  // namespace

LevelPuzzles::LevelPuzzles(const Content& content, const std::string& room) {
    // The underscore ends the room number: for room 01, s01_box belongs to it and s011_box does
    // not.
    const std::string prefix = "s" + room + "_";
    auto ofRoom = [&](std::string_view name) { return name.rfind(prefix, 0) == 0; };
    auto find = [&](std::string_view start) {
        return std::find_if(puzzles_.begin(), puzzles_.end(),
                            [&](const LevelPuzzle& p) { return p.start == start; });
    };
    auto add = [&](const PuzzleEntry& entry) {
        // Several scripts may start the same puzzle; the first entry found decides its flag and
        // what it shows when solved.
        if (find(entry.startsAt()) == puzzles_.end()) {
            puzzles_.push_back({entry.startsAt(), entry.solvedFlag, entry.solvedShows, {}, {}, {}});
        }
    };
    for (const ObjectId id : content.placementsNamed(kOverlay)) {
        // Just a placement on timeline 0 is taken as the overlay, not one of the same name nested
        // deeper.
        if (content.placements[id].timeline == 0) overlay_ = id;
    }
    // The checks the room's scripts bind, and the room's devices.
    for (const Timeline& timeline : content.timelines) {
        for (const Script& script : timeline.scripts) {
            for (const Step& step : script) {
                if (step.actionIndex < 0 || !ofRoom(step.object)) continue;
                if (const EntryFn entry = content.actions[step.actionIndex].facts.entry) {
                    add(entry({step.object, step, 0, 0}));
                }
            }
        }
    }
    for (const PuzzleEntry& device : content.puzzles) {
        if (ofRoom(device.startsAt())) add(device);
    }
    for (const PuzzleClue& clue : content.clues) {
        if (!ofRoom(clue.puzzle)) continue;
        // Clues are matched after both sources of puzzles were read, so one without a match has no
        // puzzle to belong to and is reported.
        auto puzzle = find(clue.puzzle);
        if (puzzle == puzzles_.end()) {
            faults_.push_back("a clue is stated for " + clue.puzzle + ", where no puzzle starts");
            continue;
        }
        puzzle->shown.insert(puzzle->shown.end(), clue.shown.begin(), clue.shown.end());
        for (const ClueShown& place : clue.shown) {
            // The place stays in the list after the report, but isSet will not find the flag, so a
            // view that depends on it never counts as showing the clue.
            if (!place.whileSet.empty() && !content.schema->find(place.whileSet)) {
                faults_.push_back("the clue of " + clue.puzzle + " is shown while " +
                                  place.whileSet + " is set, which no module declares");
            }
            if (place.kind != ClueShown::Kind::Screen) continue;
            // Names are resolved once here, and every placement of the clip counts, so that shows
            // can compare ids and frames alone.
            for (ObjectId clip : content.placementsNamed(place.clip)) {
                puzzle->screens.emplace_back(clip, place.frame);
            }
        }
    }
    for (std::size_t id = 0; id < content.placements.size(); ++id) {
        const auto solves = content.placements[id].art.find("solves");
        if (solves == content.placements[id].art.end()) continue;
        if (content.placements[id].art.count("part")) continue;  // below
        if (auto puzzle = find(solves->second); puzzle != puzzles_.end()) {
            puzzle->pictures.push_back(static_cast<ObjectId>(id));
        }
    }
    // The cut must come before any bit is handed out, as a puzzle's index is the distance its bit
    // is shifted.
    if (puzzles_.size() > kMax) {
        faults_.push_back("the level has " + std::to_string(puzzles_.size()) +
                          " puzzles; the fair search follows the first " + std::to_string(kMax));
        puzzles_.resize(kMax);
    }
    addPieces(content);
    for (std::size_t i = 0; i < puzzles_.size(); ++i) {
        // A puzzle with none of the three kinds of clue has nothing a player could be asked to see
        // first. Piece bits must have been given out by now, or a clue told only in pieces would
        // look unstated.
        if (puzzles_[i].shown.empty() && puzzles_[i].pictures.empty() &&
            puzzles_[i].pieces.empty()) {
            unstated_ |= std::uint32_t{1} << i;
        }
    }
    // Pictures within the overlay are worked out once, which spares showsPicture the climb through
    // the owners for every stage.
    for (LevelPuzzle& puzzle : puzzles_) {
        std::vector<ObjectId> pictures = puzzle.pictures;
        for (const auto& piece : puzzle.pieces) pictures.push_back(piece.first);
        for (ObjectId picture : pictures) {
            if (overlay_ != kNoObject && inside(content, picture, overlay_)) {
                inOverlay_.push_back(picture);
            }
        }
    }
}

// Pictures that name the same piece show it in several places: any one of them will do.
void LevelPuzzles::addPieces(const Content& content) {
    // With five puzzles, the two pieces of puzzle 2 get bits 5 and 6, that is 32 and 64. Its entry
    // then holds pieces 96 and puzzle 4, and cluesKnown adds 4 once both were seen.
    std::size_t next = puzzles_.size();
    for (std::size_t i = 0; i < puzzles_.size(); ++i) {
        LevelPuzzle& puzzle = puzzles_[i];
        std::map<std::string, std::uint32_t> bits;  // by the piece's name
        for (std::size_t id = 0; id < content.placements.size(); ++id) {
            const auto& art = content.placements[id].art;
            const auto solves = art.find("solves");
            const auto piece = art.find("part");
            if (piece == art.end() || solves == art.end() || solves->second != puzzle.start) {
                continue;
            }
            // A value of 0 marks a piece that got no bit: later pictures of it find the entry, are
            // not reported again and are left out below.
            auto [at, fresh] = bits.emplace(piece->second, 0);
            if (fresh) {
                if (next >= kMax) {
                    faults_.push_back("the pieces of the clue of " + puzzle.start +
                                      " leave the fair search no bit for " + piece->second);
                    continue;
                }
                at->second = std::uint32_t{1} << next++;
            }
            if (at->second != 0) puzzle.pieces.emplace_back(static_cast<ObjectId>(id), at->second);
        }
        // An entry with an empty mask of pieces would count as fully seen from the start in
        // cluesKnown, so none is made.
        if (puzzle.pieces.empty()) continue;
        CluePieces told{.pieces = 0, .puzzle = std::uint32_t{1} << i};
        for (const auto& [name, bit] : bits) told.pieces |= bit;
        pieces_.push_back(told);
    }
}

// A name that starts no puzzle gives 0, which changes nothing when combined with other bits.
std::uint32_t LevelPuzzles::bitOf(std::string_view start) const {
    for (std::size_t i = 0; i < puzzles_.size(); ++i) {
        if (puzzles_[i].start == start) return std::uint32_t{1} << i;
    }
    return 0;
}

bool LevelPuzzles::shows(const Stage& stage, const LevelPuzzle& puzzle) const {
    // An open close-up covers the view beneath it.
    const bool overlayOpen = overlay_ != kNoObject && stage.object(overlay_).visible;
    const int overlayFrame = overlay_ != kNoObject ? stage.object(overlay_).ownFrame : 0;
    for (const ClueShown& place : puzzle.shown) {
        switch (place.kind) {
            case ClueShown::Kind::View:
                if (!overlayOpen && stage.frame() == place.frame && isSet(stage, place.whileSet))
                    return true;
                break;
            case ClueShown::Kind::CloseUp:
                // The overlay's own frame tells which close-up is open, so being open is not
                // enough.
                if (overlayOpen && overlayFrame == place.frame) return true;
                break;
            case ClueShown::Kind::Screen:
                break;  // below
        }
    }
    for (const auto& [clip, frame] : puzzle.screens) {
        // A screen inside the overlay stays in sight while a close-up is open; one in the view
        // below does not.
        const bool beneath = overlayOpen && !inside(stage.content(), clip, overlay_);
        if (stage.shown(clip) && !beneath && stage.object(clip).ownFrame == frame) return true;
    }
    return std::any_of(puzzle.pictures.begin(), puzzle.pictures.end(),
                       [&](ObjectId picture) { return showsPicture(stage, picture); });
}

bool LevelPuzzles::showsPicture(const Stage& stage, ObjectId picture) const {
    const bool overlayOpen = overlay_ != kNoObject && stage.object(overlay_).visible;
    const bool beneath =
        overlayOpen && std::find(inOverlay_.begin(), inOverlay_.end(), picture) == inOverlay_.end();
    return stage.shown(picture) && !beneath;
}

// Tells what is in sight at this moment and remembers nothing. A piece sets its own bit and not
// its puzzle's, which is left to cluesKnown.
std::uint32_t LevelPuzzles::cluesShown(const Stage& stage) const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < puzzles_.size(); ++i) {
        if (shows(stage, puzzles_[i])) bits |= std::uint32_t{1} << i;
        for (const auto& [picture, bit] : puzzles_[i].pieces) {
            if (showsPicture(stage, picture)) bits |= bit;
        }
    }
    return bits;
}

std::uint32_t LevelPuzzles::solved(const Stage& stage) const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < puzzles_.size(); ++i) {
        const LevelPuzzle& puzzle = puzzles_[i];
        bool done = false;
        // An object to be shown takes precedence over the flag: if it is named but not found, the
        // puzzle counts as unsolved and the flag is not read.
        if (!puzzle.solvedShows.empty()) {
            const ObjectId shown = stage.find(puzzle.solvedShows);
            done = shown != kNoObject && stage.shown(shown);
        } else if (const auto index = stage.vars().schema().find(puzzle.solvedFlag)) {
            done = isTruthy(stage.vars().get(*index));
        }
        if (done) bits |= std::uint32_t{1} << i;
    }
    return bits;
}

// Bits of pieces lie past the last puzzle and are passed over. For three puzzles, a mask of 5
// names the first and the third, and 0 gives an empty text.
std::string LevelPuzzles::names(std::uint32_t bits) const {
    std::string text;
    for (std::size_t i = 0; i < puzzles_.size(); ++i) {
        if (bits & (std::uint32_t{1} << i)) text += (text.empty() ? "" : ", ") + puzzles_[i].start;
    }
    return text;
}

}  // namespace keyhole::check
