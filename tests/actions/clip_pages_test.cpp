#include <gtest/gtest.h>

#include "rooms/room_table.h"
#include "support/action_room.h"
#include "support/fixture.h"

// A phone of three screens in a room's view: a button on the first two turns it on, the
// one on the last turns it back to the first. A clip within a clip turns on its own.
namespace keyhole::test {
namespace {

const std::string kAssets = R"(
stage frames=4
object s05_phonemc clip on=2-3 at=200,50,800,400 frames=3 layer=20
object s05_bo1 button in=s05_phonemc on=1-2 at=300,200,200,100 layer=21
object s05_bo2 button in=s05_phonemc on=3 at=300,200,200,100 layer=21
object s05_appmc clip in=s05_phonemc on=2 at=600,100,100,100 frames=2 layer=22
object s05_app button in=s05_appmc on=1 at=600,100,100,100 layer=23
)";

std::shared_ptr<const Content> build() {
    static const ContentModule sounds{
        .name = "sounds", .sounds = {{"Beep", "sndbeep"}, {"Beepreset", "sndbeepreset"}}};
    static const ContentModule room = makeRoomModule({
        .number = "05",
        .handlers =
            {
                {"f05_bo1", {run("turnPage", {"Beep"})}},
                {"f05_bo2", {run("firstPage", {"Beepreset"})}},
                {"f05_app", {run("turnPage", {""})}},
            },
        .frames = {{2, {}}, {3, {}}},
        .clipFrames =
            {
                {"s05_phonemc", 1, {tap("s05_bo1", "f05_bo1")}},
                {"s05_phonemc", 2, {tap("s05_bo1", "f05_bo1")}},
                {"s05_phonemc", 3, {tap("s05_bo2", "f05_bo2")}},
                {"s05_appmc", 1, {tap("s05_app", "f05_app")}},
            },
    });
    auto modules = genericModules();
    modules.push_back(&sounds);
    modules.push_back(&room);
    return buildFixture(kAssets, modules);
}

TEST(ClipPages, TurnOnPageByPageAndBackToTheFirst) {
    ScriptedRoom phone(build(), 2);
    EXPECT_EQ(phone.play("tap s05_bo1\nexpect s05_phonemc frame 2\ntap s05_bo1\n"
                         "expect s05_phonemc frame 3\n"),
              (std::vector<std::string>{"sound Beep", "sound Beep"}));
    EXPECT_EQ(phone.play("tap s05_bo2\nexpect s05_phonemc frame 1\n"),
              std::vector<std::string>{"sound Beepreset"});
    // Within the clip's span the screen a player turned to is kept.
    phone.play("tap s05_bo1\n");
    phone.stage().goToFrame(3);
    EXPECT_EQ(phone.play("expect s05_phonemc frame 2\n"), std::vector<std::string>{"frame 3"});
}

TEST(ClipPages, TurnTheClipTheButtonStandsIn) {
    ScriptedRoom phone(build(), 2);
    phone.play("tap s05_bo1\n");
    EXPECT_EQ(phone.play("tap s05_app\nexpect s05_appmc frame 2\nexpect s05_phonemc frame 2\n"),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace keyhole::test
