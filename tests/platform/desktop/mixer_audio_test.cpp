/*
 * Drives MixerAudio and then reads the outcome back from SDL_mixer's own queries, from the
 * counters soundCount and madeCount, and from the text gathered in a warnings stream. Each test
 * opens its own device object on a content package and an assets folder, then plays, changes the
 * volume or swaps the package. Sounds are made when first needed, so the counters tell making a
 * sound apart from playing it. Some tests build a small package of their own, because they need
 * recipes and files that disagree.
 */
#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/fixture.h"
#include "support/offscreen_sdl.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

using desktop::MixerAudio;

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override { test::offscreenSdl(); }
};

TEST_F(MixerAudioTest, MakesEachSoundAtItsFirstPlayAndPlaysThemOverlapping) {
    const auto content = test::shippedContent();
    std::ostringstream warnings;
    auto audio = MixerAudio::open(*content, KEYHOLE_TEST_ASSETS, warnings);
    ASSERT_TRUE(audio);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(audio->soundCount(), 55u);
    EXPECT_EQ(audio->madeCount(), 0u);
    const SoundDecl& item = *content->findSound("Getitem");
    audio->play(item);
    audio->play(item);
    // Passing -1 counts the busy channels. Two plays of one sound take two channels but share one
    // made chunk, so the count here is 2 while madeCount stays at 1.
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(audio->madeCount(), 1u);
    // More plays than channels: the newest are heard, the oldest give way.
    for (int i = 0; i < 40; ++i) audio->play(*content->findSound("Car"));
    // A negative argument makes Mix_AllocateChannels report the channel count without changing it.
    // With 42 plays started in all, the test needs that count to be no higher than 42.
    EXPECT_EQ(Mix_Playing(-1), Mix_AllocateChannels(-1));
}

TEST_F(MixerAudioTest, OneVolumeForEffectsAndMusicAlike) {
    const auto content = test::shippedContent();
    std::ostringstream warnings;
    auto audio = MixerAudio::open(*content, KEYHOLE_TEST_ASSETS, warnings);
    ASSERT_TRUE(audio);
    audio->startMusic(*content->findSound("Music"), 9999);
    EXPECT_TRUE(Mix_PlayingMusic());
    struct Case {
        double volume;
        int level;
    };
    // Levels run from 0 to MIX_MAX_VOLUME, which is 128, and are rounded: 0.6 * 128 = 76.8 gives
    // 77, where cutting off the fraction would give 76.
    for (const Case c : {Case{0.6, 77}, Case{0, 0}, Case{1, MIX_MAX_VOLUME}}) {
        audio->setVolume(c.volume);
        // A level of -1 asks for the current value and leaves it alone, here and in the music
        // query below.
        EXPECT_EQ(Mix_MasterVolume(-1), c.level);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.level);
    }
    audio->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Three sounds cover the ways a source can be chosen: Getitem has a recipe and a good file, Tick
// has an unknown recipe and no file, Click has an oversized file and no recipe.
TEST_F(MixerAudioTest, AFileReplacesTheRecipeAndABadRecipeIsReported) {
    const auto assets = test::scratchFolder("keyhole-mixer-test");
    std::filesystem::create_directories(assets / "sounds");
    const auto wav = desktop::wavFile(std::vector<std::int16_t>(441, 1000), 44100);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the audio is opened on the folder.
    std::ofstream(assets / "sounds" / "sndgetitem.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // Too large to be loaded whole: never read.
    std::ofstream(assets / "sounds" / "sndclick.wav", std::ios::binary) << "RIFF";
    // One byte past the limit: 64 << 20 is 67108864 bytes, and the file becomes 67108865 long.
    std::filesystem::resize_file(assets / "sounds" / "sndclick.wav",
                                 (std::uintmax_t{64} << 20) + 1);
    const auto content = test::buildFixture(
        R"(
stage width=200 height=100 frames=1 frame-ms=18
sound Getitem recipe=chime notes="E6 B6" tempo=70 decay=260
sound Tick recipe=whistle
)",
        [] {
            // Static because the module list holds its address and outlives the lambda.
            static const ContentModule sounds{
                .name = "sounds",
                .sounds = {{"Getitem", "sndgetitem"}, {"Tick", "sndtick"}, {"Click", "sndclick"}},
            };
            auto modules = test::genericModules();
            modules.push_back(&sounds);
            return modules;
        }());
    ASSERT_TRUE(content);
    std::ostringstream warnings;
    auto audio = MixerAudio::open(*content, assets, warnings);
    ASSERT_TRUE(audio);
    ASSERT_TRUE(audio->effect("Getitem"));
    // alen counts bytes: 441 samples of two bytes are 882, which holds for one channel at 44100
    // Hz.
    EXPECT_EQ(audio->effect("Getitem")->alen, 441u * 2);  // the file's 10 ms, not the chime
    EXPECT_FALSE(audio->effect("Tick"));
    EXPECT_FALSE(audio->effect("Click"));
    // The whole text is compared, so the order of the three messages matters as well as their
    // wording. Getitem adds none.
    EXPECT_EQ(warnings.str(),
              "fixture.assets:4: sound Tick: unknown recipe 'whistle'; it stays silent\n" +
                  (assets / "sounds" / "sndclick.wav").string() +
                  ": is larger than 64 MiB; using the sound's recipe\n"
                  "keyhole: sound Click has no recipe and no file " +
                  (assets / "sounds" / "sndclick.ogg").string() + "; it stays silent\n");
    // The audio object goes before the folder it was opened on.
    audio.reset();
    std::filesystem::remove_all(assets);
}

// The sounds of a package as an author edits it: the effect's recipe, then the music's.
std::shared_ptr<const Content> soundsPackage(const std::string& getitemNotes,
                                             const std::string& musicNotes) {
    // Static, since the module list carries its address. Both the old and the edited package of a
    // test therefore refer to this same table.
    static const ContentModule sounds{
        .name = "sounds",
        .sounds = {{"Getitem", "sndgetitem"}, {"Tick", "sndtick"}, {"Music", "sndmusic"}},
    };
    auto modules = test::genericModules();
    modules.push_back(&sounds);
    return test::buildFixture(
        "stage width=200 height=100 frames=1 frame-ms=18\n"
        "sound Getitem recipe=chime notes=\"" +
            getitemNotes +
            "\" tempo=70 decay=260\n"
            "sound Tick recipe=click\n"
            "sound Music recipe=melody notes=\"" +
            musicNotes + "\" tempo=200\n",
        modules);
}

TEST_F(MixerAudioTest, AnEditedPackageRemakesOnlyTheSoundsWhoseRecipesChanged) {
    auto content = soundsPackage("E6 B6", "C5 E5 G5");
    std::ostringstream warnings;
    auto audio = MixerAudio::open(*content, KEYHOLE_TEST_ASSETS, warnings);
    ASSERT_TRUE(audio);
    // The length is copied now, because the chunk it belongs to is replaced when the package
    // changes.
    const Uint32 before = audio->effect("Getitem")->alen;
    const Mix_Chunk* tick = audio->effect("Tick");
    audio->startMusic(*content->findSound("Music"), 9999);

    // The old package goes once the device has the new one: nothing of it may be used.
    auto edited = soundsPackage("E6 B6 E7 B7", "C5 E5 G5");
    audio->useContent(*edited, false);
    content.reset();
    // Four notes at an unchanged tempo and decay last longer than two, so a longer chunk proves
    // that the new recipe was used.
    EXPECT_GT(audio->effect("Getitem")->alen, before);
    // The same address shows that Tick was kept, not made again with equal contents.
    EXPECT_EQ(audio->effect("Tick"), tick);
    EXPECT_TRUE(Mix_PlayingMusic());

    // A changed piece starts again; sound files changed make every sound anew.
    auto again = soundsPackage("E6 B6 E7 B7", "C6");
    audio->useContent(*again, true);
    edited.reset();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(audio->madeCount(), 1u);  // the music, made again as it starts
    // Tick's recipe is the same in both packages, yet it has to be made again here, because the
    // flag passed to useContent said that the files had changed.
    audio->play(*again->findSound("Tick"));
    EXPECT_EQ(audio->madeCount(), 2u);
    audio->stopMusic();
}

TEST_F(MixerAudioTest, WithNoWorkingDeviceTheGamePlaysSilently) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    std::ostringstream warnings;
    auto audio = MixerAudio::open(*test::shippedContent(), KEYHOLE_TEST_ASSETS, warnings);
    // Put back before the first assertion, so that a failure below cannot leave the bad driver
    // name set for later tests in this process.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->silent());
    EXPECT_EQ(audio->soundCount(), 55u);
    // No device is open, not even a silent one that would go on mixing.
    for (SDL_AudioDeviceID id = 1; id < 32; ++id) {
        // SDL reports an id that belongs to no open device as stopped, so the loop can ask about
        // ids without knowing which were handed out.
        EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_STOPPED) << id;
    }
    audio->play(*test::shippedContent()->findSound("Getitem"));
    EXPECT_EQ(audio->madeCount(), 0u);
    EXPECT_NE(warnings.str().find("no sound device"), std::string::npos) << warnings.str();
    EXPECT_NE(warnings.str().find("playing silently"), std::string::npos) << warnings.str();
}

TEST_F(MixerAudioTest, NothingIsMixedAtVolumeZeroAndWhatWasPlayedUnheardStaysUnheard) {
    const auto content = test::shippedContent();
    std::ostringstream warnings;
    auto audio = MixerAudio::open(*content, KEYHOLE_TEST_ASSETS, warnings);
    ASSERT_TRUE(audio);
    audio->setVolume(0.6);
    EXPECT_FALSE(audio->paused());
    audio->setVolume(0);  // the game went to the background, or sound was switched off
    EXPECT_TRUE(audio->paused());
    audio->startMusic(*content->findSound("Music"), 9999);
    audio->play(*content->findSound("Car"));
    // Leaves time between Car and Beep in which an unpaused device would go on mixing.
    SDL_Delay(150);
    // Switching sound on plays its beep, then brings the volume back: the beep is heard,
    // the play from before is not.
    audio->play(*content->findSound("Beep"));
    audio->setVolume(0.6);
    EXPECT_FALSE(audio->paused());
    // One channel is left, the one with Beep: Car was dropped when the volume came back, while the
    // music started at volume zero is kept.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(Mix_PlayingMusic());
}

}  // namespace
}  // namespace keyhole
