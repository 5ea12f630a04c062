/*
 * Turns sound declarations into SDL_mixer chunks and music, and plays them on one mono device.
 * open() decides which sounds are playable; play() and startMusic() then go through effectOf() and
 * musicOf(), which load a file or synthesize the recipe once and keep the result by name.
 * Synthesized sounds are read straight from buffers held beside their handles, so a handle must go
 * before its buffer. playable_ and music_ point into the caller's Content, which must therefore
 * outlive its use here, until useContent() has moved them to the next one. Without a device,
 * device_ stays 0 and the playing calls do nothing audible.
 */
#include "platform/desktop/mixer_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/sound_device.h"
#include "platform/desktop/synth.h"

namespace keyhole::desktop {

namespace {

constexpr int kRate = 44100;
constexpr int kEffectChannels = 32;
// A play this much older than the moment the volume comes back was made unheard.
constexpr Uint32 kUnheardMs = 100;
constexpr std::uintmax_t kLargestSoundFile = std::uintmax_t{64} << 20;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Every sound is mono: mixing in mono holds half the samples, and SDL spreads the
    // result over the speakers. No format changes are allowed, so synthesized sounds
    // are played as they are made.
    return Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) == 0;
}

// The mixer does not say which of SDL's devices it opened; it is the one open device.
SDL_AudioDeviceID openedDevice() {
    // SDL reports an id that is not open as stopped, so the first other status marks the device; 0
    // tells open() that none was found.
    for (SDL_AudioDeviceID id = 1; id < 32; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    }
    return 0;
}

std::vector<std::int16_t> pcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767 and -1.5
        // becomes -32767.
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    }
    return out;
}

// Little-endian fields written in place.
void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    // The lowest byte goes first: 0x1234 in 2 bytes is stored as 0x34, 0x12. The vector must
    // already reach past the field.
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The array type admits only four-character names; the closing null is not copied.
void tag(std::vector<std::uint8_t>& out, std::size_t at, const char (&name)[5]) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(name[i]);
}

}  // namespace

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t{bytes});
    tag(out, 0, "RIFF");
    // The size counts what follows this field: 100 samples make 200 data bytes, a field of 236 and
    // a file of 244.
    put(out, 4, 36 + bytes, 4);
    tag(out, 8, "WAVE");
    tag(out, 12, "fmt ");
    put(out, 16, 16, 4);
    put(out, 20, 1, 2);  // PCM
    put(out, 22, 1, 2);  // mono
    put(out, 24, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, at two bytes a sample: 44100 gives 88200.
    put(out, 28, static_cast<std::uint32_t>(rate) * 2, 4);
    put(out, 32, 2, 2);
    put(out, 34, 16, 2);
    tag(out, 36, "data");
    put(out, 40, bytes, 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        put(out, 44 + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
    }
    return out;
}

std::unique_ptr<MixerAudio> MixerAudio::open(const Content& content,
                                             const std::filesystem::path& assets,
                                             std::ostream& warnings) {
    std::unique_ptr<MixerAudio> audio(new MixerAudio(assets / "sounds", warnings));
    const bool mayWork = soundMayWork();
    if (mayWork && openDevice()) {
        audio->device_ = openedDevice();
        if (audio->device_ == 0) {
            warnings << "keyhole: the sound device cannot be found again; playing silently\n";
            Mix_CloseAudio();
        }
    } else {
        warnings << "keyhole: no sound device (" << (mayWork ? SDL_GetError() : "none found")
                 << "); playing silently\n";
    }
    if (audio->silent()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Mix_AllocateChannels(kEffectChannels);
        // One time for each channel, so a channel number from the mixer can index playedAt_.
        audio->playedAt_.assign(kEffectChannels, 0);
    }
    // This runs when silent too, so problems with sounds are still reported and soundCount() still
    // holds.
    for (const SoundDecl& sound : content.sounds) {
        if (audio->playable(sound)) audio->playable_.emplace(sound.name, &sound);
    }
    return audio;
}

// The handles are emptied here by hand because the maps themselves are destroyed only after this
// body, when the mixer is already closed.
MixerAudio::~MixerAudio() {
    if (silent()) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Chunks and streams go before the buffers they read from, then the device.
    for (auto& [name, effect] : effects_) effect.chunk.reset();
    for (auto& [name, music] : musics_) music.music.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An .ogg is preferred to a .wav, and one that is too large still lets the .wav be tried. A size
// that cannot be read comes back as the largest integer, so it counts as too large. Only
// playable() passes a stream, so later loads do not repeat the message.
std::filesystem::path MixerAudio::fileOf(const SoundDecl& sound, std::ostream* tooLarge) const {
    std::error_code ec;
    for (const char* extension : {".ogg", ".wav"}) {
        auto file = folder_ / (sound.asset + extension);
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // Sound files are read whole.
        if (std::filesystem::file_size(file, ec) <= kLargestSoundFile) return file;
        if (tooLarge) {
            *tooLarge << file.string() << ": is larger than " << (kLargestSoundFile >> 20)
                      << " MiB; using the sound's recipe\n";
        }
    }
    return {};
}

bool MixerAudio::playable(const SoundDecl& sound) {
    if (!fileOf(sound, &warnings_).empty()) return true;
    if (sound.recipe.empty()) {
        warnings_ << "keyhole: sound " << sound.name << " has no recipe and no file "
                  << (folder_ / (sound.asset + ".ogg")).string() << "; it stays silent\n";
        return false;
    }
    if (const std::string problem = recipeProblem(sound.recipe); !problem.empty()) {
        warnings_ << sound.recipePlace.describe() << ": sound " << sound.name << ": " << problem
                  << "; it stays silent\n";
        return false;
    }
    return true;
}

template <typename Handle, typename Load>
bool MixerAudio::fromFile(const SoundDecl& sound, Handle& handle, Load load) {
    const auto file = fileOf(sound);
    if (file.empty()) return false;
    if (file.extension() == ".ogg") Mix_Init(MIX_INIT_OGG);
    handle.reset(load(file.c_str()));
    if (handle) return true;
    warnings_ << file.string() << ": cannot be played (" << Mix_GetError()
              << "); using the sound's recipe\n";
    return false;
}

MixerAudio::Effect& MixerAudio::effectOf(const SoundDecl& sound) {
    // The entry is made before loading, so a sound that fails keeps an empty handle and is not
    // tried, or warned about, at every play.
    auto [it, fresh] = effects_.try_emplace(sound.name);
    Effect& effect = it->second;
    if (!fresh || silent() || !playable_.contains(sound.name)) return effect;
    if (fromFile(sound, effect.chunk, [](const char* file) { return Mix_LoadWAV(file); })) {
        return effect;
    }
    effect.pcm = pcm16(synthesize(sound.recipe, kRate).samples);
    // The mixer plays from pcm without copying it. Map entries do not move when others are added,
    // so the address holds as long as the entry does.
    effect.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(effect.pcm.data()),
                                         static_cast<Uint32>(effect.pcm.size() * 2)));
    return effect;
}

MixerAudio::Music& MixerAudio::musicOf(const SoundDecl& sound) {
    auto [it, fresh] = musics_.try_emplace(sound.name);
    Music& music = it->second;
    if (!fresh || silent() || !playable_.contains(sound.name)) return music;
    if (fromFile(sound, music.music, Mix_LoadMUS)) return music;
    // The header is needed because the mixer recognizes the format from the stream's contents. It
    // reads on from wav while the music plays; the final 1 makes it free the stream object, not
    // these bytes.
    music.wav = wavFile(pcm16(synthesize(sound.recipe, kRate).samples), kRate);
    music.music.reset(Mix_LoadMUS_RW(
        SDL_RWFromConstMem(music.wav.data(), static_cast<int>(music.wav.size())), 1));
    return music;
}

const Mix_Chunk* MixerAudio::effect(const std::string& name) {
    auto it = playable_.find(name);
    return it == playable_.end() ? nullptr : effectOf(*it->second).chunk.get();
}

void MixerAudio::play(const SoundDecl& sound) {
    if (silent()) return;
    Mix_Chunk* chunk = effectOf(sound).chunk.get();
    if (!chunk) return;
    // With -1 the mixer picks a free channel, and 0 means no repeats after the first play.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: the oldest play gives way, so the newest is always heard.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, chunk, 0);
    }
    if (channel >= 0 && channel < static_cast<int>(playedAt_.size())) {
        // While the device is paused a play keeps its channel without advancing; pause() uses this
        // time to tell whether it is stale.
        playedAt_[static_cast<std::size_t>(channel)] = SDL_GetTicks();
    }
}

// The content used before must still be alive during this call, since its recipes are compared
// with the new ones and music_ is read by name. Sounds are matched by name, and an unchanged one
// keeps what was made for it.
void MixerAudio::useContent(const Content& content, bool filesChanged) {
    std::vector<const SoundDecl*> changed;
    std::unordered_map<std::string, const SoundDecl*> playable;
    for (const SoundDecl& sound : content.sounds) {
        auto was = playable_.find(sound.name);
        if (filesChanged || was == playable_.end() || was->second->recipe != sound.recipe) {
            changed.push_back(&sound);
        }
        if (this->playable(sound)) playable.emplace(sound.name, &sound);
    }
    // Asked before the erasing below, because freeing a piece that is playing stops it.
    const bool musicPlaying = !silent() && Mix_PlayingMusic();
    bool restart = false;
    for (const SoundDecl* sound : changed) {
        effects_.erase(sound->name);  // a play still sounding stops with it
        if (musics_.erase(sound->name) && music_ && music_->name == sound->name) restart = true;
    }
    playable_ = std::move(playable);
    // Moves music_ to the new content's declaration, or to null when the piece is gone or can no
    // longer be played.
    if (music_) {
        auto now = playable_.find(music_->name);
        music_ = now == playable_.end() ? nullptr : now->second;
    }
    if (restart && musicPlaying && music_) startMusic(*music_, musicRepeats_);
}

void MixerAudio::startMusic(const SoundDecl& music, int repeats) {
    // Remembered even when silent or when the piece cannot be made; the declaration must stay
    // alive for as long as music_ points to it.
    music_ = &music;
    musicRepeats_ = repeats;
    if (silent()) return;
    // The old piece stops even if the new one turns out to have nothing to play.
    Mix_HaltMusic();
    Mix_Music* piece = musicOf(music).music.get();
    // The mixer's count is how many times the piece is played in all.
    if (piece) Mix_PlayMusic(piece, std::max(repeats, 1));
}

void MixerAudio::stopMusic() {
    // music_ stays set; useContent() starts it again only if music was playing.
    if (!silent()) Mix_HaltMusic();
}

void MixerAudio::setVolume(double volume) {
    if (silent()) return;
    // A volume of 0.5 gives 64 of 128. Anything below 1/256 rounds to 0 and so pauses the device
    // as well.
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    // The master volume leaves the music alone: both are set.
    Mix_MasterVolume(level);
    Mix_VolumeMusic(level);
    pause(level == 0);
}

bool MixerAudio::paused() const {
    return !silent() && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
}

void MixerAudio::pause(bool paused) {
    // Repeated volume changes on the same side of zero stop here, so channels are weighed only
    // when sound comes back.
    if (paused == paused_) return;
    paused_ = paused;
    if (!paused) {
        // What was played while nothing could be heard is not heard later either; a play
        // of the moment the volume comes back (switching sound on) is.
        const Uint32 now = SDL_GetTicks();
        for (std::size_t channel = 0; channel < playedAt_.size(); ++channel) {
            // Unsigned subtraction gives the right age even after the tick counter wraps. With 100
            // ms allowed, a play 30 ms old goes on and one 500 ms old is halted.
            if (now - playedAt_[channel] > kUnheardMs) Mix_HaltChannel(static_cast<int>(channel));
        }
    }
    // Stale channels are halted before the device resumes, so none of them is heard for a moment.
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace keyhole::desktop
