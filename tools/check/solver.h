#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/content.h"
#include "tools/check/reference.h"
#include "tools/check/screen_watch.h"

namespace keyhole::check {

struct SolverOptions {
    std::size_t maxStates = 1'500'000;  // bounds memory; the search stops growing there
    std::uint64_t seed = 1;
    std::size_t threads = 0;  // expand each layer on this many threads; 0: one per usable core
    // Every state move by move, rather than from rest with whole moves (see Expander).
    bool exhaustive = false;
    bool progress = false;           // keep the (frame, progress) pairs the search reaches
    ScreenWatch* screens = nullptr;  // shown every state the search reaches
};

struct LevelSolution {
    std::string room;
    std::size_t states = 0;   // states explored
    bool complete = true;     // every reachable state was explored
    bool exhaustive = false;  // searched move by move
    std::string moveByMove;   // why the search over rest states gave way to it, if it did
    double seconds = 0;       // wall time of the search
    int shortestTaps = -1;    // taps of the shortest playthrough; -1: the exit was not reached
    std::vector<std::string> playthrough;  // its moves, in the player's terms
    std::size_t softLocks = 0;             // reachable states from which the exit cannot be reached
    std::string softLockExample;
    // The fair search, where a puzzle is solved only once its clue has been seen: the
    // states it reaches from which the exit can no longer be reached with the clues a
    // player can still see (states that no play can finish aside), and the first of them.
    std::size_t fairStates = 0;
    std::size_t unfairStates = 0;
    std::string unfairExample;
    std::vector<std::string> fairProblems;  // puzzles that state no place for their clue
    bool fair() const { return unfairStates == 0 && fairProblems.empty(); }
    std::vector<std::string> problems;  // faults met while playing
    std::vector<std::string> notes;     // hotspots that no tap reaches while no close-up is open
    std::set<int> framesReached;        // the stage frames of the states explored
    // With SolverOptions::progress: each frame reached with what the player had achieved
    // there (see progressKey), sorted, once each.
    std::vector<std::pair<int, std::uint64_t>> reached;
};

// Explores every state a player can reach from the room's entry frame, tapping only
// what a player can tap and entering puzzle panels' solutions as a player would, and
// finds the shortest way to the exit and the states from which it cannot be reached.
LevelSolution solveLevel(std::shared_ptr<const Content> content, const RoomReference& room,
                         const SolverOptions& options = {});

// What the searches of one level disagree on: the (frame, progress) pairs only one of them
// reaches, described by frame, at most a few of each. Empty when they agree.
std::vector<std::string> compareReached(const LevelSolution& reduced,
                                        const LevelSolution& exhaustive);

}  // namespace keyhole::check
