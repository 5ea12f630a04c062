#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/modules.h"
#include "actions/name_grammar.h"
#include "actions/resets.h"

// Taking items from the views and spending them there. The item, its flags, its icon and
// its pictures are all named after the tapped hotspot ("s01_getglass", "s01_usering").
namespace keyhole {

namespace {

// The room and the item that a taking or using hotspot names.
struct Hotspot {
    explicit Hotspot(const Call& call)
        : room(names::room(call.name())), item(names::actedItem(call.name())) {}

    std::string held() const { return names::possession(item, room); }
    std::string selected() const { return names::selection(item, room); }
    std::string used() const { return names::used(item, room); }
    std::string icon() const { return names::icon(room, item); }

    std::string_view room;
    std::string_view item;
};

void advance(Stage& stage) { stage.goToFrame(stage.frame() + 1); }

void hideNamed(const Call& call, const std::string& name) {
    if (const ObjectId id = call.find(name); id != kNoObject) {
        call.stage().object(id).visible = false;
    }
}

// Takes the hotspot's item unless it is held already; returns whether it was taken now.
bool take(const Call& call) {
    Stage& stage = call.stage();
    const Hotspot hotspot(call);
    if (stage.flag(hotspot.held())) {
        return false;
    }
    stage.play("Getitem");
    stage.setVar(hotspot.held(), true);
    showIcon(stage, hotspot.icon());
    return true;
}

// The next frame shows the view without the item.
void takeItem(const Call& call) {
    if (take(call)) {
        advance(call.stage());
    }
}

// Taken in place: its picture and the hotspot go, the stage stays.
void takeItemInPlace(const Call& call) {
    if (!take(call)) {
        return;
    }
    const Hotspot hotspot(call);
    hideNamed(call, names::mask(hotspot.room, hotspot.item));
    if (call.self() != kNoObject) {
        call.stage().object(call.self()).visible = false;
    }
}

// Shows the icon and goes back one frame; no possession flag is set, so the same
// hotspot gives the item again.
void takeItemBack(const Call& call) {
    Stage& stage = call.stage();
    const Hotspot hotspot(call);
    if (stage.flag(hotspot.held())) {
        return;
    }
    stage.play("Getitem");
    showIcon(stage, hotspot.icon());
    stage.goToFrame(stage.frame() - 1);
}

// A set collected in pieces; the hotspot names its base and the piece ("s18_getbat1").
class PieceSet {
public:
    explicit PieceSet(std::string_view hotspot)
        : room_(names::room(hotspot)), base_(names::setBase(hotspot)) {}

    std::string baseIcon() const { return names::icon(room_, base_); }
    std::string icon(std::string_view part) const {
        return names::icon(room_, names::setPart(base_, part));
    }
    std::string fullIcon() const { return names::icon(room_, names::fullSet(base_)); }
    std::string held(std::string_view piece) const {
        return names::possession(names::setPart(base_, piece), room_);
    }

private:
    std::string_view room_;
    std::string_view base_;
};

// Takes the tapped piece and returns how many of the set's pieces are now held.
int takePiece(const Call& call, const PieceSet& set, int pieces) {
    Stage& stage = call.stage();
    stage.play("Getitem");
    stage.setVar(set.held(names::setPiece(call.name())), true);
    int held = 0;
    for (int piece = 1; piece <= pieces; ++piece) {
        if (stage.flag(set.held(std::to_string(piece)))) {
            ++held;
        }
    }
    return held;
}

// Two pieces: the base icon while one is held, the set's own icon once both are.
void takePieceOfTwo(const Call& call) {
    Stage& stage = call.stage();
    const PieceSet set(call.name());
    if (takePiece(call, set, 2) == 2) {
        clearSelection(stage);
        hideIcon(stage, set.baseIcon());
        showIcon(stage, set.fullIcon());
    } else {
        showIcon(stage, set.baseIcon());
    }
    advance(stage);
}

// Three pieces: icon base1 for one piece, base2 for two, the set's own icon for three.
void takePieceOfThree(const Call& call) {
    Stage& stage = call.stage();
    const PieceSet set(call.name());
    switch (takePiece(call, set, 3)) {
        case 3:
            clearSelection(stage);
            hideIcon(stage, set.icon("1"));
            hideIcon(stage, set.icon("2"));
            showIcon(stage, set.fullIcon());
            break;
        case 2:
            clearSelection(stage);
            hideIcon(stage, set.icon("1"));
            showIcon(stage, set.icon("2"));
            break;
        default:
            showIcon(stage, set.icon("1"));
            break;
    }
    advance(stage);
}

// Spends the hotspot's item if it is the selected one, with the action's sound;
// `remember` records the use in its used flag. Returns whether it was spent.
bool spendSelected(const Call& call, bool remember) {
    Stage& stage = call.stage();
    const Hotspot hotspot(call);
    if (!stage.flag(hotspot.selected())) {
        return false;
    }
    stage.play(call.text(0));
    if (remember) {
        stage.setVar(hotspot.used(), true);
    }
    clearSelection(stage);
    hideIcon(stage, hotspot.icon());
    return true;
}

// sound. Once used, the hotspot leads on without any item.
void useItem(const Call& call) {
    Stage& stage = call.stage();
    if (stage.flag(Hotspot(call).used())) {
        stage.play(call.text(0));
        advance(stage);
        return;
    }
    if (spendSelected(call, true)) {
        advance(stage);
    }
}

// sound
void useItemUnrecorded(const Call& call) {
    if (spendSelected(call, false)) {
        advance(call.stage());
    }
}

// sound. Used in place: the picture that the item removes goes at once.
void useItemInPlace(const Call& call) {
    if (!spendSelected(call, true)) {
        return;
    }
    const Hotspot hotspot(call);
    hideNamed(call, names::usedMask(hotspot.room, hotspot.item));
}

// item: a handler hands an item back (a back button that gives the hook again); the icon
// is shown, unless a solved puzzle spent it, and no flag changes.
void giveItemBack(const Call& call) {
    showIcon(call.stage(), names::icon(names::room(call.name()), call.text(0)));
}

void composesItemGivenBack(ComposedNames& names) { names.icon(names.use().text(0)); }

// Run on an item's icon by a view that uses the item up: the icon is hidden for the rest
// of the level, so that taking the item afterwards cannot bring it back over the slot
// that another item has taken.
void putIconAway(const Call& call) {
    if (call.self() == kNoObject) {
        call.stage().defect("spendIcon was run without an icon");
        return;
    }
    spendIcon(call.stage(), call.name());
}

// The names a taking hotspot's item gives: its possession flag and its icon.
void composesTaking(ComposedNames& names) {
    const auto item = names::actedItem(names.self());
    names.variable(names::possession(item, names.room()));
    names.icon(item);
    names.sound("Getitem");
}

void composesTakingOn(ComposedNames& names) {
    composesTaking(names);
    names.step(+1);
}

void composesTakingInPlace(ComposedNames& names) {
    composesTaking(names);
    names.object(names::mask(names.room(), names::actedItem(names.self())));
}

void composesTakingBack(ComposedNames& names) {
    composesTaking(names);
    names.step(-1);
}

void composesPieceOfTwo(ComposedNames& names) {
    const std::string base(names::setBase(names.self()));
    const std::string_view piece = names::setPiece(names.self());
    names.variable(names::possession(names::setPart(base, "1"), names.room()));
    names.variable(names::possession(names::setPart(base, "2"), names.room()));
    if (piece != "1" && piece != "2") {
        names.variable(names::possession(names::setPart(base, piece), names.room()));
    }
    names.icon(base);
    names.icon(names::fullSet(base));
    names.sound("Getitem");
    names.step(+1);
}

void composesPieceOfThree(ComposedNames& names) {
    const std::string base(names::setBase(names.self()));
    for (const char* k : {"1", "2", "3"}) {
        names.variable(names::possession(names::setPart(base, k), names.room()));
    }
    names.icon(names::setPart(base, "1"));
    names.icon(names::setPart(base, "2"));
    names.icon(names::fullSet(base));
    names.sound("Getitem");
    names.step(+1);
}

// The names a using hotspot's item gives; `remembered` adds its used flag.
void composesUse(ComposedNames& names, bool remembered) {
    const auto item = names::actedItem(names.self());
    names.variable(names::selection(item, names.room()));
    if (remembered) names.variable(names::used(item, names.room()));
    names.icon(item);
    names.sound(names.use().text(0));
}

void composesUseOn(ComposedNames& names) {
    composesUse(names, true);
    names.step(+1);
}

void composesUnrecordedUse(ComposedNames& names) {
    composesUse(names, false);
    names.step(+1);
}

void composesUseInPlace(ComposedNames& names) {
    composesUse(names, true);
    names.object(names::usedMask(names.room(), names::actedItem(names.self())));
}

}  // namespace

const ContentModule& itemsModule() {
    static const ContentModule module{
        .name = "items",
        .actions =
            {
                {"getItem_fnc", takeItem, "", {composesTakingOn}},
                {"getItem_fnc2", takePieceOfTwo, "", {composesPieceOfTwo}},
                {"getItem_fnc3", takePieceOfThree, "", {composesPieceOfThree}},
                {"getItem_fnc4", takeItemInPlace, "", {composesTakingInPlace}},
                {"getItem_fnc5", takeItemBack, "", {composesTakingBack}},
                {"useItem_fnc", useItem, "sound", {composesUseOn}},
                {"useItem_fnc2", useItemUnrecorded, "sound", {composesUnrecordedUse}},
                {"useItem_fnc3", useItemInPlace, "sound", {composesUseInPlace}},
                {"showIcon", giveItemBack, "item: text", {composesItemGivenBack}},
                {"spendIcon", putIconAway, "", {composesNone}},
            },
    };
    return module;
}

}  // namespace keyhole
