/*
 * Holds one file's bytes at a fixed address until the object dies. On Unix load() tries a private
 * read-only mapping first and falls through to the stream read when that fails. mapped_ records
 * which kind of memory data_ points to, since the destructor must give it back through munmap or
 * free accordingly.
 */
#include "platform/desktop/font_memory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#ifdef __unix__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace keyhole::desktop {

FontMemory::~FontMemory() {
    if (!data_) return;
#ifdef __unix__
    if (mapped_) {
        munmap(data_, size_);
        return;
    }
#endif
    std::free(data_);
}

bool FontMemory::load(const std::filesystem::path& file) {
    // Bytes already held are kept, whatever path is given.
    if (data_) return true;
#ifdef __unix__
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        // An empty file is not mapped, since mmap refuses a length of zero.
        if (fstat(fd, &info) == 0 && info.st_size > 0) {
            void* mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                                MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data_ = mapped;
                size_ = static_cast<std::size_t>(info.st_size);
                mapped_ = true;
            }
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
        if (data_) return true;
    }
#endif
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (!in.eof() || bytes.empty()) return false;
    data_ = std::malloc(bytes.size());
    if (!data_) return false;
    std::memcpy(data_, bytes.data(), bytes.size());
    size_ = bytes.size();
    return true;
}

}  // namespace keyhole::desktop
