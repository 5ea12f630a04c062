/*
 * Reads a whole file into memory, or says why it will not. The path is opened once and both the
 * type and size checks use that descriptor, so a file swapped in at the path afterwards cannot be
 * the one read. Nothing at the path gives Missing; other failures give Refused with a phrase for
 * the message.
 */
#include "runtime/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keyhole {

namespace {

BoundedRead refused(std::string problem) {
    return {BoundedRead::Status::Refused, {}, std::move(problem)};
}

// Uses a larger unit only when it divides evenly, so the limit quoted is exact: 4194304 gives "4
// MiB", but 1536 gives "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Not blocking: opening a pipe with no writer would otherwise wait for one.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        // ENOTDIR means a parent in the path is not a folder; it counts as missing, the default
        // status.
        if (errno == ENOENT || errno == ENOTDIR) return {};  // nothing there
        return refused(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat about {};
    if (::fstat(in.fd, &about) != 0) {
        return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (S_ISDIR(about.st_mode)) return refused("is a folder, not a file");
    if (!S_ISREG(about.st_mode)) return refused("is not a regular file (a pipe, device or socket)");
    const std::string tooLarge = "is larger than " + sizeText(maxBytes);
    if (static_cast<std::size_t>(about.st_size) > maxBytes) return refused(tooLarge);
    BoundedRead read{BoundedRead::Status::Read, {}, {}};
    read.text.reserve(static_cast<std::size_t>(about.st_size));
    // The file may grow while it is read: reading stops one chunk past the limit.
    char chunk[65536];
    // With <=, a file of exactly maxBytes gets one more read, which returns 0 and ends the loop;
    // one extra byte fails the check below.
    while (read.text.size() <= maxBytes) {
        const ssize_t n = ::read(in.fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        read.text.append(chunk, static_cast<std::size_t>(n));
    }
    if (read.text.size() > maxBytes) return refused(tooLarge);
    return read;
}

}  // namespace keyhole
