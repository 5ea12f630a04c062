/*
 * Explores pairs of a level state and a mask of clues seen, breadth first, then walks the moves it
 * kept backwards from the pairs that count as good. Whatever the backward walk misses is stuck,
 * unless the level state could not finish anyway. A pair's index in the list of states also serves
 * the parents and the backward edges, so that list only grows.
 */
#include "tools/check/fair_play.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace keyhole::check {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::uint64_t idOf(std::uint32_t state, std::uint32_t seen) {
    return static_cast<std::uint64_t>(state) << 32 | seen;
}

}  // namespace

// The test reads the mask passed in and not the growing result, so one completed clue cannot
// complete another. With pieces 0b110, a mask of 0b010 adds nothing and 0b110 adds the puzzle's
// bit.
std::uint32_t cluesKnown(std::uint32_t seen, const std::vector<CluePieces>& told) {
    std::uint32_t known = seen;
    for (const CluePieces& clue : told) {
        if ((seen & clue.pieces) == clue.pieces) known |= clue.puzzle;
    }
    return known;
}

FairPlay searchFairly(const SearchGraph& graph, std::uint32_t seenAtStart, std::uint32_t free,
                      const std::vector<CluePieces>& told) {
    std::vector<FairState> states;
    std::vector<std::uint32_t> parent;
    std::unordered_map<std::uint64_t, std::uint32_t> index;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moves;  // fair (from, to)
    auto reach = [&](FairState state, std::uint32_t from) {
        auto [at, fresh] =
            index.emplace(idOf(state.state, state.seen), static_cast<std::uint32_t>(states.size()));
        if (fresh) {
            states.push_back(state);
            parent.push_back(from);
        }
        return at->second;
    };
    reach({0, seenAtStart}, kNone);
    // The list is its own queue: reach appends to it while the loop runs, so the size is read
    // afresh each time.
    for (std::uint32_t at = 0; at < states.size(); ++at) {
        // A copy, because reach may grow the vector and leave a reference dangling.
        const FairState here = states[at];
        for (std::uint32_t e = graph.offsets[here.state]; e < graph.offsets[here.state + 1]; ++e) {
            const SearchEdge& edge = graph.edges[e];
            const std::uint32_t known = cluesKnown(here.seen | edge.seenBeforeSolving, told) | free;
            if ((edge.solved & ~known) != 0) continue;
            const std::uint32_t to = reach({edge.to, here.seen | edge.seen}, at);
            if (to != at) moves.emplace_back(at, to);
        }
    }

    // Which fair states can reach the exit, walking the fair moves backwards from it.
    const std::size_t n = states.size();
    // The moves are grouped by target with running sums. For moves 0 to 1, 2 to 1 and 1 to 2, the
    // offsets become 0, 0, 2, 3: state 1 is entered from back[0] and back[1], state 2 from
    // back[2].
    std::vector<std::uint32_t> offsets(n + 1, 0);
    for (const auto& move : moves) ++offsets[move.second + 1];
    for (std::size_t i = 0; i < n; ++i) offsets[i + 1] += offsets[i];
    std::vector<std::uint32_t> back(moves.size());
    std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
    for (const auto& move : moves) back[fill[move.second]++] = move.first;
    std::vector<bool> good(n, false);
    std::vector<std::uint32_t> stack;
    for (std::uint32_t i = 0; i < n; ++i) {
        // States cut off by the bound might still lead on: they count as good.
        if (graph.goal[states[i].state] || graph.truncated[states[i].state]) {
            good[i] = true;
            stack.push_back(i);
        }
    }
    while (!stack.empty()) {
        const std::uint32_t at = stack.back();
        stack.pop_back();
        for (std::uint32_t r = offsets[at]; r < offsets[at + 1]; ++r) {
            if (!good[back[r]]) {
                good[back[r]] = true;
                stack.push_back(back[r]);
            }
        }
    }

    FairPlay out;
    out.states = n;
    std::uint32_t first = kNone;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A state that cannot finish whatever is seen is the all-knowing search's to report.
        if (good[i] || !graph.canFinish[states[i].state]) continue;
        ++out.stuck;
        if (first == kNone) first = i;  // in order of discovery: the nearest
    }
    for (std::uint32_t at = first; at != kNone; at = parent[at])
        out.firstStuck.push_back(states[at]);
    std::reverse(out.firstStuck.begin(), out.firstStuck.end());
    return out;
}

}  // namespace keyhole::check
