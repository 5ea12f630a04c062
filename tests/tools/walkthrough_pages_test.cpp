/*
 * Checks how level pages are made from asset labels and room text files. The fixture gives each
 * test an empty folder, write puts room texts there, and makeWalkthroughPages joins them with the
 * labels of an asset package; walkthroughHtml is also called directly for a single page.
 */
#include "tools/walkthrough_pages.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace keyhole {
namespace {

class WalkthroughPagesTest : public ::testing::Test {
protected:
    // The test's name is part of the folder's, so tests running side by side do not share one.
    // Clearing it first removes what an aborted run left behind.
    WalkthroughPagesTest() {
        dir_ = test::scratchFolder(
            "keyhole-walkthrough-pages-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~WalkthroughPagesTest() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }
    // The name passed here is the one that error messages quote, as in labels.assets:2. A parse
    // error fails the test but still returns the package.
    AssetPackage labels(const std::string& text) {
        AssetPackage package;
        std::vector<std::string> errors;
        parseAssetText(text, "labels.assets", package, errors);
        EXPECT_TRUE(errors.empty());
        return package;
    }

    std::filesystem::path dir_;
};

TEST_F(WalkthroughPagesTest, EachPositionGetsThePageOfTheRoomThatCarriesItsLabel) {
    write("room11.txt", "The garden gate\nTake the <cutter> & its part.\n\n2. Open the door.\n");
    write("room01.txt", "The study\nLook under the rug.\n");
    const WalkthroughPages made =
        makeWalkthroughPages(loadAssetPackage(KEYHOLE_TEST_ASSETS).package, dir_);
    ASSERT_TRUE(made.errors.empty()) << made.errors.front();
    // Stops the test on a wrong count, before pages[19] is read.
    ASSERT_EQ(made.pages.size(), 20u);
    EXPECT_EQ(made.pages[0].fileName, "01.html");
    EXPECT_EQ(made.pages[19].fileName, "20.html");
    const std::string& first = made.pages[0].html;  // "ent", room 11
    EXPECT_NE(first.find("<h1>Level 1: The garden gate</h1>"), std::string::npos) << first;
    // The first line became the title; blank lines give no item, and the typed "2. " is dropped
    // because the list numbers itself.
    EXPECT_NE(
        first.find("<li>Take the &lt;cutter&gt; &amp; its part.</li>\n<li>Open the door.</li>"),
        std::string::npos)
        << first;
    EXPECT_NE(made.pages[1].html.find("<h1>Level 2: The study</h1>"), std::string::npos);
    EXPECT_NE(made.pages[2].html.find("not written yet"), std::string::npos);
}

TEST_F(WalkthroughPagesTest, ALevelLabelMissingOrOffAnEntryFrameIsAnError) {
    const WalkthroughPages made =
        makeWalkthroughPages(labels("label 340 ent\nlabel 21 per\n"), dir_);
    ASSERT_GE(made.errors.size(), 2u);
    EXPECT_EQ(made.errors[0],
              "labels.assets:2: label per stands on frame 21, which is no room's entry frame");
    EXPECT_EQ(made.errors[1], "no frame carries the level label car");
}

TEST_F(WalkthroughPagesTest, AnEmptyTextReadsAsNotWrittenYet) {
    // With no line to serve as title, the heading ends after the number.
    EXPECT_NE(walkthroughHtml(4, std::string("\n  \n")).find("<h1>Level 4</h1>"),
              std::string::npos);
    EXPECT_NE(walkthroughHtml(4, std::nullopt).find("not written yet"), std::string::npos);
}

}  // namespace
}  // namespace keyhole
