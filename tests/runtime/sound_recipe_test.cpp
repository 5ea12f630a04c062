/*
 * Checks that a sound record in the assets attaches its recipe to the sound a module registered
 * under that name, and that a record without such a sound, or a second one for the same sound, is
 * an error.
 */
#include <gtest/gtest.h>

#include "support/fixture.h"

namespace keyhole {
namespace {

// Static because modules() hands out its address.
const ContentModule& soundsModule() {
    static const ContentModule module{
        .name = "sounds",
        .sounds = {{"Getitem", "sndgetitem"}, {"Tick", "sndtick"}},
    };
    return module;
}

std::vector<const ContentModule*> modules() {
    auto all = test::genericModules();
    all.push_back(&soundsModule());
    return all;
}

const char* kStage = "stage width=200 height=100 frames=1 frame-ms=18\n";

TEST(SoundRecipeTest, ARecipeGoesWithItsRegisteredSound) {
    const auto content = test::buildFixture(
        std::string(kStage) + "sound Getitem recipe=chime notes=\"E6 B6\"\n", modules());
    ASSERT_TRUE(content);
    const SoundDecl* item = content->findSound("Getitem");
    ASSERT_TRUE(item);
    // The whole record is kept, including the recipe= field itself, with the place it was read
    // from.
    EXPECT_EQ(item->recipe,
              (std::map<std::string, std::string>{{"recipe", "chime"}, {"notes", "E6 B6"}}));
    EXPECT_EQ(item->recipePlace.describe(), "fixture.assets:2");
    EXPECT_TRUE(content->findSound("Tick")->recipe.empty());
}

TEST(SoundRecipeTest, RecipesForNoSoundOrTwiceForOneAreErrors) {
    EXPECT_EQ(
        test::buildErrors(std::string(kStage) + "sound Whistle recipe=tone\n", modules()),
        std::vector<std::string>{"fixture.assets:2: sound Whistle is not in the sound registry"});
    EXPECT_EQ(
        test::buildErrors(std::string(kStage) + "sound Tick recipe=click\nsound Tick recipe=tone\n",
                          modules()),
        std::vector<std::string>{
            "fixture.assets:3: sound Tick already has a recipe at fixture.assets:2"});
}

}  // namespace
}  // namespace keyhole
