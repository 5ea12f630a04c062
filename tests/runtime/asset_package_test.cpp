#include "runtime/asset_package.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace keyhole {
namespace {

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
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(package.objects.size(), 2u);
    const Placement& door = package.objects[0].placement;
    EXPECT_EQ(door.name, "s01_door");
    ASSERT_EQ(door.spans.size(), 2u);
    EXPECT_EQ(door.spans[1].first, 52);
    EXPECT_EQ(door.spans[1].last, 53);
    EXPECT_EQ(door.rect.h, 40);
    EXPECT_EQ(door.layer, 12);
    EXPECT_EQ(door.opacity, 0.5);
    EXPECT_FALSE(door.visible);
    EXPECT_EQ(door.art.at("caption"), "The door \"out\"");
    EXPECT_EQ(door.place.line, 3);
    EXPECT_EQ(package.objects[1].ownFrames, 7);
    ASSERT_EQ(package.labels.size(), 1u);
    EXPECT_EQ(package.labels[0].label, "per");
}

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
        EXPECT_EQ(errors[0].rfind("assets/rooms/test.assets:1: ", 0), 0u) << errors[0];
    }
}

TEST(AssetPackage, ABadLineDoesNotHideTheLinesAfterIt) {
    const auto errors = parseErrors("object a button\nobject b button on=1 at=0,0,1,1\nfoo\n");
    ASSERT_EQ(errors.size(), 3u);  // two for line 1, one for line 3
    EXPECT_NE(errors[2].find(":3: "), std::string::npos);
}

TEST(AssetPackage, LoadingAFolderReportsAMissingFolder) {
    const auto result = loadAssetPackage("/nonexistent/keyhole-assets");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace keyhole
