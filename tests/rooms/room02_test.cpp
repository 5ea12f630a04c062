/*
 * Compares room 2's written clues with the solutions its locks check, then plays the room by taps
 * and compares the sounds. The clue test works on the shipped content alone: it reads solutions
 * out of the frames' scripts and clues out of the placed objects, and both come back as lists with
 * one entry per piece. The sound tests run a game from the menu to the room's overview, feed
 * soundsOf a string of object names separated by spaces, and match the sounds left in the event
 * log. Item and lock state carries over from tap to tap, so the order of the names matters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/game_test.h"

namespace keyhole {
namespace {

// The solution a check on a panel frame is bound with, one entry per piece: the
// argument at `index` of the step on that frame running `action`.
std::vector<std::string> solutionOn(const Content& content, int frame, const std::string& action,
                                    std::size_t index) {
    // Frames count from 1 and the scripts from 0, hence the minus one. The first step that matches
    // wins, and one with too few arguments is passed over.
    for (const Step& step : content.stage().scripts[frame - 1]) {
        if (step.action != action || step.args.size() <= index) continue;
        const Arg& arg = step.args[index];
        // A list argument already has one entry per piece. A plain text is split into characters,
        // so "123" gives "1", "2", "3" and can be compared with a clue in the same form.
        if (arg.kind == Arg::Kind::List) return arg.items;
        std::vector<std::string> entries;
        for (char c : arg.text) entries.emplace_back(1, c);
        return entries;
    }
    // The failure does not stop the test, so the caller still gets a list, an empty one, to
    // compare.
    ADD_FAILURE() << "frame " << frame << " binds no " << action;
    return {};
}

// Reports a missing object as a test failure and returns null, which callers must check. When a
// name is placed more than once, the first placement is taken. The pointer leads into the content,
// so it must not outlive it.
const Placement* placed(const Content& content, const std::string& name) {
    const auto& ids = content.placementsNamed(name);
    if (ids.empty()) {
        ADD_FAILURE() << name << " is not placed";
        return nullptr;
    }
    return &content.placements[ids.front()];
}

// What a drawn clue tells the player, one entry per piece of its lock.
std::vector<std::string> writtenClue(const Content& content, const std::string& name) {
    const Placement* clue = placed(content, name);
    if (!clue || !clue->art.count("clue")) return {};
    std::vector<std::string> entries;
    for (char c : clue->art.at("clue")) {
        // Spaces only set the characters of a clue apart. The solution has no entry for them.
        if (c != ' ') entries.emplace_back(1, c);
    }
    return entries;
}

// The angles of the three arrows, in the order of their numbers, as whole degrees in text, because
// the solution's entries are texts too. An arrow that is not placed is reported and left out,
// which also makes the list too short to match.
std::vector<std::string> drawnArrows(const Content& content) {
    std::vector<std::string> angles;
    for (const char* name : {"s02_arrow1", "s02_arrow2", "s02_arrow3"}) {
        const Placement* arrow = placed(content, name);
        if (arrow) angles.push_back(std::to_string(static_cast<int>(arrow->rotation)));
    }
    return angles;
}

// A player who reads the clues in the close-ups must be able to open every lock.
TEST(Room02, CluesShowTheSolutionsTheLocksCheck) {
    const auto content = test::shippedContent();
    ASSERT_TRUE(content);
    EXPECT_EQ(writtenClue(*content, "s02_rubbednote"),
              solutionOn(*content, 70, "checkCode_fnc1", 1));
    EXPECT_EQ(writtenClue(*content, "s02_tableton"), solutionOn(*content, 78, "checkChar_fnc1", 0));
    EXPECT_EQ(drawnArrows(*content), solutionOn(*content, 82, "checkAng_fnc1", 0));
}

// The sounds a player hears in the room, from its overview on.
class Room02Sounds : public test::GameTest {
protected:
    // The third button of the level list leads to frame 55, where the paths below begin. The last
    // call empties the event log, so that the sounds of the menu do not count among those of a
    // test.
    void SetUp() override {
        toMenu(test::shippedContent(), {{"level02", true}, {"level03", true}});
        tap("play_btn");
        tap("selectlvl_btn3");
        ASSERT_EQ(stage_->frame(), 55);
        events();
    }

    // The sounds of the taps, in order.
    std::vector<std::string> soundsOf(const std::string& taps) {
        std::istringstream in(taps);
        // A name with a slash, such as examine_mc/s02_usepencil, is an object inside a clip. It
        // still counts as a single tap, since the string is split at white space alone.
        for (std::string name; in >> name;) tap(name);
        std::vector<std::string> sounds;
        for (const std::string& event : events()) {
            // Other events, such as a change of frame, are dropped. The six characters cut off are
            // "sound " with its space, so "sound Tick" becomes "Tick".
            if (event.rfind("sound ", 0) == 0) sounds.push_back(event.substr(6));
        }
        return sounds;
    }
};

// Ends in a space after the last name too, so that more taps can be appended directly. The path
// strings below keep to the same rule.
std::string times(int count, const std::string& name) {
    std::string taps;
    for (int k = 0; k < count; ++k) taps += name + " ";
    return taps;
}

// Round brackets are needed here: they ask for count copies of the sound.
std::vector<std::string> heard(int count, const std::string& sound) {
    return std::vector<std::string>(count, sound);
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Taps that lead from the overview to a state, to be joined.
namespace path {
// Ends back at the overview, so another path can follow it. The three paths below end at an opened
// container instead.
const std::string noteAndPencil =
    "s02_table s02_book1 s02_gethint s02_back1 s02_hanger s02_getpencil s02_back1 ";
// Ten taps on the lock's wheels, 6 + 1 + 3, then the enter button. The tests expect one Click for
// each of the ten before Openwd.
const std::string wardrobeOpen = "s02_wardrobe s02_1wd " + times(6, "s02_lock1") + "s02_lock2 " +
                                 times(3, "s02_lock3") + "s02_enter1 ";
// 13 + 11 + 9 makes the 33 Lock sounds that the close-up test expects. s02_char2 is not tapped, so
// that place keeps the character it starts with.
const std::string drawerOpen = "s02_mirror s02_1drwr " + times(13, "s02_char1") +
                               times(11, "s02_char3") + times(9, "s02_char4") + "s02_enter2 ";
// 2 + 6 makes the eight Tick sounds of the last test. The second arrow is left at its starting
// angle.
const std::string safeOpen =
    "s02_safe s02_1safe " + times(2, "s02_ang1") + times(6, "s02_ang3") + "s02_enter3 ";
}  // namespace path

// Fifteen taps give eight sounds. The whole list is compared, so a tap that should be silent, such
// as a back button or the pillow, would break the match if it made a sound.
TEST_F(Room02Sounds, MovingThingsAsideAndTakingThem) {
    EXPECT_EQ(soundsOf("s02_table s02_book1 s02_gethint s02_book2 s02_back1 s02_hanger "
                       "s02_getpencil s02_shoes1 s02_getsd2 s02_shoes2 s02_back1 s02_bed "
                       "s02_pillow1 s02_getsd1 s02_pillow2"),
              (std::vector<std::string>{"Move1", "Getitem", "Click", "Getitem", "Move1", "Getitem",
                                        "Click", "Getitem"}));
}

// The note and the pencil must be taken before the close-up can combine them, and the drawer must
// be open before the cube can be taken. The 33 Lock sounds belong to the drawer's characters.
TEST_F(Room02Sounds, CombiningInTheCloseUps) {
    EXPECT_EQ(soundsOf(path::noteAndPencil +
                       "s02_hint s02_pencil examine_mc/s02_usepencil examine_mc/close1_btn "
                       "s02_hint2 examine_mc/close1_btn " +
                       path::drawerOpen + "s02_getcube s02_cube examine_mc/s02_usecube"),
              joined({{"Move1", "Getitem", "Getitem", "Scratch"},
                      heard(33, "Lock"),
                      {"Opendrwr", "Getitem", "Click"}}));
}

// Tries the containers locked as well as open. The first Closed is the wardrobe's enter button
// before any wheel has moved, while the drawer answers a wrong entry with Beepreset instead. After
// s02_xwd has shut the wardrobe, s02_1wd gives Openwd at once, with no new code. The closet gives
// Closed until s02_key1 is tapped first.
TEST_F(Room02Sounds, TheLocksAndTheirContainers) {
    EXPECT_EQ(
        soundsOf("s02_wardrobe s02_1wd s02_enter1 close1_btn s02_back1 " + path::wardrobeOpen +
                 "s02_clothes1 s02_getkey1 s02_clothes2 s02_xwd s02_1wd s02_back1 "
                 "s02_mirror s02_1drwr s02_enter2 s02_back1 s02_safe s02_1safe s02_ang1 "
                 "s02_enter3 s02_back1 s02_bed s02_1closet s02_key1 s02_1closet "
                 "s02_xcloset"),
        joined({{"Closed"},
                heard(10, "Click"),
                {"Openwd", "Getitem", "Closesafe", "Closewd", "Openwd", "Beepreset", "Tick",
                 "Closed", "Closed", "Opencloset", "Closecloset"}}));
}

// The wardrobe comes in the middle because the key in it opens the closet, where the tablet lies.
// The finds from the shoes and the pillow must be combined before s02_sd can be used behind the
// picture.
TEST_F(Room02Sounds, ThePictureAndTheTablet) {
    EXPECT_EQ(
        soundsOf("s02_hanger s02_shoes1 s02_getsd2 s02_back1 s02_bed s02_pillow1 s02_getsd1 "
                 "s02_sd1 s02_sd2 examine_mc/s02_usesd2 examine_mc/close1_btn s02_back1 " +
                 path::wardrobeOpen +
                 "s02_clothes1 s02_getkey1 s02_back1 s02_bed s02_key1 s02_1closet s02_getipad "
                 "s02_closetl s02_pic1 s02_sd s02_usesd s02_openpic s02_getcard s02_xpic "
                 "s02_ipad s02_card examine_mc/s02_usecard examine_mc/close1_btn s02_ipad2"),
        joined({{"Move1", "Getitem", "Getitem", "Tick"},
                heard(10, "Click"),
                {"Openwd", "Getitem", "Opencloset", "Getitem", "Move1", "Tick", "Click", "Getitem",
                 "Closebox", "Click", "Lap1", "Lap1"}}));
}

// Once opened, the safe opens again without its arrows being set: Closesafe is followed by
// Opensafe with no Tick between. The door gives Closed until the key from the safe is tapped.
TEST_F(Room02Sounds, TheSafeAndTheDoor) {
    EXPECT_EQ(
        soundsOf(path::safeOpen + "s02_getkey2 s02_xsafe s02_1safe s02_back1 s02_door s02_opendoor "
                                  "s02_key2 s02_opendoor"),
        joined({heard(8, "Tick"),
                {"Opensafe", "Getitem", "Closesafe", "Opensafe", "Closed", "Opendoor"}}));
}

}  // namespace
}  // namespace keyhole
