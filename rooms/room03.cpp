/*
 * Describes room "03" as one table of data and hands it out as a module. Taps in the frames and
 * close-ups name a handler and its arguments, so the room is mostly declared rather than coded.
 * The diary and the calculator are devices with handlers and clip frames of their own, joined to
 * the rest in table(). The calculator alone has real code: its keys edit the text of one display
 * object, and an entry equal to the sum swaps the item icons and moves the close-up on.
 */
#include <string_view>

#include "actions/close_up.h"
#include "actions/composed_names.h"
#include "actions/icons.h"
#include "actions/name_grammar.h"
#include "actions/overlay.h"
#include "actions/resets.h"
#include "puzzles/check.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

// The stationery shop: a safe behind a row of books, a rack of rings with a lower shelf,
// a table of erasers, bags, a desk with a cash register and a closet, and the exit door.
// A pencil is sharpened in its close-up, a diary is leafed through, and a calculator in
// a bag takes a sum of its own.
namespace keyhole {

namespace {

// The diary: a clip of four own frames in its close-up (the cover, two spreads, the last
// pages), leafed on page by page and shut again from the last pages.
namespace book {

// Frames 1 to 3 share one tap that turns the page, and frame 4 has the other, which goes back to
// the first, so the cycle is 1, 2, 3, 4, 1. A fifth frame would have to take over the s03_bo2 tap,
// with frame 4 changed to s03_bo1, or the diary would shut one page early.
RoomDevice device() {
    return {
        .name = "diary",
        .handlers =
            {
                {"f03_bo1", {run("turnPage", {"Openbook"})}},
                {"f03_bo2", {run("firstPage", {"Closebook"})}},
            },
        .clipFrames =
            {
                {"s03_bookmc", 1, {tap("s03_bo1", "f03_bo1")}},
                {"s03_bookmc", 2, {tap("s03_bo1", "f03_bo1")}},
                {"s03_bookmc", 3, {tap("s03_bo1", "f03_bo1")}},
                {"s03_bookmc", 4, {tap("s03_bo2", "f03_bo2")}},
            },
    };
}

}  // namespace book

// The calculator in its close-up: ten digit keys, a reset and an enter key over one
// display. The sum it takes turns it into the calculator showing its result.
namespace calculator {

constexpr std::string_view kDisplay = "s03_numtxt";
// Close-up frame 19 sets this variable to 4 before its taps are listed. That number has to match
// the length of kSum: with a lower limit the last digits of the sum could not be typed.
constexpr std::string_view kLength = "L";  // the longest entry, set as the close-up opens
constexpr std::string_view kSum = "2156";
// Put in the display in place of the entry, so the display text doubles as the error state. No
// digit entry can equal it, and typeDigit looks for exactly this text.
constexpr std::string_view kWrong = "Wrong!";
// The close-up after the sum: the result icon may already be spent by the lock it opens.
constexpr std::string_view kResult = "s03_calcturned";

// Looks the display up afresh on each call and may return null, which is why the three key
// handlers test the result before using it.
ObjectState* display(const Call& call) { return named(call, kDisplay); }

// The calculator gives way to the one showing its result, and the close-up follows.
void accept(const Call& call) {
    Stage& stage = call.stage();
    stage.play("Beepreset");
    clearSelection(stage);
    // "calc" and "calc2" share slot 4 in the item table, so the old icon goes before the new one
    // appears. The display text is left as it is.
    hideIcon(stage, names::icon("03", "calc"));
    showIcon(stage, names::icon("03", "calc2"));
    // One step on from the calculator's close-up, frame 19, is frame 20, which has no taps;
    // composesAccepting declares the same step as +1.
    advanceOverlay(stage);
}

// A full entry takes no more digits, silently; a key that completes the sum accepts it.
void typeDigit(const Call& call) {
    // The digit is read from the action's own name: in "f03_no7" the character at index 6,
    // counting from zero, is the 7. Renaming the keys with a longer or shorter prefix would break
    // this.
    const int digit = names::digitAt(call.name(), 6);
    ObjectState* field = display(call);
    if (digit < 0 || !field) return;
    // Must come before the length test: "Wrong!" has six characters, over the limit of four, so
    // without this the digit keys would stay dead until a reset.
    if (field->text == kWrong) field->text.clear();
    // With a limit of 4, "215" still takes a digit, while "2157" returns here before any sound and
    // stays until the reset or enter key is pressed.
    if (static_cast<std::int64_t>(field->text.size()) >= count(call.stage(), kLength)) return;
    call.stage().play("Beep");
    field->text += static_cast<char>('0' + digit);
    // Typing 2, 1, 5, 6 reaches the sum on the fourth key, so enter is not needed for a right
    // entry. That key plays "Beep" and then the "Beepreset" from accept().
    if (field->text == kSum) accept(call);
}

// The sound plays even when no display is found, unlike in enterSum, which then returns silently.
void clearEntry(const Call& call) {
    call.stage().play("Beepreset");
    if (ObjectState* field = display(call)) field->text.clear();
}

void enterSum(const Call& call) {
    ObjectState* field = display(call);
    if (!field) return;
    // The key that completes the sum has already accepted it in typeDigit, so this matters when
    // the display still holds the sum from before. An empty or partial entry falls through to the
    // error text.
    if (field->text == kSum) {
        accept(call);
        return;
    }
    call.stage().play("Beepreset");
    field->text = std::string(kWrong);
}

// The three composes functions declare the names that the handlers build or use in code, where the
// tables do not show them. They nest: a digit key declares what accepting does, and accepting what
// the display does. A new sound, icon or object in a handler belongs in the matching function too.
void composesDisplay(ComposedNames& names) {
    names.object(std::string(kDisplay));
    names.sound("Beepreset");
}

void composesAccepting(ComposedNames& names) {
    composesDisplay(names);
    names.icon("calc");
    names.icon("calc2");
    names.overlayStep(+1);
}

void composesDigitKey(ComposedNames& names) {
    composesAccepting(names);
    // typeDigit alone reads the length variable and plays "Beep"; the enter key shares the rest
    // through composesAccepting.
    names.variable(std::string(kLength));
    names.sound("Beep");
}

// The keys of the sum, once each: the last one accepts it.
PuzzleEntry solution() {
    PuzzleEntry entry{.way = PuzzleEntry::Way::InOrder,
                      .solvedShows = std::string(kResult),
                      .solution = "\"" + std::string(kSum) + "\""};
    // One piece is added per character of kSum, in typing order: '2' - '0' gives key 2, then come
    // 1, 5 and 6. The digits of the sum all differ; a repeated one would list its key twice.
    for (const char digit : kSum) {
        entry.pieces.push_back({names::piece("03", "no", digit - '0'), {}, std::string(1, digit)});
    }
    return entry;
}

// All ten digit keys run the same typeDigit, which tells them apart by name, so an action's name
// must end in the digit its key shows. The length variable is declared here and filled by the
// first step of frame 19.
RoomDevice device() {
    return {
        .name = "calculator",
        .variables = {{std::string(kLength), VarType::Int}},
        .actions =
            {
                {"f03_no1", typeDigit, "", {composesDigitKey, true}},
                {"f03_no2", typeDigit, "", {composesDigitKey, true}},
                {"f03_no3", typeDigit, "", {composesDigitKey, true}},
                {"f03_no4", typeDigit, "", {composesDigitKey, true}},
                {"f03_no5", typeDigit, "", {composesDigitKey, true}},
                {"f03_no6", typeDigit, "", {composesDigitKey, true}},
                {"f03_no7", typeDigit, "", {composesDigitKey, true}},
                {"f03_no8", typeDigit, "", {composesDigitKey, true}},
                {"f03_no9", typeDigit, "", {composesDigitKey, true}},
                {"f03_no0", typeDigit, "", {composesDigitKey, true}},
                {"f03_reset", clearEntry, "", {composesDisplay, true}},
                {"f03_enter3", enterSum, "", {composesAccepting, true}},
            },
        .clipFrames =
            {
                closeUpFrame(19,
                             {
                                 run("setVar", {std::string(kLength), 4}),
                                 tap("s03_no1", "f03_no1"),
                                 tap("s03_no2", "f03_no2"),
                                 tap("s03_no3", "f03_no3"),
                                 tap("s03_no4", "f03_no4"),
                                 tap("s03_no5", "f03_no5"),
                                 tap("s03_no6", "f03_no6"),
                                 tap("s03_no7", "f03_no7"),
                                 tap("s03_no8", "f03_no8"),
                                 tap("s03_no9", "f03_no9"),
                                 tap("s03_no0", "f03_no0"),
                                 tap("s03_reset", "f03_reset"),
                                 tap("s03_enter3", "f03_enter3"),
                             }),
            },
        .solution = solution(),
    };
}

}  // namespace calculator

// Places that hold an item come as two frames, the first with the getItem_fnc tap and the second
// without it, and the item's _pos_ flag chooses. The safe goes from 92 to 93 while the zip is
// there and to 94 once it is gone. Taps shared by both twins, such as s03_rings in 95 and 96, have
// to be changed in both. The locked closet adds a third frame: 108 holds its buttons, 109 the key,
// 110 neither.
RoomTable table() {
    // Items marked taken have a getItem_fnc tap in some frame; pencil2 and calc2 have none,
    // because they replace another item in the same slot. The backs split frames 91 to 116 without
    // gap or overlap, so a new frame needs a place in exactly one range. Frame 108 sets ch_03 to 0
    // as it opens, so that an order begun earlier does not carry over. Close-up frame 19 is absent
    // from the list at the end because the calculator device supplies it.
    return {
        .number = "03",
        .items =
            {
                {.name = "pencil", .slot = 1, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "pencil2", .slot = 1, .tap = IconAction::SelectAndExamine},
                {.name = "sharp", .slot = 2, .taken = true},
                {.name = "book", .slot = 3, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "zip", .slot = 4, .taken = true, .spent = true},
                {.name = "calc", .slot = 4, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "calc2", .slot = 4, .tap = IconAction::SelectAndExamine},
                {.name = "hint", .slot = 5, .tap = IconAction::SelectAndExamine, .taken = true},
                {.name = "key2", .slot = 6, .taken = true, .spent = true},
            },
        .solvedFlags = {"icode_03", "ichar_03", "iord_03"},
        .puzzleState = {{"ch_03", VarType::Int}},
        .backs =
            {
                {"back1", 90, "91-96,100-101,103-110,115-116"},
                {"back2", {when("book_pos_03"), 95, 96}, "97-99"},
                {"back3", {when("pencil_pos_03"), 100, 101}, "102"},
                {"back4", 107, "111-114"},
            },
        .devices = {book::device(), calculator::device()},
        .clues = {{"s03_ord1", {inCloseUp(18)}}},  // the note from the register
        .handlers =
            {
                {"f03_usesharp", {run("combineItems", {"sharp", "pencil", "pencil2", "Scratch"})}},
                {"f03_usesharp2", {run("stepOverlay", {"Lock"})}},
            },
        .frames =
            {
                {90,
                 {
                     runOn("s03_mskexit", "setVisible", {when("key2_test_03")}),
                     tap("s03_books", "GoToCo1_fnc", {when("icode_03"), 91, 92, ""}),
                     tap("s03_rack", "GoToCo1_fnc", {when("book_pos_03"), 95, 96, ""}),
                     tap("s03_table", "GoToCo1_fnc", {when("pencil_pos_03"), 100, 101, ""}),
                     tap("s03_bags", "GoToCo1_fnc", {when("zip_test_03"), 103, 104, ""}),
                     tap("s03_desk", "GoToNo_fnc", {107, ""}),
                     tap("s03_door", "GoToNo_fnc", {115, ""}),
                 }},
                // The dial lock has no close button: its back button leaves it.
                {91,
                 {
                     tap("s03_lock1", "LockBtn_fnc"),
                     tap("s03_lock2", "LockBtn_fnc"),
                     tap("s03_lock3", "LockBtn_fnc"),
                     tap("s03_enter1", "checkCode_fnc1", {93, "312", "Opensafe", "pencil2"}),
                 }},
                {92,
                 {
                     tap("s03_1safe", "GoToCo1_fnc", {when("zip_pos_03"), 93, 94, "Opensafe"}),
                 }},
                // The diary has told all it knows once the safe it speaks of is open.
                {93,
                 {
                     runOn("s03_book", "setVisible", {when("false")}),
                     tap("s03_getzip", "getItem_fnc"),
                     tap("s03_xsafe", "CloseDC_fnc", {92}),
                 }},
                {94,
                 {
                     tap("s03_xsafe", "CloseDC_fnc", {92}),
                 }},
                {95,
                 {
                     runOn("s03_msksharp", "setVisible", {when("!sharp_pos_03")}),
                     tap("s03_getbook", "getItem_fnc"),
                     tap("s03_rings", "GoToNo_fnc", {97, ""}),
                     tap("s03_shelfb", "GoToCo1_fnc", {when("sharp_pos_03"), 98, 99, ""}),
                 }},
                {96,
                 {
                     runOn("s03_msksharp", "setVisible", {when("!sharp_pos_03")}),
                     tap("s03_rings", "GoToNo_fnc", {97, ""}),
                     tap("s03_shelfb", "GoToCo1_fnc", {when("sharp_pos_03"), 98, 99, ""}),
                 }},
                {97, {}},
                {98,
                 {
                     tap("s03_getsharp", "getItem_fnc"),
                 }},
                {99, {}},
                {100,
                 {
                     tap("s03_getpencil", "getItem_fnc"),
                     tap("s03_erasers", "GoToNo_fnc", {102, ""}),
                 }},
                {101,
                 {
                     tap("s03_erasers", "GoToNo_fnc", {102, ""}),
                 }},
                {102, {}},
                {103,
                 {
                     tap("s03_usezip", "useItem_fnc", {"Tick"}),
                 }},
                {104,
                 {
                     tap("s03_bag1", "GoToCo1_fnc", {when("calc_pos_03"), 105, 106, "Zip"}),
                 }},
                {105,
                 {
                     tap("s03_getcalc", "getItem_fnc"),
                     tap("s03_bag2", "GoToNo_fnc", {104, "Zip"}),
                 }},
                {106,
                 {
                     tap("s03_bag2", "GoToNo_fnc", {104, "Zip"}),
                 }},
                {107,
                 {
                     tap("s03_cashier", "GoToNo_fnc", {111, ""}),
                     tap("s03_1closet", "openDC_fnc3",
                         {when("iord_03"), when("key2_pos_03"), 108, 109, 110}),
                 }},
                {108,
                 {
                     run("setVar", {"ch_03", 0}),
                     tap("s03_ord1", "ordBtn_fnc1", {4, 4, "hint", "Lock"}),
                     tap("s03_ord2", "ordBtn_fnc1", {4, 4, "hint", "Lock"}),
                     tap("s03_ord3", "ordBtn_fnc1", {4, 4, "hint", "Lock"}),
                     tap("s03_ord4", "ordBtn_fnc1", {4, 4, "hint", "Lock"}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {109,
                 {
                     tap("s03_cashier", "GoToNo_fnc", {111, ""}),
                     tap("s03_getkey2", "getItem_fnc"),
                     tap("s03_xcloset", "CloseDC_fnc", {107}),
                 }},
                {110,
                 {
                     tap("s03_cashier", "GoToNo_fnc", {111, ""}),
                     tap("s03_xcloset", "CloseDC_fnc", {107}),
                 }},
                {111,
                 {
                     tap("s03_cashier1", "GoToCo2_fnc",
                         {when("ichar_03"), when("hint_pos_03"), 112, 113, 114, ""}),
                 }},
                {112,
                 {
                     runOn("chartxt1_03", "setText", {"A"}),
                     runOn("chartxt2_03", "setText", {"A"}),
                     runOn("chartxt3_03", "setText", {"A"}),
                     tap("s03_char1", "charBtn_fnc1"),
                     tap("s03_char2", "charBtn_fnc1"),
                     tap("s03_char3", "charBtn_fnc1"),
                     tap("s03_enter2", "checkChar_fnc1", {"OES", "Beepreset", "calc2", 113}),
                     tap("close1_btn", "closeBtn_fnc1"),
                 }},
                {113,
                 {
                     tap("s03_gethint", "getItem_fnc"),
                 }},
                {114, {}},
                {115,
                 {
                     runOn("s03_mskexit", "setVisible", {when("key2_test_03")}),
                     runOn("s03_mskexitleaf", "setVisible", {when("key2_test_03")}),
                     tap("s03_opendoor", "openDoor_fnc1"),
                 }},
                {116,
                 {
                     tap("s03_endlevel", "endLevel_fnc"),
                 }},
            },
        .clipFrames =
            {
                closeUpFrame(14, {tap("s03_usesharp", "f03_usesharp")}),
                closeUpFrame(15, {tap("s03_usesharp2", "f03_usesharp2")}),
                closeUpFrame(16, {}),
                closeUpFrame(17, {}),
                closeUpFrame(18, {}),
                closeUpFrame(20, {}),
            },
    };
}

}  // namespace

const ContentModule& room03() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference. Later calls do not run table() again.
    static const ContentModule module = makeRoomModule(table());
    return module;
}

}  // namespace keyhole
