#include "tools/check/puzzle_entry.h"

#include <cmath>
#include <set>
#include <string_view>

#include "actions/name_grammar.h"
#include "puzzles/colours.h"
#include "runtime/value.h"

namespace keyhole::check {

namespace {

// The state of piece k a player reads off the panel, and the entry it must show.
struct PieceRead {
    const Stage& stage;
    std::string_view room;
    int k = 0;
    const std::string& entry;
    const Step& check;
};

const ObjectState* pieceState(const PieceRead& read, std::string_view kind) {
    const ObjectId id = read.stage.find(names::piece(read.room, kind, read.k));
    return id == kNoObject ? nullptr : &read.stage.object(id);
}

bool fieldShows(const PieceRead& read, std::string_view kind) {
    const ObjectId id = read.stage.find(names::wheelText(kind, read.k, read.room));
    return id != kNoObject && read.stage.object(id).text == read.entry;
}

double numberArg(const Step& step, std::size_t i) {
    return i < step.args.size() ? step.args[i].number : 0;
}

// How each widget is entered: the kind in its pieces' names ("s" + NN + "_" + kind + k),
// the solved flag's kind, the argument holding the solution, the most taps that bring a
// piece round its whole cycle, and what piece k must show.
struct Widget {
    std::string_view check;
    std::string_view piece;
    std::string_view solvedKind;
    std::size_t solutionArg;
    int cycle;
    bool (*shows)(const PieceRead&);
};

const Widget kWidgets[] = {
    {"checkCode_fnc1", "lock", "code", 1, 11,
     [](const PieceRead& r) { return fieldShows(r, "lock"); }},
    {"checkChar_fnc1", "char", "char", 0, 16,
     [](const PieceRead& r) { return fieldShows(r, "char"); }},
    {"checkRom_fnc", "rom", "rom", 0, 12, [](const PieceRead& r) { return fieldShows(r, "rom"); }},
    {"checkSym_fnc1", "mov", "sym", 1, 7,
     [](const PieceRead& r) {
         const auto want = readNumber(r.entry);
         const auto index = r.stage.vars().schema().find(names::symbolState(r.k, r.room));
         if (!want || !index) return false;
         const auto* state = std::get_if<std::int64_t>(&r.stage.vars().get(*index));
         return state && *state == static_cast<std::int64_t>(*want);
     }},
    {"checkCol_fnc1", "col", "col", 0, 13,
     [](const PieceRead& r) {
         const ObjectState* piece = pieceState(r, "col");
         const auto colour = puzzles::colourNamed(r.entry);
         return piece && colour && piece->tint == *colour;
     }},
    {"checkDrk_fnc1", "drk", "drk", 1, 6,
     [](const PieceRead& r) {
         const ObjectState* piece = pieceState(r, "drk");
         const auto digit = readNumber(r.entry);
         return piece && digit && std::ceil(piece->opacity() * 10) == 2 * *digit;
     }},
    {"checkDrk_fnc2", "drk", "drk", 1, 5,
     [](const PieceRead& r) {
         const ObjectState* piece = pieceState(r, "drk");
         const auto digit = readNumber(r.entry);
         return piece && digit && piece->opacity() * 10 == 2.5 * *digit;
     }},
    {"checkAng_fnc1", "ang", "ang", 0, 8,
     [](const PieceRead& r) {
         const ObjectState* piece = pieceState(r, "ang");
         const auto angle = readNumber(r.entry);
         return piece && angle && piece->rotation == *angle;
     }},
    {"checkInd_fnc1", "ind", "ind", 0, 12,
     [](const PieceRead& r) {
         const ObjectState* piece = pieceState(r, "ind");
         const auto digit = readNumber(r.entry);
         const double start = numberArg(r.check, 1), steps = numberArg(r.check, 2),
                      end = numberArg(r.check, 3);
         if (!piece || !digit || steps == 0) return false;
         const double expected = std::round((*digit / steps * (end - start) + start) * 10) / 10;
         return piece->y == expected;
     }},
    {"checkAlph_fnc1", "alph", "alph", 0, 2,
     [](const PieceRead& r) {
         const ObjectState* piece = pieceState(r, "alph");
         return piece && ((r.entry == "0" && piece->opacitySteps == 0) ||
                          (r.entry == "1" && piece->opacitySteps == 128));
     }},
};

const Widget* widgetOf(std::string_view check) {
    for (const Widget& widget : kWidgets) {
        if (widget.check == check) return &widget;
    }
    return nullptr;
}

// The solution's entries, one per piece: the characters of a text, or a list's items.
std::vector<std::string> entriesOf(const Arg& arg) {
    if (arg.kind == Arg::Kind::List) return arg.items;
    std::vector<std::string> entries;
    if (arg.kind == Arg::Kind::Text) {
        for (char c : arg.text) entries.emplace_back(1, c);
    }
    return entries;
}

class Entry {
public:
    Entry(Stage& stage, ObjectId check, const Step& step, const TapObject& tap)
        : stage_(stage),
          check_(check),
          step_(step),
          tap_(tap),
          room_(names::room(stage.placement(check).name)) {}

    EntryResult run() {
        if (step_.action == "ordBtn_fnc1") {
            sequence();
        } else if (step_.action == "checkNum_fnc1") {
            keypad();
        } else if (const Widget* widget = widgetOf(step_.action)) {
            wheels(*widget);
        } else {
            result_.problem = "no way of entering a solution for " + step_.action + " is known";
        }
        return result_;
    }

private:
    bool tapPiece(const std::string& name) {
        const ObjectId id = stage_.find(name);
        if (id == kNoObject) {
            result_.problem =
                "the piece " + name + " does not stand on frame " + std::to_string(stage_.frame());
            return false;
        }
        if (!tap_(stage_, id)) {
            result_.problem = "the piece " + name + " cannot be tapped: it is hidden or covered";
            return false;
        }
        ++result_.taps;
        return true;
    }

    void solvedBy(std::string_view kind) {
        if (!result_.problem.empty()) return;
        const std::string flag = names::solved(kind, room_);
        const auto index = stage_.vars().schema().find(flag);
        if (!index || !stage_.vars().flag(*index)) {
            result_.problem = "entering the solution " + result_.solution + " did not set " + flag;
        }
    }

    void wheels(const Widget& widget) {
        const Arg* solution =
            widget.solutionArg < step_.args.size() ? &step_.args[widget.solutionArg] : nullptr;
        if (!solution) {
            result_.problem = step_.action + " is given no solution";
            return;
        }
        result_.solution = describeSolution(step_);
        const std::vector<std::string> entries = entriesOf(*solution);
        for (std::size_t k = 1; k <= entries.size(); ++k) {
            const PieceRead read{stage_, room_, static_cast<int>(k), entries[k - 1], step_};
            const std::string name = names::piece(room_, widget.piece, static_cast<int>(k));
            int taps = 0;
            while (!widget.shows(read)) {
                if (taps++ == widget.cycle) {
                    result_.problem = "the piece " + name + " never shows \"" + entries[k - 1] +
                                      "\", entry " + std::to_string(k) + " of the solution " +
                                      result_.solution;
                    return;
                }
                if (!tapPiece(name)) return;
            }
        }
        if (!tap_(stage_, check_)) {
            result_.problem = "the check " + stage_.placement(check_).name + " cannot be tapped";
            return;
        }
        ++result_.taps;
        solvedBy(widget.solvedKind);
    }

    void keypad() {
        const std::string solution = !step_.args.empty() ? step_.args[0].text : std::string{};
        result_.solution = describeSolution(step_);
        const ObjectId display = stage_.find(names::keypadDisplay(room_));
        if (display == kNoObject) {
            result_.problem = "the display " + names::keypadDisplay(room_) + " does not stand here";
            return;
        }
        // Start from a clear display: the clear key, or else the first digit replaces "Wrong".
        if (!stage_.object(display).text.empty()) {
            if (const ObjectId clear = boundTo("numReset_fnc1"); clear != kNoObject) {
                if (!tap_(stage_, clear)) {
                    result_.problem =
                        "the clear key " + stage_.placement(clear).name + " cannot be tapped";
                    return;
                }
                ++result_.taps;
            }
        }
        for (char digit : solution) {
            if (!tapPiece(names::piece(room_, "no", digit - '0'))) return;
        }
        if (stage_.object(display).text != solution) {
            result_.problem = "the display shows \"" + stage_.object(display).text +
                              "\" after the keys of " + result_.solution;
            return;
        }
        if (!tap_(stage_, check_)) {
            result_.problem = "the check " + stage_.placement(check_).name + " cannot be tapped";
            return;
        }
        ++result_.taps;
        solvedBy("num");
    }

    ObjectId boundTo(std::string_view action) const {
        for (ObjectId id : stage_.drawList()) {
            for (const Binding& binding : stage_.object(id).bindings) {
                if (stage_.content().actions[binding.step->actionIndex].name == action) return id;
            }
        }
        return kNoObject;
    }

    void sequence() {
        const int length = static_cast<int>(numberArg(step_, 0));
        result_.solution = describeSolution(step_);
        for (int k = 1; k <= length; ++k) {
            if (!tapPiece(names::piece(room_, "ord", k))) return;
        }
        solvedBy("ord");
    }

    Stage& stage_;
    ObjectId check_;
    const Step& step_;
    const TapObject& tap_;
    std::string room_;
    EntryResult result_;
};

}  // namespace

bool isPuzzlePieceAction(std::string_view action) {
    static const std::set<std::string_view> kPieces = {
        "LockBtn_fnc", "charBtn_fnc1",  "charBtn_fnc2", "charBtn_fnc3", "romBtn_fnc",
        "numBtn_fnc1", "numReset_fnc1", "SymBtn_fnc",   "colBtn_fnc1",  "alphBtn_fnc1",
        "drkBtn_fnc1", "drkBtn_fnc2",   "angBtn_fnc1",  "angBtn_fnc2",  "indBtn_fnc1",
        "ordBtn_fnc1", "jigPuz_fnc1",
    };
    return kPieces.count(action) > 0;
}

bool isPuzzleCheckAction(std::string_view action) {
    return action == "ordBtn_fnc1" || action == "checkNum_fnc1" || widgetOf(action) != nullptr;
}

std::string describeSolution(const Step& check) {
    if (check.action == "ordBtn_fnc1") {
        return "buttons 1 to " + formatNumber(numberArg(check, 0)) + " in order";
    }
    const Widget* widget = widgetOf(check.action);
    const std::size_t at = widget ? widget->solutionArg : 0;
    return at < check.args.size() ? describeArg(check.args[at]) : std::string("nothing");
}

EntryResult enterSolution(Stage& stage, ObjectId check, const Binding& binding,
                          const TapObject& tap) {
    return Entry(stage, check, *binding.step, tap).run();
}

}  // namespace keyhole::check
