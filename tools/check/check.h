#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/content.h"
#include "tools/check/findings.h"
#include "tools/check/solver.h"

namespace keyhole::check {

struct CheckOptions {
    bool solve = true;               // play every shipped level through
    std::vector<std::string> rooms;  // solve only these rooms ("01"); empty: all shipped
    bool playthroughs = false;       // print each level's shortest playthrough
    std::filesystem::path pictures;  // where the pictures are; "" leaves their shapes unchecked
    // Also search each level move by move, and report where the two searches disagree
    // on the (frame, progress) pairs they reach. A level whose search move by move does
    // not finish within the bound on states is not compared.
    bool compare = false;
    SolverOptions solver;
};

// How the search of a level from rest and its search move by move compared.
struct Comparison {
    bool feasible = false;  // the search move by move finished within the bound
    std::size_t states = 0;
    std::size_t pairs = 0;              // pairs both reached
    std::vector<std::string> problems;  // where they disagree
};

struct CheckReport {
    Findings findings;
    std::vector<LevelSolution> levels;    // in play order
    std::vector<Comparison> comparisons;  // with `compare`, one per level
    bool ok() const;
};

// The static checks over the content, then the solver over each shipped level.
CheckReport runCheck(const std::shared_ptr<const Content>& content, const CheckOptions& options);

// One line per part of the game (shell, each level in play order, totals): "ok" or
// what is wrong, with the frame, object and name involved on the lines below it.
void printReport(const Content& content, const CheckReport& report, const CheckOptions& options,
                 std::ostream& out);

}  // namespace keyhole::check
