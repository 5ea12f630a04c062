#include <dlfcn.h>

#include <filesystem>

#include "platform/front_ends/front_ends.h"

namespace keyhole {

namespace {

namespace fs = std::filesystem;

// Modules are looked for beside the binary (a build tree), then where the install puts
// them; never anywhere the environment or the arguments could point.
void* openModule(const char* file, std::string& problem) {
    std::error_code ec;
    const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        problem = "the game's own binary cannot be found (" + ec.message() + ")";
        return nullptr;
    }
    const fs::path folder = binary.parent_path();
    problem.clear();
    for (const fs::path& candidate : {folder / file, folder / KEYHOLE_MODULE_FOLDER / file}) {
        if (!fs::is_regular_file(candidate, ec)) continue;
        // Bound lazily: most functions of the many libraries behind a module are never
        // called, and binding them all up front costs more than the game's own start.
        if (void* module = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
        problem = dlerror();
        return nullptr;
    }
    problem = std::string(file) + " is missing beside " + binary.string() + " and in " +
              (folder / KEYHOLE_MODULE_FOLDER).lexically_normal().string();
    return nullptr;
}

template <typename Entry>
Entry entryOf(const char* file, const char* name, std::string& problem) {
    // A module loaded stays for the whole run.
    void* module = openModule(file, problem);
    if (!module) return nullptr;
    auto entry = reinterpret_cast<Entry>(dlsym(module, name));
    if (!entry) problem = std::string(file) + " has no " + name;
    return entry;
}

}  // namespace

const WindowFrontEnd* windowFrontEnd(std::string& problem) {
    static std::string failed;
    static const auto entry = entryOf<const WindowFrontEnd* (*)()>(
        "keyhole-window.so", "keyhole_window_front_end", failed);
    problem = failed;
    return entry ? entry() : nullptr;
}

const AddressParser* addressParser(std::string& problem) {
    static std::string failed;
    static const auto entry =
        entryOf<const AddressParser* (*)()>("keyhole-network.so", "keyhole_address_parser", failed);
    problem = failed;
    return entry ? entry() : nullptr;
}

std::unique_ptr<QueuedNetwork> openNetwork(std::string& problem) {
    static std::string failed;
    static const auto entry =
        entryOf<QueuedNetwork* (*)()>("keyhole-network.so", "keyhole_open_network", failed);
    problem = failed;
    return std::unique_ptr<QueuedNetwork>(entry ? entry() : nullptr);
}

std::unique_ptr<AudioDevice> openSound(const Content& content, const std::filesystem::path& assets,
                                       std::ostream& warnings, std::string& problem) {
    static std::string failed;
    static const auto entry =
        entryOf<AudioDevice* (*)(const Content&, const fs::path&, std::ostream&)>(
            "keyhole-sound.so", "keyhole_open_sound", failed);
    problem = failed;
    return std::unique_ptr<AudioDevice>(entry ? entry(content, assets, warnings) : nullptr);
}

}  // namespace keyhole
