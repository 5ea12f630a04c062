#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace keyhole::test {

// A folder for a test's files under the system's temporary folder, named for the test
// and for this process, so that test runs side by side on one machine never share one.
inline std::filesystem::path scratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

}  // namespace keyhole::test
