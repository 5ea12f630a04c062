#include "platform/desktop/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/desktop/synth.h"

namespace keyhole::desktop {

namespace {

constexpr int kRate = 44100;
constexpr int kEffectChannels = 32;
constexpr std::uintmax_t kLargestSoundFile = std::uintmax_t{64} << 20;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Every sound is mono: mixing in mono holds half the samples, and SDL spreads the
    // result over the speakers. No format changes are allowed, so synthesized sounds
    // are played as they are made.
    return Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) == 0;
}

// Without a sound card or a sound server, trying them only fills the terminal with the
// sound libraries' complaints.
bool soundMayWork() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) || std::getenv("PULSE_SERVER")) return true;
    if (fs::exists("/dev/snd", ec)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && (fs::exists(fs::path(runtime) / "pulse" / "native", ec) ||
                       fs::exists(fs::path(runtime) / "pipewire-0", ec));
}

std::vector<std::int16_t> pcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    }
    return out;
}

// Little-endian fields written in place.
void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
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
    put(out, 22, 1, 2);  // mono
    put(out, 24, static_cast<std::uint32_t>(rate), 4);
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
    std::unique_ptr<MixerAudio> audio(new MixerAudio);
    const bool mayWork = soundMayWork();
    if (!mayWork || !openDevice()) {
        // Play through the silent driver, so that the game runs the same either way.
        const std::string why = mayWork ? SDL_GetError() : "none found";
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
    std::vector<Made> toMake;
    std::vector<const std::map<std::string, std::string>*> recipes;
    for (const SoundDecl& sound : content.sounds) {
        if (!audio->load(sound, folder, warnings)) continue;
        toMake.push_back({sound.name, sound.name == "Music", {}});
        recipes.push_back(&sound.recipe);
    }
    // The content outlives the device, so the worker may read its recipes.
    audio->making_ = std::async(
        std::launch::async, [toMake = std::move(toMake), recipes = std::move(recipes)]() mutable {
            for (std::size_t i = 0; i < toMake.size(); ++i) {
                toMake[i].samples = pcm16(synthesize(*recipes[i], kRate).samples);
            }
            return std::move(toMake);
        });
    return audio;
}

MixerAudio::~MixerAudio() {
    if (making_.valid()) making_.wait();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Chunks and streams go before the buffers they read from, then the device.
    for (auto& [name, effect] : effects_) effect.chunk.reset();
    for (auto& [name, music] : musics_) music.music.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::load(const SoundDecl& sound, const std::filesystem::path& folder,
                      std::ostream& warnings) {
    // The music streams; everything else is held in memory, ready to overlap.
    const bool isMusic = sound.name == "Music";
    std::error_code ec;
    for (const char* extension : {".ogg", ".wav"}) {
        const auto file = folder / (sound.asset + extension);
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (std::filesystem::file_size(file, ec) > kLargestSoundFile) {
            warnings << file.string() << ": is larger than " << (kLargestSoundFile >> 20)
                     << " MiB; using the sound's recipe\n";
            continue;
        }
        if (file.extension() == ".ogg") Mix_Init(MIX_INIT_OGG);
        if (isMusic) {
            MusicHandle music(Mix_LoadMUS(file.c_str()));
            if (music) {
                musics_[sound.name].music = std::move(music);
                return false;
            }
        } else {
            ChunkHandle chunk(Mix_LoadWAV(file.c_str()));
            if (chunk) {
                effects_[sound.name].chunk = std::move(chunk);
                return false;
            }
        }
        warnings << file.string() << ": cannot be played (" << Mix_GetError()
                 << "); using the sound's recipe\n";
    }
    if (sound.recipe.empty()) {
        warnings << "keyhole: sound " << sound.name << " has no recipe and no file "
                 << (folder / (sound.asset + ".ogg")).string() << "; it stays silent\n";
        return false;
    }
    if (const std::string problem = recipeProblem(sound.recipe); !problem.empty()) {
        warnings << sound.recipePlace.describe() << ": sound " << sound.name << ": " << problem
                 << "; it stays silent\n";
        return false;
    }
    return true;
}

void MixerAudio::ready() {
    if (!making_.valid()) return;
    for (Made& made : making_.get()) {
        if (made.music) {
            Music& music = musics_[made.name];
            music.wav = wavFile(made.samples, rate_);
            music.music.reset(Mix_LoadMUS_RW(
                SDL_RWFromConstMem(music.wav.data(), static_cast<int>(music.wav.size())), 1));
        } else {
            Effect& effect = effects_[made.name];
            effect.pcm = std::move(made.samples);
            effect.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(effect.pcm.data()),
                                                 static_cast<Uint32>(effect.pcm.size() * 2)));
        }
    }
}

std::size_t MixerAudio::soundCount() {
    ready();
    return effects_.size() + musics_.size();
}

const Mix_Chunk* MixerAudio::effect(const std::string& name) {
    ready();
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : it->second.chunk.get();
}

void MixerAudio::play(const SoundDecl& sound) {
    ready();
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
    ready();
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
