/*
 * Plays the garden room from the level menu and compares the exact events, sounds and frame
 * changes, that a tap causes. Strings of object names serve as routes: one brings a fresh game to
 * the wanted state, its events are discarded, and the tap under test follows. Longer routes are
 * joined from shorter ones, so a change to an early route affects the cases built on it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/game_test.h"

// What the garden sounds like: the playthroughs under tests/scripts/rooms/room01 follow
// the moves and the state, these cases the sound of each kind of tap.
namespace keyhole {
namespace {

// Taps that lead from the overview to a place or a state, to be joined.
namespace path {
// Each route ends in a blank so that another can follow directly. They are initialised from top to
// bottom, so a route must stand below the ones it uses. This one returns to the overview.
const std::string note = "s01_woods s01_wood1 s01_gethint s01_back1 ";
const std::string ring = "s01_lion1 s01_movelion1 s01_getring s01_back1 ";
// The ring route ends on the overview, from where the statues can be reached; this one stops at
// the safe with the ring fitted.
const std::string ringInSafe = ring + "s01_statues s01_safe s01_ring s01_usering ";
const std::string boxLock = "s01_statues s01_cuffin s01_1box ";
// The three wheels get two, one and six taps before the enter key.
const std::string box1Open = boxLock +
                             "s01_mov1 s01_mov1 s01_mov2 s01_mov3 s01_mov3 s01_mov3 s01_mov3 "
                             "s01_mov3 s01_mov3 s01_enter1 ";
// Box 2 is reached from inside the open box 1. Its buttons get five, one and two taps.
const std::string box2Open =
    box1Open +
    "s01_2box s01_col1 s01_col1 s01_col1 s01_col1 s01_col1 s01_col2 s01_col3 "
    "s01_col3 s01_enter2 ";
// The closet is reached from the safe with the ring in place, and its buttons go in the order 1,
// 2, 3.
const std::string closetOpen = ringInSafe + "s01_1closet s01_ord1 s01_ord2 s01_ord3 ";
}  // namespace path

class Room01Test : public test::GameTest {
protected:
    void SetUp() override { start(); }

    // A fresh game, on the garden's overview.
    void start() {
        // The menu's second level is this room, and level02 has to be saved as unlocked for its
        // button to lead here.
        toMenu(test::shippedContent(), {{"level02", true}});
        play("play_btn selectlvl_btn2");
        ASSERT_EQ(stage_->frame(), 20);
        // Drops what the menu caused, so a case sees its own events only.
        events();
    }

    void play(const std::string& taps) {
        // Names are split at white space, so the blank at the end of a route adds no empty tap.
        std::istringstream in(taps);
        for (std::string name; in >> name;) tap(name);
    }
};

TEST_F(Room01Test, EachKindOfTapSoundsAsItShould) {
    struct Case {
        std::string name;
        std::string given;
        std::string when;
        std::vector<std::string> events;
    };
    // Each row gives a label, the route to the state, the tap under test and the events it must
    // cause. An empty list means the tap does nothing that is recorded, such as using the socket
    // with no item selected. Lists are compared whole and in order, so an extra sound fails too.
    const Case cases[] = {
        {"logs pulled away", "s01_woods", "s01_wood1", {"sound Move1", "frame 41"}},
        {"logs put back", "s01_woods s01_wood1", "s01_wood2", {"sound Closebox", "frame 40"}},
        {"the note taken", "s01_woods s01_wood1", "s01_gethint", {"sound Getitem", "frame 42"}},
        {"the tiger opened", "s01_tiger", "s01_tiger1", {"sound Opensafe", "frame 38"}},
        {"the tiger shut", "s01_tiger s01_tiger1", "s01_tiger2", {"sound Movechair", "frame 37"}},
        {"the statue put back",
         "s01_statues s01_statue2 s01_movestatue2",
         "s01_xstatue2",
         {"sound Openbox", "frame 22"}},
        {"the pot pushed",
         "s01_statues s01_safe s01_pots",
         "s01_pot1",
         {"sound Move1", "frame 36"}},
        {"the pot put back",
         "s01_statues s01_safe s01_pots s01_pot1",
         "s01_pot2",
         {"sound Movechair", "frame 35"}},
        {"a lion put back",
         "s01_lion2 s01_movelion2",
         "s01_xlion2",
         {"sound Closebox", "frame 43"}},
        {"the ring fitted",
         path::ring + "s01_statues s01_safe s01_ring",
         "s01_usering",
         {"sound Tick", "frame 31"}},
        {"the socket with nothing selected", "s01_statues s01_safe", "s01_usering", {}},
        {"the note scrubbed",
         path::note + "s01_tiger s01_tiger1 s01_getbrush s01_hint s01_brush",
         "s01_usebrush",
         {"sound Scratch"}},
        {"the note rubbed without the brush", path::note + "s01_hint", "s01_usebrush", {}},
        {"a symbol wheel turned", path::boxLock, "s01_mov1", {"sound Lock"}},
        {"wrong symbols", path::boxLock + "s01_mov1", "s01_enter1", {"sound Closed"}},
        {"box 1 unlocked", path::box1Open + "s01_xbox", "s01_1box", {"sound Openbox", "frame 26"}},
        {"box 1 shut", path::box1Open, "s01_xbox", {"sound Closebox", "frame 24"}},
        {"the lens taken in place", path::box1Open, "s01_getglass", {"sound Getitem"}},
        {"the lens taken again",
         path::box1Open + "s01_getglass s01_xbox s01_1box",
         "s01_getglass",
         {}},
        {"a colour button", path::box1Open + "s01_2box", "s01_col2", {"sound Lock"}},
        {"wrong colours", path::box1Open + "s01_2box s01_col1", "s01_enter2", {"sound Closed"}},
        {"box 2 shut inside box 1",
         path::box2Open + "s01_getkey2",
         "s01_cbox",
         {"sound Closebox", "frame 26"}},
        {"a sequence button", path::ringInSafe + "s01_1closet", "s01_ord5", {"sound Lock"}},
        {"the sequence completed",
         path::ringInSafe + "s01_1closet s01_ord1 s01_ord2",
         "s01_ord3",
         {"sound Lock", "sound Opencloset", "frame 33"}},
        {"the closet shut",
         path::closetOpen + "s01_getscope",
         "s01_xcloset",
         {"sound Closecloset", "frame 31"}},
        {"the unlocked closet",
         path::closetOpen + "s01_getscope s01_xcloset",
         "s01_1closet",
         {"sound Opencloset", "frame 34"}},
        {"the door without its key", "s01_door", "s01_opendoor", {"sound Closed"}},
        {"the door key turned",
         path::box2Open + "s01_getkey2 s01_back2 s01_back1 s01_door s01_key2",
         "s01_opendoor",
         {"sound Opendoor", "frame 53"}},
        {"the garden left for the car",
         path::box2Open + "s01_getkey2 s01_back2 s01_back1 s01_door s01_key2 s01_opendoor",
         "s01_endlevel",
         {"save level03 true", "frame 55"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for every row keeps items and opened locks from leaking into the next one.
        start();
        play(c.given);
        events();
        play(c.when);
        EXPECT_EQ(events(), c.events);
    }
}

// The telescope: the lens fits only in the close-up, the whole telescope only on the
// stand, and the view through it hums.
TEST_F(Room01Test, TheTelescopeIsMadeThenUsed) {
    // Both parts must be fetched first. The first half comes back to the overview because the box
    // route starts there.
    play(path::closetOpen + "s01_getscope s01_back2 s01_back1 " + path::box1Open +
         "s01_getglass s01_back2 s01_back1 s01_telescope");
    events();
    // Both parts are carried, but nothing is selected and the telescope is not yet made, so the
    // stand does not react.
    tap("s01_usescope2");
    EXPECT_EQ(events(), std::vector<std::string>{});
    play("s01_scope s01_glass s01_useglass");
    EXPECT_EQ(events(), std::vector<std::string>{"sound Tick"});
    // The close-up is shut before the finished telescope, now s01_scope2, is selected and put on
    // the stand.
    play("examine_mc/close1_btn s01_scope2 s01_usescope2");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Tick", "frame 49"}));
    tap("s01_usescopex");
    EXPECT_EQ(events(), (std::vector<std::string>{"sound Lap1", "frame 50"}));
}

}  // namespace
}  // namespace keyhole
