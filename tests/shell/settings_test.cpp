#include "shell/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/curl_address.h"
#include "shell/game_content.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

const CurlAddressParser kAddresses;

TEST(SettingsTest, TheDefaultsOpenTheWalkthroughPagesInstalledWithTheGame) {
    const Settings settings = defaultSettings();
    const std::string page = settings.values.at("video_page");
    EXPECT_EQ(page, folderAddress(defaultWalkthroughDirectory()));
    ASSERT_EQ(page.rfind("file:///", 0), 0u) << page;
    for (int p = 1; p <= 20; ++p) {
        const std::string id =
            settings.values.at(p < 10 ? "video0" + std::to_string(p) : "video" + std::to_string(p));
        EXPECT_EQ(id, walkthroughPageName(p));
        EXPECT_TRUE(std::filesystem::exists(defaultWalkthroughDirectory() / id)) << id;
    }
    EXPECT_EQ(settings.values.size(), 25u);
    EXPECT_TRUE(settingIsOn(settings, "hint_labels"));
    EXPECT_TRUE(parseSettings("", "empty.conf", kAddresses).errors.empty());
    EXPECT_EQ(
        parseSettings("# nothing but a comment\n\n", "empty.conf", kAddresses).settings.values,
        settings.values);
}

TEST(SettingsTest, AFileReplacesTheSettingsItGivesAndKeepsTheOthers) {
    const SettingsLoad load = parseSettings(
        "# the store and one video\n"
        "  store_page = https://store.example.org/app?id=keyhole  \n"
        "video_page=https://videos.example.org/watch?v=\n"
        "video07 = abc-DEF_7\n",
        "keyhole.conf", kAddresses);
    ASSERT_TRUE(load.errors.empty()) << load.errors.front();
    EXPECT_EQ(load.settings.values.at("store_page"), "https://store.example.org/app?id=keyhole");
    EXPECT_EQ(load.settings.values.at("video_page"), "https://videos.example.org/watch?v=");
    EXPECT_EQ(load.settings.values.at("video07"), "abc-DEF_7");
    EXPECT_EQ(load.settings.values.at("video08"), "08.html");
    EXPECT_EQ(load.settings.values.at("promotion_feed"),
              defaultSettings().values.at("promotion_feed"));
    // The front end's own switch holds no variable of the stage.
    EXPECT_FALSE(settingIsOn(parseSettings("hint_labels = off\n", "a.conf", kAddresses).settings,
                             "hint_labels"));
    const auto variables = settingVariables();
    EXPECT_EQ(std::count(variables.begin(), variables.end(), ""), 0);
}

TEST(SettingsTest, ABrokenFileIsReportedByLineAndTheDefaultsAreKept) {
    const struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"store_page https://a.example\n", "bad.conf:1: expected 'key = value'"},
        {"video09 = fine\n\nvideo21 = x\n", "bad.conf:3: unknown setting 'video21'"},
        {"video01 = a\nvideo01 = b\n", "bad.conf:2: 'video01' is given twice"},
        {"promotion_feed = file:///etc/passwd\n",
         "bad.conf:1: promotion_feed: 'file:///etc/passwd' is not an http or https address"},
        {"store_page = javascript:alert(1)\n", "bad.conf:1: store_page: 'javascript:alert(1)'"},
        {"reachability_probe = https://\n", "bad.conf:1: reachability_probe: 'https://'"},
        {"video_page = ftp://videos.example/\n", "bad.conf:1: video_page: 'ftp://videos.example/'"},
        {"video03 = two words\n", "bad.conf:1: video03: 'two words'"},
        {"video04 =\n", "bad.conf:1: video04: ''"},
        {"hint_labels = no\n", "bad.conf:1: hint_labels: 'no' must be on or off"},
    };
    for (const Case& c : cases) {
        const SettingsLoad load = parseSettings(c.text, "bad.conf", kAddresses);
        ASSERT_EQ(load.errors.size(), 1u) << c.text;
        EXPECT_EQ(load.errors.front().rfind(c.error, 0), 0u) << load.errors.front();
        EXPECT_EQ(load.settings.values, defaultSettings().values) << c.text;
    }
}

TEST(SettingsTest, PairsGoOverTheGivenDefaultsAndAreCheckedAsLinesAre) {
    Settings defaults = defaultSettings();
    defaults.values["video_page"] = "https://game.example/walkthroughs/";
    const SettingsLoad good =
        settingsFromPairs(defaults, {{"video02", "b2"}, {"store_page", "https://store.example/k"}},
                          "address", kAddresses);
    EXPECT_TRUE(good.errors.empty());
    EXPECT_EQ(good.settings.values.at("video02"), "b2");
    EXPECT_EQ(good.settings.values.at("store_page"), "https://store.example/k");
    EXPECT_EQ(good.settings.values.at("video_page"), "https://game.example/walkthroughs/");

    const SettingsLoad bad = settingsFromPairs(
        defaults, {{"video02", "b2"}, {"promotion_feed", "javascript:alert(1)"}, {"sound", "1"}},
        "address", kAddresses);
    EXPECT_EQ(bad.errors,
              (std::vector<std::string>{
                  "address: promotion_feed: 'javascript:alert(1)' is not an http or https address",
                  "address: unknown setting 'sound'"}));
    EXPECT_EQ(bad.settings.values, defaults.values);
}

TEST(SettingsTest, AMissingFileMeansTheDefaults) {
    const auto dir = test::scratchFolder("keyhole-settings-test");
    std::filesystem::remove_all(dir);
    const SettingsLoad missing = loadSettings(dir / "settings.conf", kAddresses);
    EXPECT_TRUE(missing.errors.empty());
    EXPECT_EQ(missing.settings.values, defaultSettings().values);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.conf") << "video02 = second\nnonsense\n";
    const SettingsLoad broken = loadSettings(dir / "settings.conf", kAddresses);
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_EQ(broken.errors.front(),
              (dir / "settings.conf").string() + ":2: expected 'key = value'");
    EXPECT_EQ(broken.settings.values.at("video02"), "02.html");
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, AFolderAddressEscapesWhatAnAddressCannotHold) {
    EXPECT_EQ(folderAddress("/opt/key hole/walk#throughs"),
              "file:///opt/key%20hole/walk%23throughs/");
    EXPECT_EQ(folderAddress("/usr/share/keyhole/walkthroughs/"),
              "file:///usr/share/keyhole/walkthroughs/");
}

}  // namespace
}  // namespace keyhole
