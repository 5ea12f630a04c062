/*
 * Builds room 19's module from one table and gives it two devices whose actions are written here,
 * the scale and the computer. The table's frames refer to those actions by name, beside shared
 * ones for picking up, opening and moving about. The scale keeps its count in a stage variable,
 * while the computer reads its entry back from the text shown in stage fields. The two meet in one
 * constant, a bottle's weight, from which both the reading and the accepted weight are worked out.
 * Each action here is registered with a function listing the names it uses, and the two must
 * change together.
 */
#include <charconv>
#include <string>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/name_grammar.h"
#include "puzzles/check.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "runtime/stage.h"

// The chemist's shop: a stand and racks, two wardrobes, a drawer cabinet, a first-aid box,
// a counter with the till's computer, a weighing scale for the milk bottles and the exit
// door. The prescription, wetted, names the order the computer takes: its number on the
// counter and the weight of its bottles, read off the scale.
namespace keyhole {

namespace {

// Goes into the names composed for this room, so it must equal the table's .number; names such as
// "count_19" spell the number out and don't follow it.
constexpr std::string_view kRoom = "19";

// Leaves the stage as it is when the field is not found, so callers need no check of their own.
void setText(Stage& stage, std::string_view field, std::string text) {
    const ObjectId id = stage.require(field);
    if (id != kNoObject) stage.object(id).text = std::move(text);
}

// Returns a copy, which stays valid after the field is given a new text. A field that is not found
// reads as empty, which can match neither the order's number nor its weight.
std::string fieldText(Stage& stage, std::string_view field) {
    const ObjectId id = stage.require(field);
    return id == kNoObject ? std::string() : stage.object(id).text;
}

// The weighing scale: each tap with the milk selected sets one more bottle on its pan,
// up to nine; the tenth empties it. Its reading is the bottles' weight.
namespace scale {

constexpr std::string_view kCount = "count_19";
constexpr std::string_view kWeight = "weight_19";  // one bottle's weight, a constant
// Feeds both the scale's variable and the computer's accepted weight, so a change here keeps them
// in agreement. A full pan reads 9 * 420 = 3780, still within the keypad's four digits.
constexpr int kBottleWeight = 420;
// The stage needs an object s19_milkbot1 to s19_milkbot9, one for each count up to this. It must
// not drop below the computer's kOrderedBottles, or the ordered weight could not be read off the
// scale.
constexpr int kMostBottles = 9;
constexpr std::string_view kReading = "scaletxt_19";

// Numbered from 1, so the bottle just placed has the new count as its number.
std::string bottle(std::int64_t k) { return "s19_milkbot" + std::to_string(k); }

// Between taps this is also the number of the last bottle shown: weighing shows the bottle
// numbered with the new count, and emptying hides them all.
std::int64_t bottles(Stage& stage) { return count(stage, kCount); }

// The pan emptied: no bottle on it, the reading at 0.
void empty(Stage& stage) {
    stage.setVar(kCount, std::int64_t{0});
    setText(stage, kReading, "0");
    // Goes through all nine and not just up to the count, which is already 0 here. Frame 591 also
    // sets it to 0 before it runs resetScale, so the count can't tell which bottles are still
    // showing.
    for (int k = 1; k <= kMostBottles; ++k) {
        const ObjectId shown = stage.require(bottle(k));
        if (shown != kNoObject) stage.object(shown).visible = false;
    }
}

// Frame 591 runs this as it is set up, so weighing starts again from an empty pan there and a
// half-finished count is not carried over.
void resetScale(const Call& call) { empty(call.stage()); }

// The milk stays in the bag while it is weighed.
void weighBottle(const Call& call) {
    Stage& stage = call.stage();
    // Without the milk selected a tap changes nothing and makes no sound.
    if (!stage.flag(names::selection("milk", kRoom))) return;
    stage.play("Beep");
    // Tested before the count goes up, which keeps it within 0 to 9 and means that bottle(10) is
    // never looked up. The tap that empties the pan places no bottle: after nine, the tenth tap
    // gives 0 and the eleventh gives 1.
    if (bottles(stage) == kMostBottles) {
        empty(stage);
        return;
    }
    stage.play("Lock");
    const std::int64_t placed = bottles(stage) + 1;
    stage.setVar(kCount, placed);
    // Worked out afresh from the count and not added to the old text, so the two can't drift
    // apart. The third bottle gives 420 * 3 = 1260 and the sixth gives 2520, the weight the
    // computer takes.
    setText(stage, kReading, std::to_string(count(stage, kWeight) * placed));
    // Only the new bottle needs showing, since those with lower numbers were shown by the taps
    // before it.
    const ObjectId shown = stage.require(bottle(placed));
    if (shown != kNoObject) stage.object(shown).visible = true;
}

// Mirrors empty(): the count, the reading and the nine bottles. A name added there belongs here
// too.
void composesEmptying(ComposedNames& names) {
    names.variable(std::string(kCount));
    names.object(std::string(kReading));
    for (int k = 1; k <= kMostBottles; ++k) names.object(bottle(k));
}

void composesWeighing(ComposedNames& names) {
    // Weighing can end in empty(), and placing a bottle touches the same count, reading and
    // bottles, so that whole list is taken in before the names used by weighing alone.
    composesEmptying(names);
    names.variable(names::selection("milk", kRoom));
    names.variable(std::string(kWeight));
    names.sound("Beep");
    names.sound("Lock");
}

// Not a puzzle: it shows the weight that the computer takes, and the computer's entry
// states that weight. Its pan is tapped as a puzzle's piece is, only to find an entry, so
// the checker leaves the bottles to the player rather than carry their count everywhere.
RoomDevice device() {
    return {
        .name = "weighing scale",
        .variables =
            {
                {std::string(kCount), VarType::Unsigned},
                {std::string(kWeight), VarType::Unsigned, VarGroup::PuzzleState,
                 Value(std::int64_t{kBottleWeight})},
            },
        .actions =
            {
                {"resetScale", resetScale, "", {composesEmptying}},
                {"f19_scale1", weighBottle, "", {composesWeighing, true}},
            },
    };
}

}  // namespace scale

// The till's computer: a counter stepped by its own key and a keypad of four digits. The
// order it takes is number 7, six bottles of milk by their weight; a wrong entry says so
// until the counter is stepped again.
namespace computer {

// Compared as text with the counter, so it has to be a single digit without padding: the counter
// runs from "0" to "9" and would never show "07".
constexpr std::string_view kOrder = "7";
// Together with the bottle's weight this has to give at most four digits, the length passed to the
// number keys in frame 588.
constexpr int kOrderedBottles = 6;
// Built while the program starts up, not at compile time, so solution(), and with it the first
// call of room19(), must come after that.
const std::string kWeight = std::to_string(kOrderedBottles * scale::kBottleWeight);  // "2520"
constexpr std::string_view kCounter = "prtxt_19";
constexpr std::string_view kMessage = "wtxt_19";
constexpr std::string_view kWrong = "Wrong Entry!";

// "9" becomes "0"; any other text its number plus one.
void stepCounter(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Click");
    // The message goes at each step, whatever the counter then shows; the entry on the keypad is
    // not touched.
    setText(stage, kMessage, "");
    const std::string shown = fieldText(stage, kCounter);
    int number = 0;
    // When the text doesn't start with a number, from_chars leaves the variable alone, so it must
    // start at 0: a blank counter steps to "1".
    std::from_chars(shown.data(), shown.data() + shown.size(), number);
    // The wrap from "9" to "0" keeps the counter at one digit. From "0", seven taps reach the
    // order's "7"; from "8", nine do, by way of "9" and "0".
    setText(stage, kCounter, shown == "9" ? "0" : std::to_string(number + 1));
}

// Both entries are kept when wrong, so that the player can mend one.
void enterOrder(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Beepreset");
    // Both texts must match exactly, and the player isn't told which one is wrong. "7" with "2520"
    // is taken; "7" with "420", the weight of a single bottle, is not.
    if (fieldText(stage, kCounter) == kOrder &&
        fieldText(stage, names::keypadDisplay(kRoom)) == kWeight) {
        // The kind "num" and the item "milk" are repeated in composesEnterKey(), and the kind
        // again in solution() for the solved flag, so all three places must agree.
        solve(call, {.kind = "num", .sound = "", .spentItem = "milk"});
        return;
    }
    // Reached only by a wrong entry, as the solved branch has returned.
    setText(stage, kMessage, std::string(kWrong));
}

// Follows stepCounter(): the field it steps, the message it clears and its sound.
void composesCounterKey(ComposedNames& names) {
    names.object(std::string(kCounter));
    names.object(std::string(kMessage));
    names.sound("Click");
}

// Covers both outcomes of enterOrder(): the message belongs to the wrong one, the solved kind and
// the milk to the right one.
void composesEnterKey(ComposedNames& names) {
    names.object(std::string(kCounter));
    names.object(std::string(kMessage));
    names.object(names::keypadDisplay(kRoom));
    names.solvedWith("num", "", "milk");
    names.sound("Beepreset");
    names.step(+1);
}

// The display cleared, the counter stepped to the order's number, its weight keyed in
// digit by digit, then the enter key.
PuzzleEntry solution() {
    const std::string display = names::keypadDisplay(kRoom);
    // The pieces are in the order they are to be tapped, each with the field it changes and the
    // text to be reached. The display is cleared first because the digits that follow build on
    // what it holds. The cycle of 10 is the counter's, which is back at its start after ten taps.
    PuzzleEntry entry{.reading = PuzzleEntry::Reading::Text,
                      .pieces = {{"s19_reset", display, ""},
                                 {"s19_inc", std::string(kCounter), std::string(kOrder)}},
                      .cycle = 10,
                      .check = "s19_enter3",
                      .solvedFlag = names::solved("num", kRoom),
                      .solution = "number " + std::string(kOrder) + ", weight " + kWeight};
    // Gives each digit's key the display text expected after it: key 2 for "2", key 5 for "25",
    // key 2 again for "252", key 0 for "2520". The target is the whole prefix, which tells the two
    // taps of key 2 apart.
    for (std::size_t k = 1; k <= kWeight.size(); ++k) {
        entry.pieces.push_back(
            {names::piece(kRoom, "no", kWeight[k - 1] - '0'), display, kWeight.substr(0, k)});
    }
    return entry;
}

RoomDevice device() {
    return {
        .name = "computer",
        .actions =
            {
                {"f19_inc", stepCounter, "", {composesCounterKey, true}},
                {"f19_enter3", enterOrder, "", {composesEnterKey}},
            },
        .solution = solution(),
    };
}

}  // namespace computer

// Where a jump depends on flags, the frames are listed by progress. With one flag, the first frame
// still holds the item and the second is without it: 567 offers the powder, 568 nothing. With two,
// the locked view comes first: 588 is the computer's keypad, 589 has the second key to take, 590
// is empty. Frames that show the counter, 583 to 586, repeat the masks for the milk and the
// prescription, so a change to one of these usually concerns the others.
RoomTable table() {
    // Several items share a slot, which works because the puzzles' order keeps them apart. The
    // powder becomes powder2, which yields key1, all in slot 2. In slot 4, key2 can be reached
    // only once the order is solved, and solving it spends the milk. In slot 6, meter2 is handed
    // to the dial's check before the drop behind that dial can be picked up. Changing the order of
    // the puzzles means checking the slots again.
    return {
        .number = "19",
        .items =
            {
                {.name = "scissors", .slot = 1, .taken = true},
                {.name = "powder", .slot = 2, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "powder2", .slot = 2, .tap = IconAction::SelectAndExamine},
                {.name = "key1", .slot = 2, .taken = true, .spent = true},
                {.name = "pres", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "pres2", .slot = 3, .tap = IconAction::SelectAndExamine},
                {.name = "milk", .slot = 4, .taken = true},
                {.name = "key2", .slot = 4, .taken = true, .spent = true},
                {.name = "sample", .slot = 5, .taken = true},
                {.name = "meter", .slot = 6, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "meter2", .slot = 6, .tap = IconAction::SelectAndExamine},
                {.name = "drop", .slot = 6, .taken = true},
            },
        .solvedFlags = {"icode_19", "ichar_19", "inum_19"},
        .backs =
            {
                {"back1", 565, "566,575,591-593"},
                {"back2", 566, "567-574"},
                {"back3", 575, "576-586"},
                {"back4", 583, "587,589-590"},
                {"back5", 587, "588"},
            },
        .devices = {scale::device(), computer::device()},
        // The dial's code shows on the meter and the drawer's letters in the wardrobe,
        // pictures placed with the puzzles they solve.
        .clues =
            {
                {"s19_enter3", {inCloseUp(95)}},  // the prescription, wetted
            },
        .handlers =
            {
                {"f19_usescissors",
                 {run("combineItems", {"scissors", "powder", "powder2", "Blade"})}},
                {"f19_getkey1", {run("extractItem", {"powder2", "key1"})}},
                {"f19_usesample",
                 {guarded("sample_foc_19", run("play", {"Tick"})),
                  run("combineItems", {"sample", "meter", "meter2", "Beep"})}},
                {"f19_usedrop", {run("combineItems", {"drop", "pres", "pres2", "Spill"})}},
            },
        .frames =
            {
                {565,
                 {
                     runOn("s19_mskexit", "setVisible", {when("key2_test_19")}),
                     tap("s19_right", "GoToNo_fnc", {566, ""}),
                     tap("s19_left", "GoToNo_fnc", {575, ""}),
                     tap("s19_scale", "GoToNo_fnc", {591, ""}),
                     tap("s19_door", "GoToNo_fnc", {592, ""}),
                 }},
                {566,
                 {
                     runOn("s19_msk1", "setVisible", {when("!powder_pos_19")}),
                     tap("s19_stand", "GoToCo1_fnc", {when("powder_pos_19"), 567, 568, ""}),
                     tap("s19_rack1", "GoToNo_fnc", {569, ""}),
                     tap("s19_wd2", "GoToNo_fnc", {570, ""}),
                     tap("s19_wd1", "GoToNo_fnc", {572, ""}),
                 }},
                {567,
                 {
                     tap("s19_getpowder", "getItem_fnc"),
                 }},
                {568, {}},
                {569, {}},
                {570,
                 {
                     tap("s19_1wd", "openDC_fnc2", {when("pres_pos_19"), 571, 571}),
                 }},
                {571,
                 {
                     tap("s19_xwd", "CloseDC_fnc", {570}),
                 }},
                {572,
                 {
                     tap("s19_1drwr", "openDC_fnc1", {when("sample_pos_19"), 573, 574}),
                 }},
                {573,
                 {
                     tap("s19_xdrwr", "CloseDC_fnc", {572}),
                     tap("s19_getsample", "getItem_fnc"),
                 }},
                {574,
                 {
                     tap("s19_xdrwr", "CloseDC_fnc", {572}),
                 }},
                {575,
                 {
                     tap("s19_rack3", "GoToCo1_fnc", {when("scissors_pos_19"), 581, 582, ""}),
                     tap("s19_aidbox", "GoToNo_fnc", {577, ""}),
                     tap("s19_desk", "GoToNo_fnc", {583, ""}),
                 }},
                {576, {}},
                {577,
                 {
                     tap("s19_1closet", "openDC_fnc3",
                         {when("icode_19"), when("drop_pos_19"), 578, 579, 580}),
                 }},
                {578,
                 {
                     tap("s19_lock1", "LockBtn_fnc"),
                     tap("s19_lock2", "LockBtn_fnc"),
                     tap("s19_lock3", "LockBtn_fnc"),
                     tap("s19_enter1", "checkCode_fnc1", {579, "119", "Opencloset", "meter2"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {579,
                 {
                     tap("s19_xcloset", "CloseDC_fnc", {577}),
                     tap("s19_getdrop", "getItem_fnc"),
                 }},
                {580,
                 {
                     tap("s19_xcloset", "CloseDC_fnc", {577}),
                 }},
                {581,
                 {
                     tap("s19_getscissors", "getItem_fnc"),
                 }},
                {582, {}},
                // The milk and the prescription lie on the counter until they are taken in
                // place.
                {583,
                 {
                     runOn("s19_mskmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_mskpres", "setVisible", {when("!pres_pos_19")}),
                     tap("s19_cashier", "GoToNo_fnc", {587, ""}),
                     runOn("s19_getmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_getpres", "setVisible", {when("!pres_pos_19")}),
                     tap("s19_getmilk", "getItem_fnc4"),
                     tap("s19_getpres", "getItem_fnc4"),
                     tap("s19_2drwr", "openDC_fnc3",
                         {when("ichar_19"), when("meter_pos_19"), 584, 585, 586}),
                 }},
                {584,
                 {
                     runOn("s19_mskmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_mskpres", "setVisible", {when("!pres_pos_19")}),
                     runOn("chartxt1_19", "setText", {"A"}),
                     runOn("chartxt2_19", "setText", {"A"}),
                     runOn("chartxt3_19", "setText", {"A"}),
                     runOn("chartxt4_19", "setText", {"A"}),
                     tap("s19_char1", "charBtn_fnc1"),
                     tap("s19_char2", "charBtn_fnc1"),
                     tap("s19_char3", "charBtn_fnc1"),
                     tap("s19_char4", "charBtn_fnc1"),
                     tap("s19_enter2", "checkChar_fnc1", {"MWDA", "Opendrwr", "", 585}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {585,
                 {
                     runOn("s19_mskmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_mskpres", "setVisible", {when("!pres_pos_19")}),
                     tap("s19_cashier", "GoToNo_fnc", {587, ""}),
                     runOn("s19_getmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_getpres", "setVisible", {when("!pres_pos_19")}),
                     tap("s19_getmilk", "getItem_fnc4"),
                     tap("s19_getpres", "getItem_fnc4"),
                     tap("s19_getmeter", "getItem_fnc"),
                 }},
                {586,
                 {
                     runOn("s19_mskmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_mskpres", "setVisible", {when("!pres_pos_19")}),
                     tap("s19_cashier", "GoToNo_fnc", {587, ""}),
                     runOn("s19_getmilk", "setVisible", {when("!milk_pos_19")}),
                     runOn("s19_getpres", "setVisible", {when("!pres_pos_19")}),
                     tap("s19_getmilk", "getItem_fnc4"),
                     tap("s19_getpres", "getItem_fnc4"),
                     tap("s19_cdrwr", "CloseDC_fnc", {583}),
                 }},
                {587,
                 {
                     tap("s19_pc1", "GoToCo2_fnc",
                         {when("inum_19"), when("key2_pos_19"), 588, 589, 590, "Lap1"}),
                 }},
                {588,
                 {
                     tap("s19_reset", "numReset_fnc1"),
                     tap("s19_inc", "f19_inc"),
                     tap("s19_enter3", "f19_enter3"),
                     tap("s19_no0", "numBtn_fnc1", {4}),
                     tap("s19_no1", "numBtn_fnc1", {4}),
                     tap("s19_no2", "numBtn_fnc1", {4}),
                     tap("s19_no3", "numBtn_fnc1", {4}),
                     tap("s19_no4", "numBtn_fnc1", {4}),
                     tap("s19_no5", "numBtn_fnc1", {4}),
                     tap("s19_no6", "numBtn_fnc1", {4}),
                     tap("s19_no7", "numBtn_fnc1", {4}),
                     tap("s19_no8", "numBtn_fnc1", {4}),
                     tap("s19_no9", "numBtn_fnc1", {4}),
                 }},
                {589,
                 {
                     runOn("s19_pres2", "setVisible", {when("false")}),
                     tap("s19_getkey2", "getItem_fnc"),
                 }},
                {590, {}},
                {591,
                 {
                     run("setVar", {"count_19", 0}),
                     run("resetScale"),
                     tap("s19_scale1", "f19_scale1"),
                 }},
                {592,
                 {
                     runOn("s19_mskexit", "setVisible", {when("key2_test_19")}),
                     runOn("s19_mskexitleaf", "setVisible", {when("key2_test_19")}),
                     tap("s19_aidbox", "GoToNo_fnc", {577, ""}),
                     tap("s19_opendoor", "openDoor_fnc1"),
                 }},
                {593,
                 {
                     tap("s19_aidbox", "GoToNo_fnc", {577, ""}),
                     tap("s19_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(90, {tap("s19_usescissors", "f19_usescissors")}),
                closeUpFrame(91, {tap("s19_getkey1", "f19_getkey1")}),
                closeUpFrame(92, {tap("s19_usesample", "f19_usesample")}),
                closeUpFrame(93, {}),
                closeUpFrame(94, {tap("s19_usedrop", "f19_usedrop")}),
                closeUpFrame(95, {}),
            },
    };
}

}  // namespace

const ContentModule& room19() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good and later calls don't build the table again.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
