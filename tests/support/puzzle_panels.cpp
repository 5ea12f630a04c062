/*
 * Builds one content in which the puzzle widgets each have a frame of their own, and drives it
 * through a Stage as a player would. assets() places the objects and frames() binds them by name,
 * so names and frame numbers must agree between the two. room() and sounds() wrap the scripts,
 * flags and sound names as modules, and puzzlePanels() joins it all once for the whole test run.
 * Each PuzzlePanels fixture then starts its own Stage and Recorder on that shared content, so
 * tests share the content but not the state of play.
 */
#include "support/puzzle_panels.h"

#include <functional>
#include <map>

#include "actions/composed_names.h"
#include "puzzles/jigsaw.h"
#include "puzzles/modules.h"
#include "rooms/room_table.h"

namespace keyhole::test {

namespace {

using namespace panel;

// The number goes between the two parts: prefix "chartxt", 2 and suffix "_01" give chartxt2_01.
std::string numbered(std::string_view prefix, int k, std::string_view suffix = "") {
    return std::string(prefix) + std::to_string(k) + std::string(suffix);
}

// Objects name(first) to name(last) in one row of a panel, each in the column of its number.
std::string row(int first, int last, const std::function<std::string(int)>& name,
                std::string_view kindAndFrames, int y, std::string_view extra = "") {
    // Columns are 88 apart and objects 80 wide, so neighbours do not overlap and each can be
    // tapped at its centre. Object 1 starts at x 98; object 12 starts at 1066 and ends at 1146,
    // left of s01_enter1 at 1180.
    std::string out;
    for (int k = first; k <= last; ++k) {
        out += "object " + name(k) + " " + std::string(kindAndFrames) +
               " at=" + std::to_string(10 + 88 * k) + "," + std::to_string(y) + ",80,80 " +
               std::string(extra) + "\n";
    }
    return out;
}

// The lambda copies the views but not their characters, so the prefix and suffix must outlive it.
// String literals do.
std::function<std::string(int)> named(std::string_view prefix, std::string_view suffix = "") {
    return [=](int k) { return numbered(prefix, k, suffix); };
}

// Frames are written here as plain numbers that must match the constants in namespace panel: on=11
// is kKeypad, on=29,31,37 are the three tile panels. A panel moved to another frame has to be
// moved in both places.
std::string assets() {
    std::string text = R"(
stage width=1280 height=720 frames=40 frame-ms=18
object invplace_1 clip on=1-40 at=40,620,80,80 frames=2
object invplace_2 clip on=1-40 at=130,620,80,80 frames=2
object invplace_3 clip on=1-40 at=220,620,80,80 frames=2
object invplace_4 clip on=1-40 at=310,620,80,80 frames=2
object invplace_5 clip on=1-40 at=400,620,80,80 frames=2
object invplace_6 clip on=1-40 at=490,620,80,80 frames=2
# The clue's icon stands as a plain object: binding icons belongs to the inventory.
object s01_hint button on=1-40 at=40,620,80,80 layer=1
object s01_enter1 button on=3,5,9,11,13,15,17,19,21,23,25,27 at=1180,20,80,80
object s01_clear button on=11 at=1180,120,80,80
object numtxt_01 text on=11 at=40,200,400,80 tappable=false
)";
    // The fields sit in a row below their buttons and take no taps. They start as 0, which the
    // dial keeps, while the letter and numeral panels set a first text of their own in frames().
    const std::string fields = " tappable=false text=0";
    text += row(1, 4, named("s01_lock"), "button on=3", 100);
    text += row(1, 4, named("locktxt", "_01"), "text on=3", 200, fields);
    text += row(1, 3, named("s01_char"), "button on=5,7", 100);
    text += row(1, 3, named("chartxt", "_01"), "text on=5,7", 200, fields);
    text += row(1, 3, named("s01_rom"), "button on=9", 100);
    text += row(1, 3, named("romtxt", "_01"), "text on=9", 200, fields);
    text += row(0, 9, named("s01_no"), "button on=11", 100);
    text += row(1, 3, named("s01_mov"), "button on=13", 100);
    text += row(1, 3, named("s01_sym"), "clip on=13 frames=7", 200, "tappable=false");
    text += row(1, 3, named("s01_col"), "button on=15", 100);
    text += row(1, 3, named("s01_alph"), "button on=17", 100, "opacity=0");
    text += row(1, 3, named("s01_drk"), "button on=19,21", 100, "opacity=0");
    // The fourth dimmer has two placements under one name. On frame 19 it starts unlit and is the
    // last digit of 3241; on frame 21 it starts fully lit, and the code 231 has no digit for it.
    text += row(4, 4, named("s01_drk"), "button on=19", 100, "opacity=0");
    text += row(4, 4, named("s01_drk"), "button on=21", 100, "opacity=1");
    // Placed at 45, but the scripts of both pointer frames turn them to 0 on entry, so the
    // solutions are reached from 0 and not from the placement.
    text += row(1, 3, named("s01_ang"), "button on=23,25", 100, "rotation=45");
    text += row(1, 3, named("s01_ind"), "button on=27", 360);
    text += row(1, 12, named("s01_jig"), "button on=29,31,37", 100);
    // Tile 13 would still fit the column rule at x 1154, but stands in a second row and starts a
    // quarter turn off.
    text += row(13, 13, named("s01_jig"), "button on=29,31,37", 200, "rotation=90");
    text += row(1, 4, named("s01_ord"), "button on=33,35", 100, "opacity=0");
    // The fifth piece stands on frame 33 alone, since the sequence on frame 35 binds four.
    text += row(5, 5, named("s01_ord"), "button on=33", 100, "opacity=0");
    return text;
}

// Binds the action to pieces first to last of a kind.
void bindAll(Script& script, std::string_view prefix, int first, int last, const char* action,
             const std::vector<Arg>& args = {}) {
    // Both ends are included, and the start is free so that the keypad can begin at key 0.
    for (int k = first; k <= last; ++k) {
        script.push_back(tap(numbered(prefix, k), action, args));
    }
}

// Adds steps that run when the frame is entered, where bindAll adds steps that wait for a tap.
// Numbering starts at 1, and the value is passed as the operation's single argument.
void runOnAll(Script& script, std::string_view prefix, std::string_view suffix, int last,
              const char* operation, const Arg& value) {
    for (int k = 1; k <= last; ++k) {
        script.push_back(runOn(numbered(prefix, k, suffix), operation, {value}));
    }
}

std::vector<FrameScript> frames() {
    // References to a map's elements stay valid while others are added, which the Script
    // references below rely on. A vector could move its scripts as it grew and leave them
    // dangling.
    std::map<int, Script> scripts;
    auto frame = [&](int number) -> Script& { return scripts[number]; };

    Script& dial = frame(kDial);
    bindAll(dial, "s01_lock", 1, 4, "LockBtn_fnc");
    // The check actions differ in argument order. The frame to open comes first here and in
    // checkSym_fnc1 and the two checkDrk actions, last in checkChar_fnc1, checkAlph_fnc1,
    // checkAng_fnc1 and checkInd_fnc1, and is not given to checkRom_fnc, checkNum_fnc1 or
    // checkCol_fnc1.
    dial.push_back(tap("s01_enter1", "checkCode_fnc1", {kOpened, "2750", "Openbox", "hint"}));

    Script& letters = frame(kLetters);
    runOnAll(letters, "chartxt", "_01", 3, "setText", "A");
    bindAll(letters, "s01_char", 1, 3, "charBtn_fnc1");
    letters.push_back(tap("s01_enter1", "checkChar_fnc1", {"HAZ", "Opendrwr", "", kOpened}));

    Script& shortCycles = frame(kShortCycles);
    // Wheels 1 and 2 start on the blank, which belongs to both of their cycles; the third wheel is
    // not bound on this frame.
    runOnAll(shortCycles, "chartxt", "_01", 2, "setText", " ");
    shortCycles.push_back(tap("s01_char1", "charBtn_fnc2"));
    shortCycles.push_back(tap("s01_char2", "charBtn_fnc3"));

    Script& numerals = frame(kNumerals);
    runOnAll(numerals, "romtxt", "_01", 3, "setText", " ");
    bindAll(numerals, "s01_rom", 1, 3, "romBtn_fnc");
    numerals.push_back(
        tap("s01_enter1", "checkRom_fnc", {list({"X", "I", "V"}), "Opensafe", "hint"}));

    Script& keypad = frame(kKeypad);
    bindAll(keypad, "s01_no", 0, 9, "numBtn_fnc1", {4});
    keypad.push_back(tap("s01_clear", "numReset_fnc1"));
    keypad.push_back(tap("s01_enter1", "checkNum_fnc1", {"1905", "Beepreset", ""}));

    Script& symbols = frame(kSymbols);
    // Sets is1_01 to is3_01, which room() declares as puzzle state, back to 0 on each entry.
    for (int k = 1; k <= 3; ++k) {
        symbols.push_back(run("setVar", {numbered("is", k, "_01"), 0}));
    }
    bindAll(symbols, "s01_mov", 1, 3, "SymBtn_fnc");
    symbols.push_back(tap("s01_enter1", "checkSym_fnc1", {kOpened, "216", "Openbox", ""}));

    Script& colours = frame(kColours);
    bindAll(colours, "s01_col", 1, 3, "colBtn_fnc1",
            {list({"colViolet", "colGreen", "colBlack", "colCyan", "colOrange", "colRed"})});
    colours.push_back(tap("s01_enter1", "checkCol_fnc1",
                          {list({"colGreen", "colCyan", "colOrange"}), "Openbox", "hint"}));

    Script& toggles = frame(kToggles);
    bindAll(toggles, "s01_alph", 1, 3, "alphBtn_fnc1");
    toggles.push_back(tap("s01_enter1", "checkAlph_fnc1", {"101", "Openbox", "", kOpened}));

    Script& fifths = frame(kFifths);
    bindAll(fifths, "s01_drk", 1, 4, "drkBtn_fnc1");
    fifths.push_back(tap("s01_enter1", "checkDrk_fnc1", {kOpened, "3241", "Opensafe", ""}));

    Script& quarters = frame(kQuarters);
    // A digit counts steps of 0.25, so the code 231 below stands for opacities 0.5, 0.75 and 0.25.
    // The fourth dimmer is bound as well, although the code does not cover it.
    bindAll(quarters, "s01_drk", 1, 4, "drkBtn_fnc2");
    quarters.push_back(tap("s01_enter1", "checkDrk_fnc2", {kOpened, "231", "Openbox", ""}));

    Script& pointers = frame(kPointers);
    runOnAll(pointers, "s01_ang", "", 3, "setRotation", 0);
    bindAll(pointers, "s01_ang", 1, 3, "angBtn_fnc1");
    pointers.push_back(
        tap("s01_enter1", "checkAng_fnc1", {list({"-45", "90", "0"}), "Openbox", "", kOpened}));

    Script& stepPointers = frame(kStepPointers);
    runOnAll(stepPointers, "s01_ang", "", 3, "setRotation", 0);
    // Each pointer's target is a multiple of its own step: 135 is three steps of 45, and -90 is
    // the same direction as three steps of 90. The third pointer is set to 0 on entry but has no
    // tap here.
    stepPointers.push_back(tap("s01_ang1", "angBtn_fnc2", {45}));
    stepPointers.push_back(tap("s01_ang2", "angBtn_fnc2", {90}));
    stepPointers.push_back(
        tap("s01_enter1", "checkAng_fnc1", {list({"135", "-90"}), "Openbox", "hint", kOpened}));

    // The numbers 360, 2 and 230 are repeated in the check, and 360 is also the y at which
    // assets() places the sliders. Change them together, or the check no longer reads what the
    // buttons do.
    Script& sliders = frame(kSliders);
    bindAll(sliders, "s01_ind", 1, 3, "indBtn_fnc1", {360, 2, 230});
    sliders.push_back(
        tap("s01_enter1", "checkInd_fnc1", {"102", 360, 2, 230, "Opencloset", "", kOpened}));

    bindAll(frame(kJigsaw), "s01_jig", 1, 13, "jigPuz_fnc1");
    Script& scrambled = frame(kScrambled);
    scrambled.push_back(run("randJig_fnc", {12, "01"}));
    bindAll(scrambled, "s01_jig", 1, 13, "jigPuz_fnc1");

    // f01_jig is not a generic action but the room's own, declared with the device in room().
    bindAll(frame(kBoard), "s01_jig", 1, 13, "f01_jig");

    Script& sequence = frame(kSequence);
    // Both sequence panels use ch_01, so each sets it to 0 on entry and nothing left by one
    // carries into the other.
    sequence.push_back(run("setVar", {"ch_01", 0}));
    bindAll(sequence, "s01_ord", 1, 5, "ordBtn_fnc1", {3, 5, "hint", "Lock"});
    Script& beepSequence = frame(kBeepSequence);
    beepSequence.push_back(run("setVar", {"ch_01", 0}));
    bindAll(beepSequence, "s01_ord", 1, 4, "ordBtn_fnc1", {4, 4, "hint", "Beep"});

    std::vector<FrameScript> out;
    // The map is walked in order of frame number, so the frames come out ascending. The scripts
    // are moved out, so the references above must not be used after this.
    for (auto& [number, steps] : scripts) {
        out.push_back({number, std::move(steps)});
    }
    return out;
}

// A board of thirteen tiles that beep, the way a room's own board is written.
constexpr TileBoard kThirteenTiles{.tiles = 13, .turnSound = "Beep"};

// Gives turnTile, which needs a board as well as a call, the form of an action that takes the call
// alone.
void turnBoardTile(const Call& call) { turnTile(call, kNoObject, kThirteenTiles); }

// The module is static because the built content keeps pointing into it. State that a script sets
// must be declared here: the symbols' is1_01 to is3_01 and the sequences' ch_01.
const ContentModule& room() {
    static const ContentModule module = makeRoomModule({
        .number = "01",
        .solvedFlags = {"icode_01", "ichar_01", "irom_01", "inum_01", "isym_01", "icol_01",
                        "ialph_01", "idrk_01", "iang_01", "iind_01", "ijig_01", "iord_01"},
        // A selection flag, for a solved puzzle to clear.
        .otherFlags = {"key_foc_01"},
        .puzzleState = {{"is1_01", VarType::Unsigned},
                        {"is2_01", VarType::Unsigned},
                        {"is3_01", VarType::Unsigned},
                        {"ch_01", VarType::Int}},
        .devices = {{.name = "board",
                     .actions = {{"f01_jig", turnBoardTile, "", {composesNone, true}}},
                     .solution = uprightEntry("01", kThirteenTiles)}},
        .frames = frames(),
    });
    return module;
}

// The first name is the one scripts pass, the second the sound it stands for, and the two need not
// look alike: Opensafe maps to sndopenfridge. A new sound name in frames() needs an entry here.
const ContentModule& sounds() {
    static const ContentModule module{
        .name = "panel sounds",
        .sounds = {{"Closed", "sndclosed"},
                   {"Click", "sndclick"},
                   {"Lock", "sndlock"},
                   {"Tick", "sndtick"},
                   {"Beep", "sndbeep"},
                   {"Beepreset", "sndbeepreset"},
                   {"Openbox", "sndopenbox"},
                   {"Opendrwr", "sndopendrwr1"},
                   {"Opensafe", "sndopenfridge"},
                   {"Opencloset", "sndopencloset"}},
    };
    return module;
}

}  // namespace

std::shared_ptr<const Content> puzzlePanels() {
    // The first caller builds the content and later ones get the same pointer. That is cheap for
    // the fixtures, and works because play changes the Stage and not the content.
    static const std::shared_ptr<const Content> content = [] {
        auto modules = genericModules();
        for (const ContentModule* module : puzzleModules()) {
            modules.push_back(module);
        }
        modules.push_back(&room());
        modules.push_back(&sounds());
        return buildFixture(assets(), modules);
    }();
    return content;
}

// The header declares recorder_ before stage_, so the recorder exists when the stage takes its
// services and is destroyed after it. Keep that order.
PuzzlePanels::PuzzlePanels() : stage_(puzzlePanels(), recorder_.services(), 7) { stage_.launch(); }

// Recorded defects fail a test even when its own expectations hold, unless it has set
// defectsExpected_.
PuzzlePanels::~PuzzlePanels() {
    if (!defectsExpected_) {
        for (const std::string& defect : recorder_.defects) {
            ADD_FAILURE() << defect;
        }
    }
}

// Going through the frame before makes this a real entry even when the panel is already open, so
// its entry steps run again: open(kDial) goes to 2, then 3. The events of both moves are dropped,
// and a test sees just what its own taps cause.
void PuzzlePanels::open(int frame) {
    stage_.goToFrame(frame - 1);
    stage_.goToFrame(frame);
    recorder_.take();
}

// The object is looked up and checked again on each round, since a tap may change the frame or
// cover it. The tap lands on the centre: s01_lock1 at 98,100 with size 80 is tapped at 138,140. A
// failed assertion leaves this function but not the calling test.
void PuzzlePanels::tap(std::string_view name, int times) {
    for (int i = 0; i < times; ++i) {
        const ObjectId id = stage_.find(name);
        ASSERT_TRUE(stage_.shown(id)) << name << " is not shown on frame " << stage_.frame();
        const Rect bounds = stage_.boundsOf(id);
        ASSERT_EQ(stage_.topmostAt(bounds.x + bounds.w / 2, bounds.y + bounds.h / 2), id)
            << name << " is covered";
        stage_.tapAt(bounds.x + bounds.w / 2, bounds.y + bounds.h / 2);
    }
}

// A tap that fails does not stop the rest, as its assertion returns from tap alone.
void PuzzlePanels::taps(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        tap(name);
    }
}

// Skips the tests for being shown and uncovered that tap makes, so it can run an action that no
// panel binds. An unknown action name fails before the index is read.
void PuzzlePanels::runAs(std::string_view object, std::string_view action,
                         const std::vector<Arg>& args) {
    const auto index = stage_.content().findAction(action);
    ASSERT_TRUE(index) << action;
    stage_.runAction(*index, stage_.find(object), kNoObject, args);
}

// Uses EXPECT because the ASSERT macros need a function that returns void. After a failure the
// object's state is still returned and the test goes on.
ObjectState& PuzzlePanels::object(std::string_view name) {
    const ObjectId id = stage_.find(name);
    EXPECT_TRUE(stage_.standing(id)) << name << " does not stand on frame " << stage_.frame();
    return stage_.object(id);
}

// A selection is two things, the room's selection flag and the second frame of an inventory place,
// and both are set here.
void PuzzlePanels::selectItem() {
    stage_.setVar("key_foc_01", true);
    stage_.clipGoTo(stage_.find("invplace_3"), 2);
}

// True while either half of the selection is left, so a false result proves that both the flag and
// the icon were cleared.
bool PuzzlePanels::itemSelected() {
    return stage_.flag("key_foc_01") || stage_.object(stage_.find("invplace_3")).ownFrame != 1;
}

// Reads through object(), so it also fails the test if the icon does not stand on the current
// frame.
bool PuzzlePanels::clueShown() { return object("s01_hint").visible; }
bool PuzzlePanels::clueSpent() { return stage_.iconSpent(stage_.find("s01_hint")); }

}  // namespace keyhole::test
