/*
 * Opens the mixer's sound device and gives it up as a bare pointer, which the caller then owns.
 */
#include "platform/desktop/mixer_audio.h"
#include "platform/front_ends/front_ends.h"

keyhole::AudioDevice* keyhole_open_sound(const keyhole::Content& content,
                                         const std::filesystem::path& assets,
                                         std::ostream& warnings) {
    return keyhole::desktop::MixerAudio::open(content, assets, warnings).release();
}
