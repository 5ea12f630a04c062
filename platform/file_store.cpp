#include "platform/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace keyhole {

namespace {

constexpr std::string_view kHeader = "keyhole-store 1";
constexpr std::string_view kFooter = "end";

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes the text to a temporary file beside the target, flushes it to the disk and
// renames it over the target; the folder is flushed too so the rename itself lasts.
bool replaceFile(const std::filesystem::path& target, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path temporary = target.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    const int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

std::string FileStore::serialize(const std::map<std::string, bool, std::less<>>& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += key;
        text += value ? "=true\n" : "=false\n";
    }
    text += kFooter;
    text += '\n';
    return text;
}

bool FileStore::parse(std::string_view text, std::map<std::string, bool, std::less<>>& out,
                      std::string* problem) {
    out.clear();
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    bool ended = false;
    auto fail = [&](const std::string& what) {
        if (problem) *problem = "line " + std::to_string(number) + ": " + what;
        out.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kHeader) return fail("not a store file");
            continue;
        }
        if (ended) return fail("text after the end");
        if (line == kFooter) {
            ended = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (key.empty() || (value != "true" && value != "false")) {
            return fail("'" + line + "' is not key=true or key=false");
        }
        out[key] = value == "true";
    }
    if (number == 0) return fail("the file is empty");
    if (!ended) return fail("the file is cut short");
    return true;
}

FileStore::FileStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    if (!in.good() && !in.eof()) {
        loadProblem_ = file_.string() + ": cannot be read";
    } else if (!parse(text.str(), values_, &problem)) {
        loadProblem_ = file_.string() + ": " + problem;
    }
}

bool FileStore::get(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second;
}

bool FileStore::write(std::string_view key, bool value) {
    values_[std::string(key)] = value;
    return replaceFile(file_, serialize(values_));
}

std::filesystem::path userDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "keyhole";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "keyhole";
    }
    return std::filesystem::current_path();
}

}  // namespace keyhole
