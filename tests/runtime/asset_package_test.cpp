/*
 * Checks how the text of asset files becomes a package of objects, labels and stage values, and
 * how mistakes in it are reported. The first tests hand text to parseAssetText, which adds to a
 * package and to a list of errors. The later ones write real folders and read them with
 * loadAssetPackage, which returns both together. Throughout, a mistake costs its own line or file
 * and the rest is still read. Messages begin with the file, followed by the line where there is
 * one, and many cases compare just a fragment of what comes after.
 */
#include "runtime/asset_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/fixture.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

// Parses the text under a fixed file name, which the tests expect at the start of each message.
// What was read into the package is dropped.
std::vector<std::string> parseErrors(const std::string& text) {
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(text, "assets/rooms/test.assets", package, errors);
    return errors;
}

TEST(AssetPackage, ReadsObjectsWithTheirDefaultsAndArt) {
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(
        "# a comment\n"
        "label 20 per\n"
        "object s01_door button on=20,52-53 at=10,20,30,40 layer=12 opacity=0.5 "
        "rotation=90 visible=false caption=\"The door \\\"out\\\"\"\n"
        "object s01_sym1 clip on=25 at=0,0,10,10 frames=7 glyph=a,b,c\n",
        "x.assets", package, errors);
    // As above in such checks, front() is reached only when there is an error to show.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(package.objects.size(), 2u);
    const Placement& door = package.objects[0].placement;
    EXPECT_EQ(door.name, "s01_door");
    // "20,52-53" gives two spans. A single frame is a span of its own, and the range keeps both
    // its ends.
    ASSERT_EQ(door.spans.size(), 2u);
    EXPECT_EQ(door.spans[1].first, 52);
    EXPECT_EQ(door.spans[1].last, 53);
    EXPECT_EQ(door.rect.h, 40);
    EXPECT_EQ(door.layer, 12);
    // An exact comparison is fine here, since 0.5 has an exact binary form.
    EXPECT_EQ(door.opacity, 0.5);
    EXPECT_FALSE(door.visible);
    EXPECT_EQ(door.art.at("caption"), "The door \"out\"");
    EXPECT_EQ(door.place.line, 3);
    EXPECT_EQ(package.objects[1].ownFrames, 7);
    ASSERT_EQ(package.labels.size(), 1u);
    EXPECT_EQ(package.labels[0].label, "per");
}

// Each text has a single mistake and must give a single message, so one fault may not set off a
// second. The first row shows a message in full after the folder, the others just the part that
// matters.
TEST(AssetPackage, EveryMistakeIsReportedWithItsFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"object a button at=0,0,1,1", "test.assets:1: object a: 'on=' (its frames) is missing"},
        {"object a button on=3", "'at=x,y,w,h' is missing"},
        {"object a sprite on=3 at=0,0,1,1", "unknown kind 'sprite'"},
        {"object a button on=9-3 at=0,0,1,1", "is not a list of frames"},
        {"object a button on=3 at=0,0,1", "'at' has a bad value"},
        {"object a button on=3 at=0,0,1,1 opacity=2", "'opacity' has a bad value"},
        {"object a button on=3 at=0,0,1,1 wobble=1", "unknown attribute 'wobble'"},
        {"object a button on=3 at=0,0,1,1 frames=3", "only clips have frames"},
        {"label x mm", "'x' is not a frame number"},
        {"object a button on=3 at=0,0,1,1 caption=\"open", "a quoted text is not closed"},
        {"teleport 5", "unknown record 'teleport'"},
        {"stage width=wide", "stage: 'width' has a bad value"},
    };
    for (const Case& c : cases) {
        const auto errors = parseErrors(c.text);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        // With 0 as its second argument rfind looks at the start alone, so this asks whether the
        // message begins with the file and line.
        EXPECT_EQ(errors[0].rfind("assets/rooms/test.assets:1: ", 0), 0u) << errors[0];
    }
}

// Values that would be used as counts or sizes, or are not finite, are refused before
// anything is made of them, with the file and line.
TEST(AssetPackage, ValuesPastTheirLimitsAreRefused) {
    // Three sorts of value are tried: whole numbers past a limit, some of which still fit an int
    // while 99999999999 does not; nan and inf, which are not finite; and 1e308, which is finite
    // but far too large. Zero and negative sizes appear as well. The rows with "1 to 10000" show
    // the limits for frames.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"stage frames=2000000000", "stage: 'frames' has a bad value '2000000000' (1 to 10000)"},
        {"stage frames=100000000", "'frames' has a bad value"},
        {"stage width=99999999999", "'width' has a bad value"},
        {"stage frame-ms=0", "'frame-ms' has a bad value"},
        {"object a button on=3 at=nan,inf,1e308,4", "'at' has a bad value 'nan,inf,1e308,4'"},
        {"object a button on=3 at=0,0,inf,1", "'at' has a bad value"},
        {"object a button on=3 at=0,0,1e308,1", "'at' has a bad value"},
        {"object a button on=3 at=0,0,-1,1", "'at' has a bad value"},
        {"object a button on=3 at=0,0,1,1 opacity=nan", "'opacity' has a bad value"},
        {"object a button on=3 at=0,0,1,1 rotation=1e308", "'rotation' has a bad value"},
        {"object a button on=3 at=0,0,1,1 rotation=-inf", "'rotation' has a bad value"},
        {"object a button on=3 at=0,0,1,1 layer=2000000000", "'layer' has a bad value"},
        {"object a clip on=3 at=0,0,1,1 frames=2000000000", "'frames' has a bad value"},
        {"object a button on=1-2000000000 at=0,0,1,1", "frames from 1 to 10000"},
        {"frame 1-100000 caption=x", "frames from 1 to 10000"},
        {"label 100000 mm", "'100000' is not a frame number from 1 to 10000"},
    };
    for (const Case& c : cases) {
        const auto errors = parseErrors(c.text);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind("assets/rooms/test.assets:1: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

// A hostile file of any size gives a screenful: each message is short, shows the start
// of what it quotes with its length, escapes what would steer a terminal, and past the
// first few the rest are only counted.
TEST(AssetPackage, MessagesAreShortEscapedAndBoundedInNumber) {
    // An escape and a bell character within the first ten bytes, then 10000 letters, 10010 bytes
    // in all. The literal ends right after \x07 so that no letter that follows can be read as part
    // of the hex number.
    const std::string name = "\x1b]0;owned\x07" + std::string(10000, 'n');
    const auto quoted = parseErrors("object " + name + " sprite on=1 at=0,0,1,1\n");
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_LT(quoted[0].size(), 300u);
    EXPECT_EQ(quoted[0].find('\x1b'), std::string::npos);
    // The control characters come out as visible text, \x1b and \x07, and the plain ones between
    // them are left alone.
    EXPECT_NE(quoted[0].find("object \\x1b]0;owned\\x07nnn"), std::string::npos) << quoted[0];
    // The length given is that of the name as it stands in the file, 10010, not of the longer
    // escaped form.
    EXPECT_NE(quoted[0].find("(" + std::to_string(name.size()) + " bytes)"), std::string::npos)
        << quoted[0];
    // The reason must survive the shortening: it is the quoted name that gets cut, not the
    // message.
    EXPECT_NE(quoted[0].find("unknown kind 'sprite'"), std::string::npos) << quoted[0];

    // 1 << 20 is 1048576 characters in one line, against a limit of 16384 bytes. The line gives
    // one message about its length and none about its content.
    const auto longLine = parseErrors("frame 1 caption=\"" + std::string(1 << 20, 'c') + "\"\n");
    ASSERT_EQ(longLine.size(), 1u);
    EXPECT_LT(longLine[0].size(), 300u);
    EXPECT_NE(longLine[0].find("is longer than 16384 bytes"), std::string::npos) << longLine[0];

    std::string many;
    for (int i = 0; i < 5000; ++i) many += "teleport " + std::to_string(i) + "\n";
    const auto counted = parseErrors(many);
    ASSERT_EQ(counted.size(), 21u);
    EXPECT_NE(counted[19].find(":20: unknown record"), std::string::npos) << counted[19];
    EXPECT_EQ(counted[20], "assets/rooms/test.assets: ... and 4980 more");
    // Captions in other scripts are kept as they are written.
    const auto kept = parseErrors("object caf\xc3\xa9 sprite on=1 at=0,0,1,1\n");
    // The two bytes after "caf" are one letter in UTF-8. They must not be escaped the way control
    // characters are.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find("object caf\xc3\xa9: "), std::string::npos) << kept[0];
}

TEST(AssetPackage, ABadLineDoesNotHideTheLinesAfterIt) {
    const auto errors = parseErrors("object a button\nobject b button on=1 at=0,0,1,1\nfoo\n");
    ASSERT_EQ(errors.size(), 3u);  // two for line 1, one for line 3
    EXPECT_NE(errors[2].find(":3: "), std::string::npos);
}

TEST(AssetPackage, LoadingAFolderReportsAMissingFolder) {
    // The missing folder is reported in the result like other errors. Nothing is thrown.
    const auto result = loadAssetPackage("/nonexistent/keyhole-assets");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("does not exist"), std::string::npos);
}

// Only regular files of a bounded size are read; a pipe is never waited on.
TEST(AssetPackage, AFileThatIsNoSmallRegularFileIsRefusedByName) {
    const auto root = test::scratchFolder("keyhole-asset-files");
    // Clears what a run that broke off may have left behind. mkfifo and create_symlink both fail
    // if their name is already taken.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "rooms");
    std::ofstream(root / "00-stage.assets") << "stage frames=3\n";
    // Opening a pipe for reading waits for a writer, and none ever comes here. Without the check
    // before opening, the test would hang.
    ASSERT_EQ(::mkfifo((root / "rooms" / "pipe.assets").c_str(), 0644), 0);
    // The link has to be judged by what it leads to. /dev/zero never ends, so reading it to its
    // end would not finish.
    std::filesystem::create_symlink("/dev/zero", root / "rooms" / "zero.assets");
    // One byte over the limit, 4 << 20 being 4194304. The stream is a temporary and closes at the
    // end of the statement, so the file is complete before the folder is loaded.
    std::ofstream(root / "rooms" / "huge.assets") << std::string((4 << 20) + 1, '#');
    const auto result = loadAssetPackage(root);
    // The good file is still read although three others are refused.
    EXPECT_EQ(result.package.frames, 3);
    // In the order of the names, not the order in which the files were made above.
    const std::vector<std::string> expected = {
        "assets/rooms/huge.assets: is larger than 4 MiB",
        "assets/rooms/pipe.assets: is not a regular file (a pipe, device or socket)",
        "assets/rooms/zero.assets: is not a regular file (a pipe, device or socket)",
    };
    EXPECT_EQ(result.errors, expected);
    std::filesystem::remove_all(root);
}

// The files are parsed side by side: what they give must still come in the files' order,
// and a stage value holds from the last file that gives it.
TEST(AssetPackage, ManyFilesJoinInTheirOrder) {
    const auto root = test::scratchFolder("keyhole-asset-order");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "rooms");
    std::vector<std::string> names, expectedErrors;
    for (int i = 0; i < 12; ++i) {
        const std::string file =
            "rooms/room" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".assets";
        std::ofstream out(root / file);
        out << "object o" << i << "a button on=1 at=0,0,1,1\nnonsense\n";
        out << "object o" << i << "b button on=1 at=0,0,1,1\n";
        // File 3 gives both values and file 7 the width alone. The width must end at 800, while
        // frames stays 40 because no later file gives it.
        if (i == 3) out << "stage width=640 frames=40\n";
        if (i == 7) out << "stage width=800\n";
        names.push_back("o" + std::to_string(i) + "a");
        names.push_back("o" + std::to_string(i) + "b");
        expectedErrors.push_back("assets/" + file + ":2: unknown record 'nonsense'");
    }
    const auto result = loadAssetPackage(root);
    std::vector<std::string> placed;
    for (const AssetObject& object : result.package.objects) {
        placed.push_back(object.placement.name);
    }
    EXPECT_EQ(placed, names);
    EXPECT_EQ(result.errors, expectedErrors);
    EXPECT_EQ(result.package.width, 800);
    EXPECT_EQ(result.package.frames, 40);
    // No file gives these two, so they must equal those of a package that nothing was read into.
    // Comparing with a new package keeps the numbers out of the test.
    EXPECT_EQ(result.package.height, AssetPackage{}.height);
    EXPECT_EQ(result.package.frameMs, AssetPackage{}.frameMs);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace keyhole
