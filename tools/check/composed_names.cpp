/*
 * Works out, without running an action, which variables, objects, icons, sounds, labels, colours
 * and frames it will ask for, so that they can be looked up beforehand. composedNames finds the
 * rule stored under the step's action name, gives it a fresh Needs built from the use, and returns
 * the list the rule filled. A rule reads the tapped name and the step's arguments through Needs
 * and adds an entry per name, without testing whether that name exists. An action with no rule
 * gives the same empty list as one that composes nothing, so a new action that composes names
 * needs an entry in the table.
 */
#include "tools/check/composed_names.h"

#include <algorithm>
#include <functional>
#include <map>

#include "actions/name_grammar.h"

namespace keyhole::check {

namespace {

using Kind = NameNeed::Kind;

// Collects the entries of one action use. It keeps a reference to the use, so it must not outlive
// it; composedNames builds one per call and drops it before returning.
class Needs {
public:
    explicit Needs(const ActionUse& use) : use_(use), room_(names::room(use.self)) {}

    std::string_view room() const { return room_; }
    std::string_view self() const { return use_.self; }

    // A missing argument, or one of another kind, reads as empty text. icon() and sound() skip
    // empty names, so an optional argument that is left out adds nothing, and a count taken from
    // its length is 0.
    std::string text(std::size_t i) const {
        const auto& args = use_.step.args;
        return i < args.size() && args[i].kind == Arg::Kind::Text ? args[i].text : std::string{};
    }
    // Drops any fraction, and gives 0 when the argument is missing or is not a number.
    int number(std::size_t i) const {
        const auto& args = use_.step.args;
        return i < args.size() && args[i].kind == Arg::Kind::Number
                   ? static_cast<int>(args[i].number)
                   : 0;
    }
    std::size_t listSize(std::size_t i) const {
        const auto& args = use_.step.args;
        return i < args.size() && args[i].kind == Arg::Kind::List ? args[i].items.size() : 0;
    }

    void var(std::string name) { add(Kind::Variable, std::move(name)); }
    void object(std::string name) { add(Kind::Object, std::move(name)); }
    // The empty test comes before the name is composed, because a composed name would no longer
    // show that the item was left out.
    void icon(std::string_view item) {
        if (!item.empty()) add(Kind::Icon, names::icon(room_, item));
    }
    void sound(std::string name) {
        if (!name.empty()) add(Kind::Sound, std::move(name));
    }
    void closeUp(std::string name) { add(Kind::CloseUp, std::move(name)); }
    // The colour names of a list argument.
    void colours(std::size_t i) {
        const auto& args = use_.step.args;
        if (i >= args.size() || args[i].kind != Arg::Kind::List) return;
        // A colour that occurs twice in the list is added twice; entries are not made unique here.
        for (const std::string& name : args[i].items) add(Kind::Colour, name);
    }
    // The stage frame `offset` away from the one the action runs on.
    void step(int offset) {
        // Frame 0 means the action does not run on a stage frame, so there is nothing to count
        // from and no entry is made. On frame 12, an offset of +1 asks for 13 and -2 asks for 10.
        // The sum is not clamped.
        if (use_.frame > 0) out_.push_back({Kind::Frame, {}, use_.frame + offset});
    }
    // The overlay's own frame `offset` away from the close-up the action runs on.
    void overlayStep(int offset) {
        // The same rule for the overlay: an action used outside the close-up has overlayFrame 0
        // and adds no frame.
        if (use_.overlayFrame > 0)
            out_.push_back({Kind::OverlayFrame, {}, use_.overlayFrame + offset});
    }
    // Pieces 1 to count of a puzzle, each "s" + NN + "_" + kind + k.
    void pieces(std::string_view kind, std::size_t count) {
        for (std::size_t k = 1; k <= count; ++k)
            object(names::piece(room_, kind, static_cast<int>(k)));
    }
    // The text fields 1 to count of a lock, each kind + "txt" + k + "_" + NN.
    void fields(std::string_view kind, std::size_t count) {
        for (std::size_t k = 1; k <= count; ++k) {
            object(names::wheelText(kind, static_cast<int>(k), room_));
        }
    }
    // A check's common success: the solved flag, the sound, the spent clue's icon.
    void solvedWith(std::string_view kind, const std::string& sound, const std::string& spent) {
        var(names::solved(kind, room_));
        // The parameter hides the method of the same name, so the call needs this->.
        this->sound(sound);
        icon(spent);
    }

    // Moves the list out, so it is called once, after the rule has finished.
    std::vector<NameNeed> take() { return std::move(out_); }

private:
    void add(Kind kind, std::string name) { out_.push_back({kind, std::move(name), 0}); }

    const ActionUse& use_;
    std::string_view room_;
    std::vector<NameNeed> out_;
};

// Turns the negative result for "no digit here" into 0, since a cast to size_t would make it a
// huge number. Piece and field numbers start at 1 in pieces() and fields(), so 0 matches none of
// theirs.
std::size_t digit(std::string_view name, std::size_t position) {
    const int d = names::digitAt(name, position);
    return d < 0 ? 0 : static_cast<std::size_t>(d);
}

using Rule = std::function<void(Needs&)>;

void openContainer(Needs& n) { n.sound(names::openSound(names::containerKind(n.self()))); }

void getItem(Needs& n) {
    const auto item = names::actedItem(n.self());
    n.var(names::possession(item, n.room()));
    n.icon(item);
    n.sound("Getitem");
}

// `remembered` tells whether the action also needs the item's used variable; useItem_fnc2 is the
// one that passes false. The sound comes from the step's first argument and may be absent.
void useItem(Needs& n, bool remembered) {
    const auto item = names::actedItem(n.self());
    n.var(names::selection(item, n.room()));
    if (remembered) n.var(names::used(item, n.room()));
    n.icon(item);
    n.sound(n.text(0));
}

// A rule cannot see the values of variables, so the names for a locked and an opened container are
// listed together: openDC_fnc2 adds this sound beside the opening one.
void keyLock(Needs& n, std::string_view key) {
    n.var(names::used(key, n.room()));
    n.var(names::selection(key, n.room()));
    n.icon(key);
    n.sound("Closed");
}

// tool, examined, result, sound: the selected tool and the examined item become one.
void combineItems(Needs& n) {
    n.var(names::selection(n.text(0), n.room()));
    // Arguments 0 to 2 each name an icon, but only the tool in argument 0 needs a selection
    // variable.
    for (std::size_t i = 0; i < 3; ++i) n.icon(n.text(i));
    n.sound(n.text(3));
}

void selectItem(Needs& n) {
    n.var(names::selection(names::iconItem(n.self()), n.room()));
    n.object(names::slot(n.number(0)));
}

// Built on the first call and kept from then on. Keys match exactly, including case: CloseDC_fnc
// starts with a capital while openDC_fnc1 does not.
const std::map<std::string, Rule, std::less<>>& rules() {
    static const std::map<std::string, Rule, std::less<>> table = {
        // Containers and doors.
        {"openDC_fnc1", openContainer},
        {"openDC_fnc2",
         [](Needs& n) {
             openContainer(n);
             keyLock(n, "key1");
         }},
        {"openDC_fnc3", openContainer},
        {"CloseDC_fnc",
         [](Needs& n) { n.sound(names::closeSound(names::containerKind(n.self()))); }},
        {"openDoor_fnc1",
         [](Needs& n) {
             keyLock(n, "key2");
             n.sound("Opendoor");
             n.step(+1);
         }},
        // Taking and using items.
        {"getItem_fnc",
         [](Needs& n) {
             getItem(n);
             n.step(+1);
         }},
        {"getItem_fnc2",
         [](Needs& n) {
             const std::string base(names::setBase(n.self()));
             const std::string_view piece = names::setPiece(n.self());
             n.var(names::possession(base + "1", n.room()));
             n.var(names::possession(base + "2", n.room()));
             // Pieces 1 and 2 are added above whichever piece is tapped, so only another piece
             // adds its own variable. Piece "3" gives three variables, piece "2" gives two without
             // a repeat.
             if (piece != "1" && piece != "2")
                 n.var(names::possession(base + std::string(piece), n.room()));
             n.icon(base);
             n.icon(base + "s");
             n.sound("Getitem");
             n.step(+1);
         }},
        {"getItem_fnc3",
         [](Needs& n) {
             const std::string base(names::setBase(n.self()));
             for (const char* k : {"1", "2", "3"}) n.var(names::possession(base + k, n.room()));
             // The icons do not run parallel to the variables: possession uses the suffixes 1, 2
             // and 3, the icons 1, 2 and s.
             for (const char* k : {"1", "2", "s"}) n.icon(base + k);
             n.sound("Getitem");
             n.step(+1);
         }},
        {"getItem_fnc4",
         [](Needs& n) {
             getItem(n);
             n.object(names::mask(n.room(), names::actedItem(n.self())));
         }},
        {"getItem_fnc5",
         [](Needs& n) {
             getItem(n);
             n.step(-1);
         }},
        {"useItem_fnc",
         [](Needs& n) {
             useItem(n, true);
             n.step(+1);
         }},
        {"useItem_fnc2",
         [](Needs& n) {
             useItem(n, false);
             n.step(+1);
         }},
        {"useItem_fnc3",
         [](Needs& n) {
             useItem(n, true);
             n.object(names::usedMask(n.room(), names::actedItem(n.self())));
         }},
        // The inventory bar.
        {"hitItem_fnc1", selectItem},
        {"hitItem_fnc2",
         [](Needs& n) {
             selectItem(n);
             n.object("examine_mc");
             n.closeUp(names::closeUp(names::iconItem(n.self()), n.room()));
         }},
        // The close-up overlay's methods.
        {"combineItems",
         [](Needs& n) {
             // combineItemsAndClose shares these names but adds no overlay frame, as it does not
             // step on to the next one.
             combineItems(n);
             n.overlayStep(+1);
         }},
        {"combineItemsAndClose", combineItems},
        {"extractItem",
         [](Needs& n) {
             n.icon(n.text(0));
             n.icon(n.text(1));
             n.sound("Getitem");
         }},
        {"stepOverlay",
         [](Needs& n) {
             n.sound(n.text(0));
             n.overlayStep(+1);
         }},
        // Locks.
        {"LockBtn_fnc",
         [](Needs& n) {
             n.object(names::wheelText("lock", static_cast<int>(digit(n.self(), 8)), n.room()));
             n.sound("Click");
         }},
        {"checkCode_fnc1",
         [](Needs& n) {
             // One field per character of argument 1, so a text of four characters asks for fields
             // 1 to 4.
             n.fields("lock", n.text(1).size());
             n.solvedWith("code", n.text(2), n.text(3));
             n.sound("Closed");
         }},
        {"charBtn_fnc1",
         [](Needs& n) {
             n.object(names::wheelText("char", static_cast<int>(digit(n.self(), 8)), n.room()));
             n.sound("Lock");
         }},
        {"checkChar_fnc1",
         [](Needs& n) {
             n.fields("char", n.text(0).size());
             n.solvedWith("char", n.text(1), n.text(2));
             n.sound("Beepreset");
         }},
        {"romBtn_fnc",
         [](Needs& n) {
             n.object(names::wheelText("rom", static_cast<int>(digit(n.self(), 7)), n.room()));
             n.sound("Lock");
         }},
        {"checkRom_fnc",
         [](Needs& n) {
             // Counted by list entries rather than characters, so an entry such as "VII" still
             // stands for one field.
             n.fields("rom", n.listSize(0));
             n.solvedWith("rom", n.text(1), n.text(2));
             n.sound("Closed");
             n.step(+1);
         }},
        {"numBtn_fnc1",
         [](Needs& n) {
             n.object(names::keypadDisplay(n.room()));
             n.sound("Beep");
         }},
        {"numReset_fnc1",
         [](Needs& n) {
             n.object(names::keypadDisplay(n.room()));
             n.sound("Beepreset");
         }},
        {"checkNum_fnc1",
         [](Needs& n) {
             // The keypad has a single display, so the length of the code does not matter here.
             n.object(names::keypadDisplay(n.room()));
             n.solvedWith("num", n.text(1), n.text(2));
             n.sound("Beepreset");
             n.step(+1);
         }},
        // Cycling pieces.
        {"SymBtn_fnc",
         [](Needs& n) {
             const int k = static_cast<int>(digit(n.self(), 7));
             n.var(names::symbolState(k, n.room()));
             n.object(names::piece(n.room(), "sym", k));
             n.sound("Lock");
         }},
        {"checkSym_fnc1",
         [](Needs& n) {
             const std::size_t count = n.text(1).size();
             // Asks for the state variable of each symbol, where most other checks ask for the
             // piece objects.
             for (std::size_t k = 1; k <= count; ++k) {
                 n.var(names::symbolState(static_cast<int>(k), n.room()));
             }
             n.solvedWith("sym", n.text(2), n.text(3));
             n.sound("Closed");
         }},
        {"colBtn_fnc1",
         [](Needs& n) {
             n.colours(0);
             n.sound("Lock");
         }},
        {"checkCol_fnc1",
         [](Needs& n) {
             n.pieces("col", n.listSize(0));
             n.colours(0);
             n.solvedWith("col", n.text(1), n.text(2));
             n.sound("Closed");
             n.step(+1);
         }},
        {"alphBtn_fnc1", [](Needs& n) { n.sound("Lock"); }},
        {"checkAlph_fnc1",
         [](Needs& n) {
             n.pieces("alph", n.text(0).size());
             n.solvedWith("alph", n.text(1), n.text(2));
             n.sound("Closed");
         }},
        {"drkBtn_fnc1", [](Needs& n) { n.sound("Beep"); }},
        {"drkBtn_fnc2", [](Needs& n) { n.sound("Beep"); }},
        {"checkDrk_fnc1",
         [](Needs& n) {
             n.pieces("drk", n.text(1).size());
             n.solvedWith("drk", n.text(2), n.text(3));
             n.sound("Closed");
         }},
        {"checkDrk_fnc2",
         [](Needs& n) {
             n.pieces("drk", n.text(1).size());
             n.solvedWith("drk", n.text(2), n.text(3));
             n.sound("Closed");
         }},
        // Rotation, sliders, tiles and sequences.
        {"angBtn_fnc1", [](Needs& n) { n.sound("Tick"); }},
        {"angBtn_fnc2", [](Needs& n) { n.sound("Tick"); }},
        {"checkAng_fnc1",
         [](Needs& n) {
             n.pieces("ang", n.listSize(0));
             n.solvedWith("ang", n.text(1), n.text(2));
             n.sound("Closed");
         }},
        {"indBtn_fnc1", [](Needs& n) { n.sound("Tick"); }},
        {"checkInd_fnc1",
         [](Needs& n) {
             n.pieces("ind", n.text(0).size());
             n.solvedWith("ind", n.text(4), n.text(5));
             n.sound("Closed");
         }},
        {"jigPuz_fnc1",
         [](Needs& n) {
             // The piece count is fixed here and not read from the arguments.
             n.pieces("jig", 12);
             n.var(names::solved("jig", n.room()));
             n.sound("Click");
             n.sound("Beepreset");
             n.step(+1);
         }},
        {"ordBtn_fnc1",
         [](Needs& n) {
             // A negative count is raised to 0 first; cast directly, -1 would become the largest
             // size_t and the loop would practically never end.
             n.pieces("ord", static_cast<std::size_t>(std::max(n.number(1), 0)));
             n.var(names::sequenceCounter(n.room()));
             // The sound is argument 3 and the spent item argument 2, the reverse of the order in
             // the other checks.
             n.solvedWith("ord", n.text(3), n.text(2));
             // The second sound depends on the first: "Lock" goes with "Opencloset", and any other
             // text, or none, with "Beepreset".
             n.sound(n.text(3) == "Lock" ? "Opencloset" : "Beepreset");
             n.step(+1);
         }},
        // The frames a panel's close button and the generic back steps lead to.
        {"closeBtn_fnc1", [](Needs& n) { n.step(-1); }},
        {"closeBtn_fnc2", [](Needs& n) { n.step(-2); }},
    };
    return table;
}

}  // namespace

std::vector<NameNeed> composedNames(const ActionUse& use) {
    const auto& table = rules();
    auto it = table.find(use.step.action);
    if (it == table.end()) return {};
    Needs needs(use);
    it->second(needs);
    return needs.take();
}

std::string_view describe(NameNeed::Kind kind) {
    switch (kind) {
        case Kind::Variable:
            return "variable";
        case Kind::Object:
            return "object";
        case Kind::Icon:
            return "icon";
        case Kind::Sound:
            return "sound";
        case Kind::CloseUp:
            return "close-up label";
        case Kind::Frame:
            return "frame";
        case Kind::OverlayFrame:
            return "close-up frame";
        case Kind::Colour:
            return "colour";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers
    // that check enum switches can warn when a new kind is not handled.
    return "name";
}

}  // namespace keyhole::check
