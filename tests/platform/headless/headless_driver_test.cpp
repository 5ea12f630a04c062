/*
 * Plays the headless game from a script held in a string and checks what a caller of runHeadless
 * can observe: the exit status, the event text and the error text. A fixture gives each test its
 * own scratch folder, and run() plays one fresh game whose data folder lies below it. Tests that
 * need a damaged store, a blocked data folder or a faulty asset package put it on disk before they
 * call run(). Status 0 stands for a script that passed, 1 for a failed expectation and 2 for a
 * script line or asset package that could not be read.
 */
#include "platform/headless/headless_main.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/front_ends/front_ends.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

struct DriverRun {
    int status = 0;
    std::string out;
    std::string err;
};

class HeadlessDriverTest : public ::testing::Test {
protected:
    HeadlessDriverTest() {
        // The test's own name is part of the folder name, so tests running at the same time do not
        // share files. Clearing the folder first drops what an aborted earlier run may have left,
        // since such a run never reaches the destructor.
        dir_ = test::scratchFolder(
            "keyhole-headless-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~HeadlessDriverTest() override { std::filesystem::remove_all(dir_); }

    DriverRun run(const std::string& script, std::filesystem::path assets = KEYHOLE_TEST_ASSETS) {
        HeadlessOptions options;
        options.assets = std::move(assets);
        // The data folder is not created here, which lets a test leave it absent, fill it
        // beforehand or put a plain file in its place.
        options.dataDir = dir_ / "data";
        options.addressParser = addressParser;
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        const int status = runHeadless(options, in, out, err);
        return {status, out.str(), err.str()};
    }

    std::filesystem::path dir_;
};

TEST_F(HeadlessDriverTest, PrintsEachEventAsItHappens) {
    const DriverRun r =
        run("# from launch to the main menu\n"
            "\n"
            "wait 3000\n"
            "expect frame 5\n"
            "tap soundfxoff_btn\n"
            "background\n"
            "tap musicfxoff_btn\n"
            "echo done  here\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The comment, the blank line, the wait, the met expectation and "background" print nothing of
    // their own. Saving comes before its effect: the first tap prints "save isnd true" and then
    // "volume 0". The echo keeps both spaces between its words.
    EXPECT_EQ(r.out,
              "frame 1\nvolume 0.6\nmusic start\nframe 5 mm\nsave isnd true\nvolume 0\n"
              "save imsc true\nmusic stop\ndone  here\n");
}

TEST_F(HeadlessDriverTest, ExitStatusTellsAFailedExpectationFromAnUnreadableLine) {
    struct Case {
        const char* script;
        int status;
        const char* err;
    } cases[] = {
        {"expect frame 2\nwait 3000\n", 1, "line 1: expected frame 2, got 1"},
        {"wait 3000\nexpect resume_btn opacity 1\n", 1,
         "line 2: expected resume_btn opacity 1, got 0.19921875"},
        {"wait 3000\nexpect var isound true\n", 1, "line 2: expected isound true, got false"},
        {"wait 3000\nexpect soundfx_mc frame 2\n", 1, "got 1"},
        {"jump 5\n", 2, "line 1: cannot read 'jump 5'"},
        {"wait soon\n", 2, "line 1: wait takes a number"},
        {"tap play_btn\n", 2, "line 1: play_btn is not a visible object on frame 1"},
        {"expect var nothing true\n", 2, "line 1: no variable nothing"},
        {"expect ghost visible true\n", 2, "line 1: ghost is not standing"},
        {"wait 3000\nexpect play_btn colour red\n", 2, "line 2: unknown property 'colour'"},
        {"wait 3000\nexpect play_btn visible yes\n", 2, "line 2: 'yes' is not a value"},
    };
    for (const Case& c : cases) {
        const DriverRun r = run(c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST_F(HeadlessDriverTest, NamesResolveToShownObjectsAndClipChildren) {
    const DriverRun r =
        run("wait 3000\n"
            "expect soundfx_mc/soundfxoff_btn visible true\n"
            "expect examine_mc visible false\n"
            "expect examine_mc frame 1\n"
            "expect menu_btn visible true\n"  // not standing on the main menu
            "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 5: menu_btn is not standing"), std::string::npos) << r.err;
}

TEST_F(HeadlessDriverTest, ABrokenAssetPackageStopsStartUpNamingFileAndObject) {
    const auto assets = dir_ / "assets";
    // The package is copied so that the extra file never touches the shared test assets.
    std::filesystem::copy(KEYHOLE_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / "shell" / "99-broken.assets")
        << "# fine\nobject play_btn button on=5 at=1,1,1,1\n";
    const DriverRun r = run("wait 3000\n", assets);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("assets/shell/99-broken.assets:2: object play_btn: stands on frames it "
                         "shares with the object of the same name placed at "
                         "assets/shell/30-boot-and-menu.assets"),
              std::string::npos)
        << r.err;
    // Not even "frame 1" appears, so the package is refused before the game launches.
    EXPECT_TRUE(r.out.empty());
}

TEST_F(HeadlessDriverTest, ACorruptStoreIsReportedAndTheGameStartsFresh) {
    std::filesystem::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "myStuff") << "keyhole-store 1\nisnd=true\n";  // cut short
    const DriverRun r = run("expect var isound false\ntap 10 10\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The match ends at the dash because the rest of the new file name is left open; the tail of
    // the message is looked for separately.
    EXPECT_NE(r.err.find("myStuff: the file is cut short; moved to " +
                         (dir_ / "data" / "myStuff.damaged-").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("; starting with no saved progress"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "frame 1\nvolume 0.6\n");
}

TEST_F(HeadlessDriverTest, ASaveThatFailsIsAnEventAndTheGameGoesOn) {
    // A plain file with the folder's name makes creating the folder fail whatever rights the user
    // running the test has, which permission bits would not ensure.
    std::ofstream(dir_ / "data") << "a file where the data folder should be";
    const DriverRun r = run("wait 3000\ntap soundfxoff_btn\ntap soundfxon_btn\nexpect frame 5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nunsaved isnd true\nvolume 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nunsaved isnd false\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("save "), std::string::npos) << r.out;
    const std::string said = "keyhole: progress cannot be saved: cannot create the folder";
    // Equal first and last positions mean that the text occurs at most once. They are also equal
    // when it is absent, so the next check is needed to prove that it is there.
    EXPECT_EQ(r.err.find(said), r.err.rfind(said)) << r.err;  // once for the one cause
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
}

TEST_F(HeadlessDriverTest, AnUnreadableLineIsQuotedShortAndEscaped) {
    // The escape sequence would clear a terminal if it were echoed raw. The four bytes of "tap "
    // are not part of the quoted argument, so the reported size is 4 + 1048576 = 1048580 bytes.
    const std::string line = "tap \x1b[2J" + std::string(1 << 20, 'x');
    const DriverRun r = run(line + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_NE(r.err.find("\\x1b[2Jxxx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(" + std::to_string(line.size() - 4) + " bytes)"), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace keyhole
