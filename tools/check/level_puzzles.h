#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/stage.h"
#include "tools/check/fair_play.h"

namespace keyhole::check {

// One puzzle of a level and the places where its clue is shown.
struct LevelPuzzle {
    std::string start;        // where a player starts entering it
    std::string solvedFlag;   // "" for a puzzle that no flag records, which
    std::string solvedShows;  // shows this object once it is solved
    std::vector<ClueShown> shown;
    std::vector<std::pair<ObjectId, int>> screens;  // the clips of its Screen places, and frames
    std::vector<ObjectId> pictures;  // pictures placed with solves= the puzzle's start
    // Pictures placed with solves= and part=: the clue told in pieces, each its own bit.
    std::vector<std::pair<ObjectId, std::uint32_t>> pieces;
};

// The puzzles of one level, each with one bit in the masks of clues seen and puzzles
// solved that the fair search carries; the pieces of clues told in pieces take the bits
// after the puzzles'.
class LevelPuzzles {
public:
    static constexpr std::size_t kMax = 32;

    LevelPuzzles(const Content& content, const std::string& room);

    const std::vector<LevelPuzzle>& all() const { return puzzles_; }
    // The bit of the puzzle a player starts entering at the object; 0 for none.
    std::uint32_t bitOf(std::string_view start) const;
    // The clues told in pieces.
    const std::vector<CluePieces>& pieces() const { return pieces_; }
    // The bits of the puzzles whose clue the stage shows now, and of the pieces it shows.
    std::uint32_t cluesShown(const Stage& stage) const;
    // The bits of the puzzles that state no place where their clue is shown: the fair
    // search does not hold them back, and the level is not fair.
    std::uint32_t unstated() const { return unstated_; }
    // Faults of the statements: a clue stated for no puzzle, more puzzles and pieces than bits.
    const std::vector<std::string>& faults() const { return faults_; }
    // "s01_enter1, s01_ord1" for the bits.
    std::string names(std::uint32_t bits) const;
    // The bits of the puzzles solved on the stage.
    std::uint32_t solved(const Stage& stage) const;

private:
    bool shows(const Stage& stage, const LevelPuzzle& puzzle) const;
    bool showsPicture(const Stage& stage, ObjectId picture) const;
    void addPieces(const Content& content);

    std::vector<LevelPuzzle> puzzles_;
    std::vector<CluePieces> pieces_;
    std::uint32_t unstated_ = 0;
    std::vector<std::string> faults_;
    ObjectId overlay_ = kNoObject;
    std::vector<ObjectId> inOverlay_;  // the pictures drawn inside the close-up overlay
};

}  // namespace keyhole::check
