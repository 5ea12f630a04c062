/*
 * Looks for signs of sound in the environment and the file system without opening any device;
 * passing an error_code makes a failed check count as absent instead of throwing.
 */
#include "platform/desktop/sound_device.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace keyhole::desktop {

bool soundMayWork() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) || std::getenv("PULSE_SERVER")) return true;
    if (fs::exists("/dev/snd", ec)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && (fs::exists(fs::path(runtime) / "pulse" / "native", ec) ||
                       fs::exists(fs::path(runtime) / "pipewire-0", ec));
}

}  // namespace keyhole::desktop
