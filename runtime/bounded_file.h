#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace keyhole {

// A file the game reads at start-up, read only when it is a regular file of at most a
// set size: a pipe, a device or a folder in its place could hang the game or feed it
// without end.
struct BoundedRead {
    enum class Status : unsigned char { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string text;
    std::string problem;  // when refused: "is a folder, not a file", "is larger than ..."
};

BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace keyhole
