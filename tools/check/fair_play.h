#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace keyhole::check {

// A move of the search from one state to another, with what it showed and solved (one
// bit per puzzle of the level, as MoveRun holds them).
struct SearchEdge {
    std::uint32_t to = 0;
    std::uint32_t taps = 1;
    std::uint32_t seen = 0;
    std::uint32_t solved = 0;
    std::uint32_t seenBeforeSolving = 0;
};

// The graph a search of a level built: its states' moves, where the exit can be tapped,
// where the bound cut it off, and which states can reach the exit at all.
struct SearchGraph {
    const std::vector<std::uint32_t>& offsets;  // state i's moves: edges[offsets[i] ..]
    const std::vector<SearchEdge>& edges;
    const std::vector<bool>& goal;
    const std::vector<bool>& truncated;
    const std::vector<bool>& canFinish;  // the exit can be reached, whatever was seen
};

// A clue told in pieces: its puzzle's clue counts as seen once every piece was seen, in
// any order. The pieces have bits of their own in the masks of clues seen.
struct CluePieces {
    std::uint32_t pieces = 0;
    std::uint32_t puzzle = 0;
};

// The clues seen, with those of every clue whose pieces were all seen.
std::uint32_t cluesKnown(std::uint32_t seen, const std::vector<CluePieces>& told);

// A state of the fair search: a state of the level and the clues seen on the way there.
struct FairState {
    std::uint32_t state = 0;
    std::uint32_t seen = 0;
};

struct FairPlay {
    std::size_t states = 0;  // fair states reached
    // Those from which the exit cannot be reached with the clues a player can still see,
    // though it could be with all of them known.
    std::size_t stuck = 0;
    std::vector<FairState> firstStuck;  // the way to the first of them, from the start
};

// The fair search over the graph: a move that solves a puzzle is made only once the
// puzzle's clue has been seen (before it or on its way), except the puzzles in `free`,
// which state no clue. Every fair state reached must still reach the exit.
FairPlay searchFairly(const SearchGraph& graph, std::uint32_t seenAtStart, std::uint32_t free,
                      const std::vector<CluePieces>& told = {});

}  // namespace keyhole::check
