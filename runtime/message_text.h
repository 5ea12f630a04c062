#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keyhole {

// Text from a file or a script shown inside a message: control bytes, terminal escapes
// and broken UTF-8 written as \xNN, and a long text cut to its start with its length
// given ("object boxxxx... (104857600 bytes)").
std::string excerpt(std::string_view text, std::size_t longest = 60);

// The messages about one file, "FILE:LINE: what is wrong", each escaped and cut to a
// bounded length; past the first few only counted, so that a broken file of any size
// gives a screenful at most. `finish` adds "FILE: ... and N more".
class FileMessages {
public:
    static constexpr std::size_t kShown = 20;

    FileMessages(std::vector<std::string>& out, std::string file)
        : out_(out), file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    void add(int line, std::string_view what);
    // A message about the whole file.
    void add(std::string_view what);
    std::size_t count() const { return count_; }
    void finish();

private:
    void push(std::string message, std::string_view what);

    std::vector<std::string>& out_;
    std::string file_;
    std::size_t count_ = 0;
};

}  // namespace keyhole
