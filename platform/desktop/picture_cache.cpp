#include "platform/desktop/picture_cache.h"

#include "platform/desktop/picture_decoder.h"
#include "runtime/bounded_file.h"

namespace keyhole::desktop {

namespace {

constexpr std::size_t kLargestPictureFile = std::size_t{64} << 20;

}  // namespace

std::filesystem::path PictureCache::resolve(const std::filesystem::path& folder,
                                            std::string_view name) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return folder / relative;
}

const SDL_Surface* PictureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string key(name);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second.get();
    SurfaceHandle picture;
    const auto file = resolve(folder_, name);
    const BoundedRead read =
        file.empty() ? BoundedRead{} : readBoundedFile(file, kLargestPictureFile);
    std::string problem = read.problem;
    if (read.status == BoundedRead::Status::Read) picture = decodePicture(read.text, problem);
    if (!problem.empty()) {
        warnings_ << file.string() << ": cannot be drawn (" << problem
                  << "); its object is drawn from its art instead\n";
    }
    return pictures_.emplace(key, std::move(picture)).first->second.get();
}

}  // namespace keyhole::desktop
