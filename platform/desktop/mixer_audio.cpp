#include "platform/desktop/mixer_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/synth.h"

namespace keyhole::desktop {

namespace {

constexpr int kRate = 44100;
constexpr int kEffectChannels = 32;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts, and synthesized sounds stay 16-bit stereo.
    return Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
}

std::vector<std::int16_t> stereo(const std::vector<float>& mono) {
    std::vector<std::int16_t> out(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767));
        out[2 * i] = out[2 * i + 1] = s;
    }
    return out;
}

// Little-endian fields written in place.
void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void tag(std::vector<std::uint8_t>& out, std::size_t at, const char (&name)[5]) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(name[i]);
}

}  // namespace

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t{bytes});
    tag(out, 0, "RIFF");
    put(out, 4, 36 + bytes, 4);
    tag(out, 8, "WAVE");
    tag(out, 12, "fmt ");
    put(out, 16, 16, 4);
    put(out, 20, 1, 2);  // PCM
    put(out, 22, 2, 2);  // stereo
    put(out, 24, static_cast<std::uint32_t>(rate), 4);
    put(out, 28, static_cast<std::uint32_t>(rate) * 4, 4);
    put(out, 32, 4, 2);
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
    std::unique_ptr<MixerAudio> audio(new MixerAudio);
    if (!openDevice()) {
        // With no sound card SDL settles on a driver that then fails to open: play
        // through the silent driver so that the game runs the same either way.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!openDevice()) {
            warnings << "keyhole: no sound device (" << why << "), and no silent one either\n";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        audio->silent_ = true;
        warnings << "keyhole: no sound device (" << why << "); playing silently\n";
    }
    Mix_AllocateChannels(kEffectChannels);
    const auto folder = assets / "sounds";
    for (const SoundDecl& sound : content.sounds) audio->prepare(sound, folder, warnings);
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Chunks and streams go before the buffers they read from, then the device.
    for (auto& [name, effect] : effects_) effect.chunk.reset();
    for (auto& [name, music] : musics_) music.music.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::prepare(const SoundDecl& sound, const std::filesystem::path& folder,
                         std::ostream& warnings) {
    // The music streams; everything else is held in memory, ready to overlap.
    const bool isMusic = sound.name == "Music";
    std::error_code ec;
    for (const char* extension : {".ogg", ".wav"}) {
        const auto file = folder / (sound.asset + extension);
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (file.extension() == ".ogg") Mix_Init(MIX_INIT_OGG);
        if (isMusic) {
            MusicHandle music(Mix_LoadMUS(file.c_str()));
            if (music) {
                musics_[sound.name].music = std::move(music);
                return;
            }
        } else {
            ChunkHandle chunk(Mix_LoadWAV(file.c_str()));
            if (chunk) {
                effects_[sound.name].chunk = std::move(chunk);
                return;
            }
        }
        warnings << file.string() << ": cannot be played (" << Mix_GetError()
                 << "); using the sound's recipe\n";
    }
    if (sound.recipe.empty()) {
        warnings << "keyhole: sound " << sound.name << " has no recipe and no file "
                 << (folder / (sound.asset + ".ogg")).string() << "; it stays silent\n";
        return;
    }
    SynthResult made = synthesize(sound.recipe, rate_);
    if (!made.problem.empty()) {
        warnings << sound.recipePlace.describe() << ": sound " << sound.name << ": "
                 << made.problem << "; it stays silent\n";
        return;
    }
    if (isMusic) {
        Music& music = musics_[sound.name];
        music.wav = wavFile(stereo(made.samples), rate_);
        music.music.reset(Mix_LoadMUS_RW(
            SDL_RWFromConstMem(music.wav.data(), static_cast<int>(music.wav.size())), 1));
    } else {
        Effect& effect = effects_[sound.name];
        effect.pcm = stereo(made.samples);
        effect.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(effect.pcm.data()),
                                             static_cast<Uint32>(effect.pcm.size() * 2)));
    }
}

const Mix_Chunk* MixerAudio::effect(const std::string& name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : it->second.chunk.get();
}

void MixerAudio::play(const SoundDecl& sound) {
    auto it = effects_.find(sound.name);
    if (it == effects_.end() || !it->second.chunk) return;
    Mix_Chunk* chunk = it->second.chunk.get();
    if (Mix_PlayChannel(-1, chunk, 0) >= 0) return;
    // Every channel busy: the oldest play gives way, so the newest is always heard.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest < 0) return;
    Mix_HaltChannel(oldest);
    Mix_PlayChannel(oldest, chunk, 0);
}

void MixerAudio::startMusic(const SoundDecl& music, int repeats) {
    auto it = musics_.find(music.name);
    Mix_HaltMusic();
    if (it == musics_.end() || !it->second.music) return;
    // The mixer's count is how many times the piece is played in all.
    Mix_PlayMusic(it->second.music.get(), std::max(repeats, 1));
}

void MixerAudio::stopMusic() { Mix_HaltMusic(); }

void MixerAudio::setVolume(double volume) {
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    // The master volume leaves the music alone: both are set.
    Mix_MasterVolume(level);
    Mix_VolumeMusic(level);
}

}  // namespace keyhole::desktop
