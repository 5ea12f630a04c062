#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_main.h"
#include "support/fixture.h"

namespace keyhole {
namespace {

// The solution a check on a panel frame is bound with, one entry per piece: the
// argument at `index` of the step on that frame running `action`.
std::vector<std::string> solutionOn(const Content& content, int frame, const std::string& action,
                                    std::size_t index) {
    for (const Step& step : content.stage().scripts[frame - 1]) {
        if (step.action != action || step.args.size() <= index) continue;
        const Arg& arg = step.args[index];
        if (arg.kind == Arg::Kind::List) return arg.items;
        std::vector<std::string> entries;
        for (char c : arg.text) entries.emplace_back(1, c);
        return entries;
    }
    ADD_FAILURE() << "frame " << frame << " binds no " << action;
    return {};
}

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
        if (c != ' ') entries.emplace_back(1, c);
    }
    return entries;
}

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
class Room02Sounds : public ::testing::Test {
  protected:
    Room02Sounds() {
        data_ = std::filesystem::temp_directory_path() /
                ("keyhole-room02-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        std::ofstream(data_ / "myStuff") << "keyhole-store 1\nlevel02=true\nlevel03=true\nend\n";
    }
    ~Room02Sounds() override { std::filesystem::remove_all(data_); }

    // Plays the lines from the room's overview and returns the sounds they make.
    std::vector<std::string> soundsOf(const std::vector<std::string>& lines) {
        std::string script =
            "wait 3000\ntap play_btn\ntap selectlvl_btn3\nexpect frame 55\necho @\n";
        for (const std::string& line : lines) script += line + "\n";
        HeadlessOptions options;
        options.assets = KEYHOLE_TEST_ASSETS;
        options.dataDir = data_;
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runHeadless(options, in, out, err), 0) << err.str() << out.str();
        std::istringstream events(out.str());
        std::vector<std::string> sounds;
        bool inRoom = false;
        for (std::string event; std::getline(events, event);) {
            if (event == "@") inRoom = true;
            if (inRoom && event.rfind("sound ", 0) == 0) sounds.push_back(event.substr(6));
        }
        return sounds;
    }

    std::filesystem::path data_;
};

std::vector<std::string> repeat(const std::string& line, int times) {
    return std::vector<std::string>(times, line);
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::vector<std::string> kTakeNoteAndPencil = {
    "tap s02_table",  "tap s02_book1",     "tap s02_gethint", "tap s02_back1",
    "tap s02_hanger", "tap s02_getpencil", "tap s02_back1",
};
const std::vector<std::string> kOpenWardrobe = joined({
    {"tap s02_wardrobe", "tap s02_1wd"},
    repeat("tap s02_lock1", 6),
    {"tap s02_lock2"},
    repeat("tap s02_lock3", 3),
    {"tap s02_enter1"},
});

TEST_F(Room02Sounds, MovingThingsAsideAndTakingThem) {
    EXPECT_EQ(soundsOf({"tap s02_table", "tap s02_book1", "tap s02_gethint", "tap s02_book2",
                        "tap s02_back1", "tap s02_hanger", "tap s02_getpencil", "tap s02_shoes1",
                        "tap s02_getsd2", "tap s02_shoes2", "tap s02_back1", "tap s02_bed",
                        "tap s02_pillow1", "tap s02_getsd1", "tap s02_pillow2"}),
              (std::vector<std::string>{"Move1", "Getitem", "Click", "Getitem", "Move1", "Getitem",
                                        "Click", "Getitem"}));
}

TEST_F(Room02Sounds, CombiningInTheCloseUps) {
    EXPECT_EQ(soundsOf(joined({kTakeNoteAndPencil,
                               {"tap s02_hint", "tap s02_pencil", "tap examine_mc/s02_usepencil",
                                "tap examine_mc/close1_btn", "tap s02_hint2",
                                "tap examine_mc/close1_btn", "tap s02_mirror", "tap s02_1drwr"},
                               repeat("tap s02_char1", 13),
                               repeat("tap s02_char3", 11),
                               repeat("tap s02_char4", 9),
                               {"tap s02_enter2", "tap s02_getcube", "tap s02_cube",
                                "tap examine_mc/s02_usecube"}})),
              joined({{"Move1", "Getitem", "Getitem", "Scratch"},
                      repeat("Lock", 33),
                      {"Opendrwr", "Getitem", "Click"}}));
}

TEST_F(Room02Sounds, TheLocksAndTheirContainers) {
    EXPECT_EQ(
        soundsOf(joined(
            {{"tap s02_wardrobe", "tap s02_1wd", "tap s02_enter1", "tap close1_btn",
              "tap s02_back1"},
             kOpenWardrobe,
             {"tap s02_clothes1", "tap s02_getkey1", "tap s02_clothes2", "tap s02_xwd",
              "tap s02_1wd",      "tap s02_back1",   "tap s02_mirror",   "tap s02_1drwr",
              "tap s02_enter2",   "tap s02_back1",   "tap s02_safe",     "tap s02_1safe",
              "tap s02_ang1",     "tap s02_enter3",  "tap s02_back1",    "tap s02_bed",
              "tap s02_1closet",  "tap s02_key1",    "tap s02_1closet",  "tap s02_xcloset"}})),
        joined({{"Closed"},
                repeat("Click", 10),
                {"Openwd", "Getitem", "Closesafe", "Closewd", "Openwd", "Beepreset", "Tick",
                 "Closed", "Closed", "Opencloset", "Closecloset"}}));
}

TEST_F(Room02Sounds, ThePictureAndTheTablet) {
    const std::vector<std::string> screwdriver = {
        "tap s02_hanger",
        "tap s02_shoes1",
        "tap s02_getsd2",
        "tap s02_back1",
        "tap s02_bed",
        "tap s02_pillow1",
        "tap s02_getsd1",
        "tap s02_sd1",
        "tap s02_sd2",
        "tap examine_mc/s02_usesd2",
        "tap examine_mc/close1_btn",
    };
    const std::vector<std::string> tablet = joined({
        {"tap s02_back1"},
        kOpenWardrobe,
        {"tap s02_clothes1", "tap s02_getkey1", "tap s02_back1", "tap s02_bed", "tap s02_key1",
         "tap s02_1closet", "tap s02_getipad"},
    });
    const std::vector<std::string> picture = {
        "tap s02_closetl",
        "tap s02_pic1",
        "tap s02_sd",
        "tap s02_usesd",
        "tap s02_openpic",
        "tap s02_getcard",
        "tap s02_xpic",
        "tap s02_ipad",
        "tap s02_card",
        "tap examine_mc/s02_usecard",
        "tap examine_mc/close1_btn",
        "tap s02_ipad2",
    };
    EXPECT_EQ(soundsOf(joined({screwdriver, tablet, picture})),
              joined({{"Move1", "Getitem", "Getitem", "Tick"},
                      repeat("Click", 10),
                      {"Openwd", "Getitem", "Opencloset", "Getitem", "Move1", "Tick", "Click",
                       "Getitem", "Closebox", "Click", "Lap1", "Lap1"}}));
}

TEST_F(Room02Sounds, TheSafeAndTheDoor) {
    EXPECT_EQ(soundsOf(joined({{"tap s02_safe", "tap s02_1safe"},
                               repeat("tap s02_ang1", 2),
                               repeat("tap s02_ang3", 6),
                               {"tap s02_enter3", "tap s02_getkey2", "tap s02_xsafe",
                                "tap s02_1safe", "tap s02_back1", "tap s02_door",
                                "tap s02_opendoor", "tap s02_key2", "tap s02_opendoor"}})),
              joined({repeat("Tick", 8),
                      {"Opensafe", "Getitem", "Closesafe", "Opensafe", "Closed", "Opendoor"}}));
}

}  // namespace
}  // namespace keyhole
