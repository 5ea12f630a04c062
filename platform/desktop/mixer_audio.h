#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/sdl_handles.h"
#include "runtime/content.h"
#include "runtime/platform.h"

namespace keyhole::desktop {

struct MixerDeleter {
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
    void operator()(Mix_Music* p) const { Mix_FreeMusic(p); }
};
using ChunkHandle = std::unique_ptr<Mix_Chunk, MixerDeleter>;
using MusicHandle = std::unique_ptr<Mix_Music, MixerDeleter>;

// Sound through SDL_mixer. Each registry sound is made when it is first played, and kept:
// from a file assets/sounds/<asset>.ogg or .wav when there is one, else synthesized from
// its recipe. Effects overlap on their own channels; the music streams on the mixer's
// music channel. Nothing is mixed while nothing can be heard: with no sound device none
// is opened, and at volume 0 (sound off, the game in the background) the device pauses.
class MixerAudio : public AudioDevice {
public:
    // Opens the sound device, or plays silently when none works; problems (no device, a
    // bad recipe) are written to `warnings`, a file that cannot be played when it is
    // first played.
    static std::unique_ptr<MixerAudio> open(const Content& content,
                                            const std::filesystem::path& assets,
                                            std::ostream& warnings);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(const SoundDecl& sound) override;
    void startMusic(const SoundDecl& music, int repeats) override;
    void stopMusic() override;
    void setVolume(double volume) override;

    // A sound whose recipe changed, or any when the sound files did, is made again at its
    // next play, and the music starts again if it was playing and changed.
    void useContent(const Content& content, bool filesChanged) override;

    bool silent() const { return device_ == 0; }
    // Whether the device is paused (nothing is mixed).
    bool paused() const;
    // The sounds that can be played, made or not, and those made so far.
    std::size_t soundCount() const { return playable_.size(); }
    std::size_t madeCount() const { return effects_.size() + musics_.size(); }
    // The effect, made now if it was not yet; null for one that stays silent.
    const Mix_Chunk* effect(const std::string& name);

private:
    struct Effect {
        std::vector<std::int16_t> pcm;  // the chunk plays from here when synthesized
        ChunkHandle chunk;
    };
    struct Music {
        std::vector<std::uint8_t> wav;  // the stream reads from here when synthesized
        MusicHandle music;
    };

    MixerAudio(std::filesystem::path folder, std::ostream& warnings)
        : folder_(std::move(folder)), warnings_(warnings) {}
    // Whether the sound has a file or a recipe it can be made from.
    bool playable(const SoundDecl& sound);
    Effect& effectOf(const SoundDecl& sound);
    Music& musicOf(const SoundDecl& sound);
    // The sound's file, "" when there is none; one too large to be read whole is said
    // on `tooLarge`.
    std::filesystem::path fileOf(const SoundDecl& sound, std::ostream* tooLarge = nullptr) const;
    // Loads the sound's file into the handle; false, said when it fails, when there is
    // none that plays.
    template <typename Handle, typename Load>
    bool fromFile(const SoundDecl& sound, Handle& handle, Load load);
    void pause(bool paused);

    std::filesystem::path folder_;
    std::ostream& warnings_;
    std::unordered_map<std::string, const SoundDecl*> playable_;
    std::unordered_map<std::string, Effect> effects_;
    std::unordered_map<std::string, Music> musics_;
    SDL_AudioDeviceID device_ = 0;  // 0: playing silently
    bool paused_ = false;
    const SoundDecl* music_ = nullptr;  // the piece last started, and how many times
    int musicRepeats_ = 1;
    // When each channel was last given a play, to drop what was played unheard.
    std::vector<Uint32> playedAt_;
};

// A WAV file's bytes for 16-bit mono samples.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate);

}  // namespace keyhole::desktop
