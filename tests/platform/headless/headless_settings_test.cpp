/*
 * Checks where the headless game takes its settings from and what it does when they cannot be
 * used: settings.conf in the data folder, a file named in the options, or the defaults. The
 * options outlive a single run, so a test can change one field or file, play the same script again
 * and compare. All but the last test play kWatchFirst and tell from the printed video address
 * which settings were in force. The last one plays against a local HTTP server, first without and
 * then with the network.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/front_ends/front_ends.h"
#include "platform/headless/headless_main.h"
#include "support/http_server.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

// The headless driver with a settings file and, when asked, the real network.
class HeadlessSettingsTest : public ::testing::Test {
protected:
    HeadlessSettingsTest() {
        dir_ = test::scratchFolder(
            "keyhole-headless-settings-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        // The data folder must exist before run(), because tests write settings.conf into it.
        std::filesystem::create_directories(dir_ / "data");
        options_.assets = KEYHOLE_TEST_ASSETS;
        options_.dataDir = dir_ / "data";
        options_.addressParser = addressParser;
    }
    ~HeadlessSettingsTest() override { std::filesystem::remove_all(dir_); }

    int run(const std::string& script) {
        // The streams are local, so out_ and err_ hold the text of the latest run alone. The data
        // folder is kept between the runs of one test.
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        const int status = runHeadless(options_, in, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }
    void write(const std::filesystem::path& file, const std::string& text) {
        // Opening the stream replaces earlier contents, and the temporary closes at the end of the
        // statement, so the next run reads the new text in full.
        std::ofstream(file) << text;
    }
    bool printed(const std::string& line) const {
        // The line break fixes the end of the line but not its start: an address with more text
        // after it does not match, whereas one with text before "open" would.
        return out_.find(line + "\n") != std::string::npos;
    }

    static constexpr const char* kWatchFirst =
        "wait 3000\ntap options_btn\ntap walkthroughs_btn\npress selectwth_btn01\n";

    std::filesystem::path dir_;
    HeadlessOptions options_;
    std::string out_;
    std::string err_;
};

TEST_F(HeadlessSettingsTest, TheSettingsFileOfTheDataFolderOrTheOneNamedIsRead) {
    write(options_.dataDir / "settings.conf", "video_page = https://v.example/watch?v=\n");
    ASSERT_EQ(run(kWatchFirst), 0) << err_;
    // The video's default name, 01.html, is appended to the configured page as it stands, so the
    // setting must carry its own "watch?v=".
    EXPECT_TRUE(printed("open https://v.example/watch?v=01.html")) << out_;
    write(dir_ / "other.conf", "video01 = first\n");
    options_.settings = dir_ / "other.conf";  // replaces the data folder's file
    ASSERT_EQ(run(kWatchFirst), 0) << err_;
    // If the two files were merged, the address would be the configured page followed by "first".
    // The default page shows that the named file replaces the other one as a whole.
    EXPECT_NE(out_.find("walkthroughs/first\n"), std::string::npos) << out_;
}

TEST_F(HeadlessSettingsTest, ABrokenSettingsFileIsReportedAndTheGamePlaysWithTheDefaults) {
    options_.settings = dir_ / "broken.conf";
    // The first line is valid and only the second is malformed, by its colon. As the run still
    // plays 01.html and not "first", one bad line discards the whole file.
    write(options_.settings, "video01 = first\nvideo_page: https://v.example/\n");
    ASSERT_EQ(run(kWatchFirst), 0) << err_;
    EXPECT_NE(err_.find("broken.conf:2: expected 'key = value'"), std::string::npos) << err_;
    EXPECT_NE(err_.find("broken.conf: using the default settings"), std::string::npos) << err_;
    EXPECT_NE(out_.find("walkthroughs/01.html\n"), std::string::npos) << out_;
}

// A settings file that is not there when named, or is no small regular file, is named
// with what it is; the game plays with the defaults and never waits on it.
TEST_F(HeadlessSettingsTest, ASettingsFileThatCannotBeReadIsNamedAndTheDefaultsPlayed) {
    const std::filesystem::path own = options_.dataDir / "settings.conf";
    const struct Case {
        const char* what;
        // Creation is deferred to the loop, because the cases share one path and each needs it
        // cleared first.
        std::function<std::filesystem::path()> make;  // the file, and whether it is named
        bool named;
        const char* problem;
    } cases[] = {
        {"named and missing", [&] { return dir_ / "nowhere.conf"; }, true, "does not exist"},
        {"a folder",
         [&] {
             std::filesystem::create_directory(own);
             return own;
         },
         false, "is a folder, not a file"},
        {"a pipe",
         [&] {
             ::mkfifo(own.c_str(), 0644);
             return own;
         },
         false, "is not a regular file"},
        {"endless",
         [&] {
             // Reading this device to its end would never finish. The link must be followed to
             // learn the target's kind, yet the message names the link's own path.
             std::filesystem::create_symlink("/dev/zero", own);
             return own;
         },
         false, "is not a regular file"},
        {"too large",
         [&] {
             // This is 1 MiB, sixteen times the limit of 64 KiB.
             write(own, std::string(1 << 20, '#'));
             return own;
         },
         false, "is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a symbolic link this removes the link and leaves its target alone; it also copes
        // with the folder, the pipe and a path that does not exist.
        std::filesystem::remove_all(own);
        const std::filesystem::path file = c.make();
        // An empty path means that no file is named, so the game looks for settings.conf in the
        // data folder.
        options_.settings = c.named ? file : std::filesystem::path();
        ASSERT_EQ(run(kWatchFirst), 0) << err_;
        EXPECT_NE(err_.find(file.string() + ": " + c.problem), std::string::npos) << err_;
        EXPECT_NE(err_.find(file.string() + ": using the default settings"), std::string::npos)
            << err_;
        EXPECT_NE(out_.find("walkthroughs/01.html\n"), std::string::npos) << out_;
    }
    std::filesystem::remove_all(own);
}

// The network's reader of addresses is loaded at the first address read, so that a run
// that reads none loads nothing of the network; without one no address is trusted.
TEST_F(HeadlessSettingsTest, AddressesAreReadOnlyWhenThereAreAddressesToRead) {
    int asked = 0;
    const AddressParser* parser = nullptr;
    // The lambda captures the parser pointer by reference, so the test can swap null for the real
    // parser between runs. It sets the problem text even then, and the last run shows that a
    // parser which is there is used all the same.
    options_.addressParser = [&](std::string& problem) {
        ++asked;
        problem = "no module here";
        return parser;
    };
    write(options_.dataDir / "settings.conf", "video01 = first\n");
    ASSERT_EQ(run(kWatchFirst), 0) << err_;
    // The only setting is a video name, which is no address, so the parser is not asked for.
    EXPECT_EQ(asked, 0);
    EXPECT_NE(out_.find("walkthroughs/first\n"), std::string::npos) << out_;
    write(options_.dataDir / "settings.conf", "video_page = https://v.example/watch?v=\n");
    ASSERT_EQ(run(kWatchFirst), 0) << err_;
    EXPECT_EQ(asked, 1);
    EXPECT_NE(err_.find("keyhole: addresses cannot be read: no module here"), std::string::npos)
        << err_;
    // Without a parser a well-formed address is refused with the wording used for a bad one, and
    // the default page is played.
    EXPECT_NE(err_.find("video_page: 'https://v.example/watch?v=' is not an http, https or file"),
              std::string::npos)
        << err_;
    EXPECT_NE(out_.find("walkthroughs/01.html\n"), std::string::npos) << out_;
    std::string unused;
    parser = addressParser(unused);
    ASSERT_EQ(run(kWatchFirst), 0) << err_;
    // The count carries over from the run before, so 2 means one more request: a new run asks
    // again and does not keep the earlier failure.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(printed("open https://v.example/watch?v=01.html")) << out_;
}

TEST_F(HeadlessSettingsTest, WithTheNetworkRepliesAreHandedOverAtWait) {
    test::HttpServer server;
    server.serve("/probe", "");
    // Both promotions point at the same picture, which gives the request count at the end its
    // meaning.
    server.serve("/feed.xml",
                 "<games><mang1_img>" + server.url("/one.png") + "</mang1_img><mang2_img>" +
                     server.url("/one.png") +
                     "</mang2_img><mang1_link_and>https://games.example/one</mang1_link_and>"
                     "<mang2_link_and>https://games.example/two</mang2_link_and></games>");
    // Only the PNG signature is real and no image data follows; the promotion can be opened all
    // the same.
    server.serve("/one.png", "\x89PNG\r\n\x1a\npicture");
    write(options_.dataDir / "settings.conf", "reachability_probe = " + server.url("/probe") +
                                                  "\npromotion_feed = " + server.url("/feed.xml") +
                                                  "\n");
    // The second wait is where the replies reach the game. Without it the promotion's link would
    // not be known when endGame1 is pressed.
    const std::string script =
        "wait 3000\ntap options_btn\ntap moregames_btn\nwait 5000\npress endGame1\n";
    ASSERT_EQ(run(script), 0) << err_;
    EXPECT_FALSE(printed("open https://games.example/one")) << out_;  // no network by default
    EXPECT_EQ(server.requests("/probe"), 0);
    options_.network = true;
    options_.openNetwork = openNetwork;
    ASSERT_EQ(run(script), 0) << err_;
    EXPECT_TRUE(printed("open https://games.example/one")) << out_;
    // One request per promotion: the shared address is fetched twice and not merged into one
    // download.
    EXPECT_EQ(server.requests("/one.png"), 2);
}

}  // namespace
}  // namespace keyhole
