#pragma once

#include <cstddef>
#include <filesystem>

namespace keyhole::desktop {

// A font file's bytes, in memory once for every size opened from it: mapped where the
// system can (only the pages of the glyphs drawn are ever read in), else read whole.
class FontMemory {
public:
    FontMemory() = default;
    ~FontMemory();
    FontMemory(const FontMemory&) = delete;
    FontMemory& operator=(const FontMemory&) = delete;

    // False when the file cannot be read.
    bool load(const std::filesystem::path& file);
    const void* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool loaded() const { return data_ != nullptr; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

}  // namespace keyhole::desktop
