/*
 * Runs the checks over a loaded content and prints the outcome part by part. The static checks and
 * the fixed layout come first, then the chosen levels are searched in parallel, and the results of
 * those searches feed the check of reached frames and the layout report. Levels and comparisons
 * lie in vectors with matching positions, which the printing relies on to pair them. The rooms are
 * put in play order by the same function for checking and for printing.
 */
#include "tools/check/check.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "shell/level_order.h"
#include "tools/check/coverage_checks.h"
#include "tools/check/presentation_checks.h"
#include "tools/check/static_checks.h"
#include "tools/check/threads.h"

namespace keyhole::check {

namespace {

// The play position of the room: the label on its entry frame; 0 when it has none.
int positionOf(const Content& content, const RoomReference& room) {
    const std::string_view label = labelOn(content.stage(), room.firstFrame);
    return playPosition(label).value_or(0);
}

// The sort is stable, so rooms with equal positions keep the order in which shippedRooms gives
// them.
std::vector<const RoomReference*> roomsInPlayOrder(const Content& content) {
    std::vector<const RoomReference*> rooms = shippedRooms(content);
    std::stable_sort(rooms.begin(), rooms.end(),
                     [&](const RoomReference* a, const RoomReference* b) {
                         const int pa = positionOf(content, *a), pb = positionOf(content, *b);
                         // A room without a position sorts as 99, behind the numbered ones:
                         // positions 3, 0, 1 come out as 1, 3, 0.
                         return (pa == 0 ? 99 : pa) < (pb == 0 ? 99 : pb);
                     });
    return rooms;
}

void printFindings(const std::vector<const Finding*>& findings, std::ostream& out) {
    for (const Finding* finding : findings) {
        out << "  " << (finding->severity == Finding::Severity::Note ? "note: " : "")
            << finding->text << '\n';
    }
}

// Notes are not counted, so a part that has nothing but notes is headed "ok" with the notes listed
// beneath.
std::size_t problems(const std::vector<const Finding*>& findings) {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const Finding* f) { return f->severity == Finding::Severity::Problem; }));
}

std::string plural(std::size_t count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

void printPart(const std::string& heading, const std::vector<const Finding*>& findings,
               std::ostream& out) {
    const std::size_t count = problems(findings);
    out << heading << ": " << (count == 0 ? "ok" : plural(count, "problem")) << '\n';
    printFindings(findings, out);
}

// One decimal in fixed notation: 12.34 becomes "12.3 s".
std::string seconds(double value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << value << " s";
    return out.str();
}

Comparison compareSearches(const std::shared_ptr<const Content>& content, const RoomReference& room,
                           const LevelSolution& reduced, SolverOptions options) {
    // The options came by value, so switching to the exhaustive search does not touch those of the
    // caller.
    options.exhaustive = true;
    options.progress = true;
    options.screens = nullptr;  // the search from rest has shown them to the layout pass
    const LevelSolution exhaustive = solveLevel(content, room, options);
    Comparison comparison;
    comparison.states = exhaustive.states;
    comparison.feasible = exhaustive.complete;
    // A search stopped at its bound has seen only some of the pairs, and comparing them would show
    // differences that mean nothing.
    if (!comparison.feasible) return comparison;
    comparison.problems = compareReached(reduced, exhaustive);
    // The count of the exhaustive search. It is printed as the number both reached only when the
    // comparison found no problems, so one count is enough.
    comparison.pairs = exhaustive.reached.size();
    if (reduced.fair() != exhaustive.fair()) {
        comparison.problems.push_back(std::string("the level is ") +
                                      (exhaustive.fair() ? "" : "not ") +
                                      "fair searched move by move, but " +
                                      (reduced.fair() ? "" : "not ") + "fair searched from rest");
    }
    return comparison;
}

}  // namespace

// A level passes when its exit was reached, no state is cut off from it and it is fair. Notes do
// not fail the check, nor does a comparison that stopped at its bound, as its list of problems is
// empty. With no level searched, the findings alone decide.
bool CheckReport::ok() const {
    if (findings.hasProblems()) return false;
    const bool agree = std::all_of(comparisons.begin(), comparisons.end(),
                                   [](const Comparison& c) { return c.problems.empty(); });
    return agree && std::all_of(levels.begin(), levels.end(), [](const LevelSolution& level) {
               return level.problems.empty() && level.softLocks == 0 && level.shortestTaps > 0 &&
                      level.fair();
           });
}

CheckReport runCheck(const std::shared_ptr<const Content>& content, const CheckOptions& options) {
    CheckReport report;
    runStaticChecks(content, report.findings);
    checkItemNames(*content, report.findings);
    // Every screen the searches reach is laid out as well, each distinct one once.
    LayoutPass layout(content);
    layout.checkFixed(options.pictures);
    std::vector<const RoomReference*> chosen;
    for (const RoomReference* room : roomsInPlayOrder(*content)) {
        // With solving off nothing is chosen, and the steps below run over empty lists.
        if (options.solve &&
            (options.rooms.empty() || std::find(options.rooms.begin(), options.rooms.end(),
                                                room->number) != options.rooms.end())) {
            chosen.push_back(room);
        }
    }
    // Whole levels are searched side by side, each on its share of the threads: the
    // layers of most levels are too small to keep several threads busy, and the levels
    // share only the layout pass, which takes screens from any thread.
    const std::size_t threads = options.solver.threads ? options.solver.threads : usableCores();
    // With 8 threads and 3 levels, 3 searches run side by side on 2 threads each; with 2 threads
    // and 5 levels, 2 run at a time on 1 each. The lower limit of 1 keeps the division below from
    // dividing by zero when no level is chosen.
    const std::size_t side = std::max<std::size_t>(1, std::min(threads, chosen.size()));
    SolverOptions solver = options.solver;
    solver.progress = solver.progress || options.compare;
    solver.threads = threads / side;
    solver.screens = &layout;
    // When the main search already goes move by move, there is no second kind of search to compare
    // it with.
    const bool compare = options.compare && !options.solver.exhaustive;
    // Sized before the work is shared out, so each task writes to its own element and the vector
    // does not move under the others. The results also stay in play order, whichever search ends
    // first.
    report.levels.resize(chosen.size());
    if (compare) report.comparisons.resize(chosen.size());
    shareOut(chosen.size(), side, [&](std::size_t i, std::size_t) {
        report.levels[i] = solveLevel(content, *chosen[i], solver);
        // Follows the search of the same level within one task, because it reads that result.
        if (compare)
            report.comparisons[i] = compareSearches(content, *chosen[i], report.levels[i], solver);
    });
    const ContentIndex index(*content);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Done after the parallel part, one level after another, as it needs the finished searches
        // and adds to the shared findings.
        checkFramesReached(index, *chosen[i], report.levels[i], report.findings);
    }
    // Comes last so that it covers the screens gathered during the searches.
    layout.report(report.findings);
    return report;
}

void printReport(const Content& content, const CheckReport& report, const CheckOptions& options,
                 std::ostream& out) {
    printPart("shell", report.findings.of("shell"), out);
    for (const RoomReference* room : roomsInPlayOrder(content)) {
        const std::string number(room->number);
        const int position = positionOf(content, *room);
        // Position 0 means that the room has none and is shown as a question mark.
        std::string heading = "level " + (position ? std::to_string(position) : std::string("?")) +
                              " (room " + number + ")";
        const auto findings = report.findings.of(number);
        auto level = std::find_if(report.levels.begin(), report.levels.end(),
                                  [&](const LevelSolution& l) { return l.room == number; });
        // A room that was not searched still gets its static findings, without figures of a
        // search.
        if (level == report.levels.end()) {
            printPart(heading, findings, out);
            continue;
        }
        // The position of the level in its vector is also that of its comparison; the vector is
        // empty when no comparison was asked for.
        const Comparison* comparison =
            report.comparisons.empty()
                ? nullptr
                : &report.comparisons[static_cast<std::size_t>(level - report.levels.begin())];
        // However many states are cut off from the exit, they count as one problem, matching the
        // single line printed for them below.
        const std::size_t count = problems(findings) + level->problems.size() +
                                  (level->softLocks ? 1 : 0) +
                                  (comparison ? comparison->problems.size() : 0);
        out << heading << ": " << (count == 0 ? "ok" : plural(count, "problem")) << ", "
            << (level->fair() ? "fair" : "not fair") << ", " << level->states << " states"
            << (level->complete ? "" : " (bounded)") << (level->exhaustive ? " move by move" : "")
            << ", " << seconds(level->seconds) << ", ";
        if (level->shortestTaps > 0) {
            out << "shortest playthrough " << level->shortestTaps << " taps\n";
        } else {
            out << "exit not reached\n";
        }
        printFindings(findings, out);
        for (const std::string& text : level->problems) out << "  " << text << '\n';
        for (const std::string& text : level->notes) out << "  note: " << text << '\n';
        if (!level->moveByMove.empty()) {
            out << "  note: searched move by move, since " << level->moveByMove << '\n';
        }
        // A stopped comparison gives a note about the bound, an agreeing one a note with the
        // counts, and a disagreeing one neither, but its problems in the lines that follow.
        if (comparison && !comparison->feasible) {
            out << "  note: the search move by move stopped at its bound of " << comparison->states
                << " states; the searches are not compared\n";
        } else if (comparison && comparison->problems.empty()) {
            out << "  note: the search move by move (" << comparison->states
                << " states) reaches the same " << comparison->pairs
                << " (frame, progress) pairs\n";
        }
        if (comparison) {
            for (const std::string& text : comparison->problems) out << "  " << text << '\n';
        }
        if (level->softLocks) {
            out << "  " << plural(level->softLocks, "reachable state")
                << " cannot reach the exit; the first " << level->softLockExample << '\n';
        }
        for (const std::string& text : level->fairProblems) out << "  " << text << '\n';
        if (level->unfairStates) {
            out << "  " << plural(level->unfairStates, "state")
                << " reached in fair play cannot reach the exit with the clues a player can "
                   "still see; the first "
                << level->unfairExample << '\n';
        }
        if (options.playthroughs) {
            for (std::size_t i = 0; i < level->playthrough.size(); ++i) {
                out << "    " << (i + 1) << ". " << level->playthrough[i] << '\n';
            }
        }
    }
    printPart("layout", report.findings.of("layout"), out);
    printPart("totals", report.findings.of("totals"), out);
    out << (report.ok() ? "all checks passed" : "the content has problems") << '\n';
}

}  // namespace keyhole::check
