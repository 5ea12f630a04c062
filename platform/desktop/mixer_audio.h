#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/sdl_handles.h"
#include "runtime/content.h"
#include "runtime/platform.h"

namespace keyhole::desktop {

// Sound through SDL_mixer. Every registry sound is made once at start-up: from a file
// assets/sounds/<asset>.ogg or .wav when there is one, else synthesized from its recipe
// (on a worker thread, so that the first frame need not wait; the first play does;
// where there are no threads, the first play makes them).
// Effects overlap on their own channels; the music streams on the mixer's music channel.
class MixerAudio : public AudioDevice {
public:
    // Opens the sound device, falling back to a silent one when none works; problems
    // (no device, a bad recipe or file) are written to `warnings`. Null only when not
    // even the silent device opens.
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

    // What was made at start-up, for whoever wants to look.
    bool silent() const { return silent_; }
    std::size_t soundCount();
    const Mix_Chunk* effect(const std::string& name);

private:
    struct Made {
        std::string name;
        bool music = false;
        std::vector<std::int16_t> samples;
    };

    MixerAudio() = default;
    // Loads the sound's file, or says whether its recipe is to be synthesized.
    bool load(const SoundDecl& sound, const std::filesystem::path& folder, std::ostream& warnings);
    // Takes the synthesized sounds in once they are all made.
    void ready();

    struct Effect {
        std::vector<std::int16_t> pcm;  // the chunk plays from here when synthesized
        ChunkHandle chunk;
    };
    struct Music {
        std::vector<std::uint8_t> wav;  // the stream reads from here when synthesized
        MusicHandle music;
    };
    std::unordered_map<std::string, Effect> effects_;
    std::unordered_map<std::string, Music> musics_;
    std::future<std::vector<Made>> making_;
    int rate_ = 44100;
    bool silent_ = false;
};

// A WAV file's bytes for 16-bit mono samples.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate);

}  // namespace keyhole::desktop
