#pragma once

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
    SolverOptions solver;
};

struct CheckReport {
    Findings findings;
    std::vector<LevelSolution> levels;  // in play order
    bool ok() const;
};

// The static checks over the content, then the solver over each shipped level.
CheckReport runCheck(const std::shared_ptr<const Content>& content, const CheckOptions& options);

// One line per part of the game (shell, each level in play order, totals): "ok" or
// what is wrong, with the frame, object and name involved on the lines below it.
void printReport(const Content& content, const CheckReport& report, const CheckOptions& options,
                 std::ostream& out);

}  // namespace keyhole::check
