/*
 * Runs the built program as a child process and judges it by its exit status, its printed output
 * and what it leaves behind. The fixture gives each test an emptied scratch folder; scripts and
 * settings are written there first, and their paths then go into the command line. Only the
 * screenshot test starts SDL in the test process too, to decode the picture the child wrote.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/draw_style.h"
#include "platform/desktop/sdl_handles.h"
#include "support/http_server.h"
#include "support/offscreen_sdl.h"
#include "support/processes.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

namespace fs = std::filesystem;

using test::Finished;
using test::runCommand;
using test::runKeyhole;

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder's, so tests running side by side in separate
        // processes do not wipe each other's files. Clearing it before use matters as well: a run
        // that was killed never reached TearDown.
        dir_ = test::scratchFolder(
            "keyhole-binary-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file, so a child started afterwards reads the whole text.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(BinaryTest, ScreenshotOfAScriptShowsTheMainMenu) {
    const auto script = write("boot.khs", "wait 3000\nexpect frame 5\n");
    const Finished run =
        runKeyhole("--script " + script.string() + " --screenshot " + (dir_ / "menu.png").string() +
                   " --data-dir " + (dir_ / "data").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frame 5 mm"), std::string::npos) << run.output;

    test::offscreenSdl();
    desktop::SurfaceHandle loaded(IMG_Load((dir_ / "menu.png").c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // Fixes the pixel layout that `at` decodes, whatever the PNG holds: one 32-bit value a pixel,
    // red in bits 16-23, green in 8-15 and blue in 0-7.
    desktop::SurfaceHandle picture(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(picture->w, 1280);
    ASSERT_EQ(picture->h, 720);
    auto at = [&](int x, int y) {
        // The pitch counts bytes and may include padding, so a row is pitch / 4 values. With a
        // pitch of 5120, (510, 272) is value 272 * 1280 + 510 = 348670.
        const Uint32 p = static_cast<const Uint32*>(picture->pixels)[y * picture->pitch / 4 + x];
        return desktop::Colour{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                               static_cast<Uint8>(p), 255};
    };
    // Inside the play button's margin (at=490,230,300,84), and the dimmed resume button's.
    const desktop::Colour button = desktop::defaultDrawStyle().buttonFill;
    // The play button covers x 490-790 and y 230-314, so this point lies 20 in from its left edge
    // at half its height.
    const desktop::Colour play = at(510, 272), resume = at(510, 382);
    // The three channels together may be off by 9, say 3 each, while the resume button has to
    // differ by more than 40 in blue alone, so one drawn at full strength fails.
    EXPECT_LE(
        std::abs(play.r - button.r) + std::abs(play.g - button.g) + std::abs(play.b - button.b), 9);
    EXPECT_GT(std::abs(resume.b - button.b), 40);
}

TEST_F(BinaryTest, WithoutADisplayItSaysSoAndPointsAtHeadless) {
    // The display's driver failing, and SDL falling back on drawing into memory.
    for (const char* environment : {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                                    "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}) {
        // Should the program start after all, `timeout` ends it after ten seconds with status 124,
        // so the check for 2 fails instead of the test hanging.
        const Finished run =
            runCommand(std::string("env ") + environment +
                       " timeout 10 '" KEYHOLE_BINARY "' --data-dir " + (dir_ / "data").string());
        EXPECT_EQ(run.status, 2) << environment;
        EXPECT_NE(run.output.find("keyhole: no display"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    }
}

TEST_F(BinaryTest, TheWindowBootsAndEndsCleanlyWhenTheSystemEndsIt) {
    // SDL turns the terminate signal into the window's close.
    const Finished run = runCommand(
        "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
        "SDL_AUDIODRIVER=dummy timeout "
        "--preserve-status -s TERM 4 '" KEYHOLE_BINARY "' --data-dir " +
        (dir_ / "data").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

TEST_F(BinaryTest, AnAuthorStartsWhereAskedAndThenPlaysInTheWindow) {
    const auto menu = write("menu.khs", "tap play_btn\nexpect frame 9\n");
    const auto unreadable = write("unreadable.khs", "tap\n");
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    // The cases expecting 0 run until the terminate signal comes after two seconds; those
    // expecting 2 give up by themselves. `says` is looked for as one piece, so its lines must
    // follow each other directly: in the third case the script's tap gives "sound Btn" and then
    // frame 9.
    const Case cases[] = {
        // Through the start-up and the level's entry to the safe of room 01.
        {"--goto 30", 0, "frame 20 per\nframe 30\n"},
        {"--goto lvls", 0, "frame 9 lvls\n"},
        {"--goto mm --state " + menu.string(), 0, "frame 5 mm\nsound Btn\nframe 9 lvls\n"},
        {"--goto 54", 2, "--goto 54: frame 54 has no scene script"},
        {"--goto nowhere", 2, "no frame carries that label"},
        {"--state " + unreadable.string(), 2, "line 1: cannot read 'tap'"},
    };
    for (const Case& c : cases) {
        const Finished run = runCommand(
            "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
            "SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy timeout --preserve-status -s "
            "TERM 2 '" KEYHOLE_BINARY "' --author --data-dir " +
            (dir_ / "data").string() + " " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST_F(BinaryTest, OptionsThatDoNotGoTogetherAreRefused) {
    for (const char* arguments :
         {"--script x.khs", "--screenshot x.png", "--headless --screenshot x.png", "somescript",
          "--headless --fullscreen", "--frobnicate", "--goto 30", "--state x.khs",
          "--headless --author", "--author --goto 30 --state x.khs --screenshot x.png"}) {
        // Some of these options are fine in company: the first test passes --script and
        // --screenshot together, but either one alone is refused here.
        const Finished run = runKeyhole(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << arguments << ": " << run.output;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(runKeyhole("--version").output.rfind("keyhole ", 0), 0u);
    EXPECT_EQ(runKeyhole("--help").status, 0);
}

// A headless run costs what a bare process costs: the window's and the network's
// libraries come in only with the modules that need them, and --network brings its own.
TEST_F(BinaryTest, HeadlessRunsLeaveTheWindowAndTheNetworkOutUnlessAsked) {
    // `ldd` lists what the loader brings in with the executable, indirect dependencies included. A
    // module opened later at run time does not show, which is why real runs follow.
    const Finished linked = runCommand("ldd '" KEYHOLE_BINARY "'");
    ASSERT_EQ(linked.status, 0) << linked.output;
    for (const char* library : {"libSDL2", "libcurl", "libpugixml"}) {
        EXPECT_EQ(linked.output.find(library), std::string::npos) << library << linked.output;
    }
    test::HttpServer server;
    server.serve("/probe", "");
    write("settings.conf", "reachability_probe = " + server.url("/probe") + "\n");
    const fs::path script =
        write("promotion.khs", "wait 3000\ntap options_btn\ntap moregames_btn\nwait 2000\n");
    const std::string common = "--headless --data-dir '" + dir_.string() + "' --settings '" +
                               (dir_ / "settings.conf").string() + "' ";
    // Both runs share script, settings and data folder, so --network is the only difference. The
    // run without it goes first, while the server's count is still 0.
    EXPECT_EQ(runKeyhole(common + "'" + script.string() + "'").status, 0);
    EXPECT_EQ(server.requests("/probe"), 0);
    const Finished reached = runKeyhole(common + "--network '" + script.string() + "'");
    EXPECT_EQ(reached.status, 0) << reached.output;
    EXPECT_GE(server.requests("/probe"), 1);
}

}  // namespace
}  // namespace keyhole
