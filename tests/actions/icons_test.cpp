#include <gtest/gtest.h>

#include "actions/resets.h"
#include "rooms/room_table.h"
#include "support/action_room.h"
#include "support/fixture.h"

namespace keyhole::test {
namespace {

// Every way an icon is shown, and what else that way changes.
struct ShowingRoute {
    std::string name;
    std::string icon;
    std::string given;
    std::string when;  // shows the icon; its expects hold whether or not the icon is spent
};

const std::string kScopeOpen = hold::scope + hold::lens + "tap s05_scope\ntap s05_lens\n";
const std::string kHintOpen = hold::hint + hold::pen + "tap s05_hint\ntap s05_pen\n";

const std::vector<ShowingRoute>& routes() {
    static const std::vector<ShowingRoute> all = {
        {"taken", "s05_ring", "tap s05_drawer\ntap s05_1drwr\n",
         "tap s05_getring\nexpect var ring_pos_05 true\nexpect frame 5\n"},
        {"taken in place", "s05_lens", "",
         "tap s05_getlens\nexpect var lens_pos_05 true\nexpect s05_msklens visible false\n"},
        {"handed back", "s05_note", "tap s05_desk\ntap s05_deskdrawer\n",
         "tap s05_getnote\nexpect frame 19\n"},
        {"a first piece", "s05_bat", "tap s05_pieces\n",
         "tap s05_getbat1\nexpect var bat1_pos_05 true\n"},
        {"a set completed", "s05_bats",
         "tap s05_pieces\ntap s05_getbat1\ntap s05_back1\ntap s05_pieces\n",
         "tap s05_getbat2\nexpect var bat2_pos_05 true\nexpect s05_bat visible false\n"},
        {"a set grown to two", "s05_gem2",
         "tap s05_pieces\ntap s05_getgem3\ntap s05_back1\ntap s05_pieces\n",
         "tap s05_getgem1\nexpect var gem1_pos_05 true\nexpect s05_gem1 visible false\n"},
        {"combined", "s05_scope2", kScopeOpen,
         "tap s05_uselens\nexpect s05_scope visible false\nexpect s05_lens visible false\n"
         "expect var lens_foc_05 false\nexpect examine_mc frame 3\n"},
        {"combined and closed", "s05_hint2", kHintOpen,
         "tap s05_usepen\nexpect s05_hint visible false\nexpect s05_pen visible false\n"
         "expect examine_mc visible false\n"},
        {"extracted", "s05_coin", hold::box + "tap s05_box\n",
         "tap s05_getcoin\nexpect s05_box visible false\nexpect examine_mc visible false\n"},
    };
    return all;
}

// A clue whose puzzle is solved stays hidden whatever would show it, while every other
// effect of the showing action happens as usual.
TEST(Icons, ASpentClueStaysHiddenWhateverWouldShowIt) {
    for (const ShowingRoute& route : routes()) {
        for (const bool spent : {false, true}) {
            SCOPED_TRACE(route.name + (spent ? ", spent first" : ""));
            ActionRoom room;
            room.play(route.given);
            if (spent) {
                room.stage().spendIcon(room.stage().find(route.icon));
            }
            room.play(route.when + "expect " + route.icon + " visible " +
                      (spent ? "false" : "true") + "\n");
        }
    }
}

// As when a lock is solved before its clue was made: the clue's icon never appears, and
// it may appear again only in a level started afresh.
TEST(Icons, APuzzleSolvedBeforeItsClueWasMadeSpendsIt) {
    ActionRoom room;
    room.play("tap s05_safe\ntap s05_3safe\ntap s05_enter\ntap s05_back1\n");
    room.play(kHintOpen + "tap s05_usepen\n" +
              "expect s05_hint2 visible false\nexpect s05_hint visible false\n"
              "expect s05_pen visible false\n");

    Stage& stage = room.stage();
    hideObjects(stage);
    clearSelection(stage);
    clearRoomVariables(stage);
    room.play("tap s05_drawer\ntap s05_back1\n" + kHintOpen + "tap s05_usepen\n" +
              "expect s05_hint2 visible true\n");
}

// A view that uses an item up puts its icon away: taken only afterwards, the item leaves
// its icon hidden, and the slot it shares with the door key shows the key alone.
TEST(Icons, AnIconPutAwayByAViewStaysHiddenWhenItsItemIsTakenAfterwards) {
    static const ContentModule sounds{.name = "sounds", .sounds = {{"Getitem", "sndgetitem"}}};
    static const ContentModule room = makeRoomModule({
        .number = "07",
        .items = {{.name = "tab", .slot = 1, .taken = true},
                  {.name = "key2", .slot = 1, .taken = true}},
        .frames = {{2,
                    {tap("s07_table", "GoToNo_fnc", {3, ""}),
                     tap("s07_closet", "GoToNo_fnc", {5, ""})}},
                   {3, {tap("s07_gettab", "getItem_fnc")}},
                   {4, {tap("s07_back", "GoToNo_fnc", {2, ""})}},
                   {5, {runOn("s07_tab", "spendIcon"), tap("s07_getkey2", "getItem_fnc")}},
                   {6, {tap("s07_back", "GoToNo_fnc", {2, ""})}}},
    });
    const std::string assets =
        "stage frames=10\n"
        "object examine_mc clip on=1-10 at=120,30,1040,560 frames=3 "
        "visible=false layer=50\n" +
        inventoryBar(10) +
        "object s07_table button on=2 at=100,100,100,100 layer=10\n"
        "object s07_closet button on=2 at=300,100,100,100 layer=10\n"
        "object s07_gettab button on=3 at=100,100,100,100 layer=10\n"
        "object s07_getkey2 button on=5 at=100,100,100,100 layer=10\n"
        "object s07_back button on=4,6 at=0,500,100,80 layer=10\n";
    auto modules = genericModules();
    modules.push_back(&sounds);
    modules.push_back(&room);
    const auto content = buildFixture(assets, modules);

    ScriptedRoom takenFirst(content, 2);
    takenFirst.play(
        "tap s07_table\ntap s07_gettab\nexpect s07_tab visible true\ntap s07_back\n"
        "tap s07_closet\nexpect s07_tab visible false\ntap s07_getkey2\n"
        "expect s07_key2 visible true\n");

    ScriptedRoom takenAfterwards(content, 2);
    takenAfterwards.play(
        "tap s07_closet\ntap s07_getkey2\ntap s07_back\ntap s07_table\n"
        "tap s07_gettab\nexpect var tab_pos_07 true\nexpect frame 4\n"
        "expect s07_tab visible false\nexpect s07_key2 visible true\n");
}

// An icon is one object for the whole run, bound once at start-up, but it is listed for
// drawing and taps only on frame 1 and its own room's frames: the main menu and the
// other rooms carry none of it, and it keeps its state and bindings across them.
TEST(Icons, AnIconIsListedOnlyWithItsRoomAndLivesTheWholeRun) {
    Stage stage(shippedContent(), {}, 1);
    stage.launch();
    stage.advanceTime(3000);
    const ObjectId ring = stage.find("s01_ring");
    ASSERT_NE(ring, kNoObject);
    const std::size_t bindings = stage.object(ring).bindings.size();
    ASSERT_GT(bindings, 0u);
    auto listed = [&] {
        const auto list = stage.drawList();
        return std::find(list.begin(), list.end(), ring) != list.end();
    };
    EXPECT_FALSE(listed()) << "the main menu";
    stage.goToFrame(20);
    EXPECT_TRUE(listed()) << "room 01";
    stage.object(ring).visible = true;
    for (const int frame : {5, 55, 33}) {
        stage.goToFrame(frame);
        EXPECT_EQ(listed(), frame == 33) << frame;
        EXPECT_TRUE(stage.standing(ring)) << frame;
        EXPECT_TRUE(stage.object(ring).visible) << frame;
        EXPECT_EQ(stage.object(ring).bindings.size(), bindings) << frame;
    }
}

}  // namespace
}  // namespace keyhole::test
