/*
 * Keeps true-or-false values in memory and mirrors them to a short text file. The constructor
 * reads and parses that file under a size limit; when this fails the map stays empty and the file
 * is renamed aside. Each write changes the map first and then rewrites the whole file from it, so
 * a failed save is made good by the next one that succeeds. damagedInPlace_ ties the two together:
 * while it is set, nothing is saved until the rename has worked.
 */
#include "platform/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "runtime/bounded_file.h"
#include "runtime/message_text.h"

namespace keyhole {

namespace {

constexpr std::string_view kHeader = "keyhole-store 1";
// Its absence is how parse tells a file cut short, since each line before the cut may be well
// formed.
constexpr std::string_view kFooter = "end";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A store holds a few dozen short lines.
constexpr std::size_t kLargestStore = std::size_t{64} << 10;

std::string systemError() { return std::strerror(errno); }

// One call may take only part of the text, so the loop drops what was taken and goes on with the
// rest. An interrupted call is tried again; a count of zero is a failure, which keeps the loop
// from spinning.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The name is fixed, so the next start can find a leftover, and the folder is the target's own,
// since a rename cannot cross file systems.
std::filesystem::path temporaryOf(const std::filesystem::path& target) {
    return target.string() + ".tmp";
}

// Writes the text to a temporary file beside the target, flushes it to the disk and
// renames it over the target; the folder is flushed too so the rename itself lasts.
// Returns "" or what went wrong.
std::string replaceFile(const std::filesystem::path& target, std::string_view text) {
    const std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the folder " + folder.string() + " (" + ec.message() + ")";
    const std::filesystem::path temporary = temporaryOf(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + temporary.string() + " (" + systemError() + ")";
    // The flush has to come before the rename, or a crash could leave the store's name on data
    // that never reached the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close and remove, which may change errno.
    const std::string why = systemError();
    ::close(fd);
    if (!written) {
        std::filesystem::remove(temporary, ec);
        return "cannot write " + temporary.string() + " (" + why + ")";
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string failed = systemError();
        std::filesystem::remove(temporary, ec);
        return "cannot replace " + target.string() + " (" + failed + ")";
    }
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename is already done, so a folder that cannot be opened or flushed does not make the
    // save a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// A name beside the store that nothing holds yet: myStuff.damaged-20250314-093012.
std::filesystem::path damagedName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path name = base;
    std::error_code ec;
    // A second damaged store within the same second gets "-2", the next "-3". symlink_status does
    // not follow links, so a dangling link counts as a name in use.
    for (int n = 2;
         std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
         ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

}  // namespace

std::string FileStore::serialize(const std::map<std::string, bool, std::less<>>& values) {
    std::string text(kHeader);
    text += '\n';
    // The map is sorted, so equal values give the same text byte for byte.
    for (const auto& [key, value] : values) {
        text += key;
        text += value ? "=true\n" : "=false\n";
    }
    text += kFooter;
    text += '\n';
    return text;
}

// All or nothing: on failure `out` is left empty, however many lines were good. `problem` may be
// null.
bool FileStore::parse(std::string_view text, std::map<std::string, bool, std::less<>>& out,
                      std::string* problem) {
    out.clear();
    int number = 0;
    bool ended = false;
    auto failWhole = [&](const std::string& what) {
        if (problem) *problem = what;
        out.clear();
        return false;
    };
    auto fail = [&](const std::string& what) {
        return failWhole("line " + std::to_string(number) + ": " + what);
    };
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    for (std::size_t start = 0; start < text.size();) {
        // Without a last newline, find gives npos and min turns it into the text's size; start
        // then lands one past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++number;
        if (number == 1) {
            if (line != kHeader) return fail("not a store file");
            continue;
        }
        // Even a blank line after the footer is refused; the newline that closes the footer starts
        // no further line.
        if (ended) return fail("text after the end");
        if (line == kFooter) {
            ended = true;
            continue;
        }
        // Splits at the first '=': "a=b=true" gives the key "a" and the value "b=true", which is
        // refused. A blank line is refused for its empty key.
        const std::size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "" : line.substr(eq + 1);
        if (key.empty() || (value != "true" && value != "false")) {
            return fail("'" + excerpt(line) + "' is not key=true or key=false");
        }
        // A key given twice keeps its last value.
        out[std::string(key)] = value == "true";
    }
    if (number == 0) return failWhole("the file is empty");
    if (!ended) return failWhole("the file is cut short");
    return true;
}

FileStore::FileStore(std::filesystem::path file, std::ostream* warnings)
    : file_(std::move(file)), warnings_(warnings) {
    // Left by a write cut short; the store itself is whole either way.
    std::error_code ec;
    std::filesystem::remove(temporaryOf(file_), ec);
    const BoundedRead read = readBoundedFile(file_, kLargestStore);
    std::string problem;
    switch (read.status) {
        case BoundedRead::Status::Missing:
            // No file yet is an ordinary first start, with no load problem to tell of.
            return;
        case BoundedRead::Status::Refused:
            problem = read.problem;
            break;
        case BoundedRead::Status::Read:
            if (parse(read.text, values_, &problem)) return;
            break;
    }
    loadProblem_ = file_.string() + ": " + problem;
    // Set before the attempt, so that it stays set when moveAside fails and write tries again.
    damagedInPlace_ = true;
    std::string aside;
    if (const std::string notMoved = moveAside(aside); !notMoved.empty()) {
        loadProblem_ += "; " + notMoved + ", so nothing will be saved over it";
    } else if (!aside.empty()) {
        loadProblem_ += "; moved to " + aside;
    }
}

std::string FileStore::moveAside(std::string& aside) {
    const std::filesystem::path name = damagedName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, name, ec);
    // A file already gone is not in the way of a save, so it counts as success, with `aside` left
    // as it was.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        return "it cannot be moved aside (" + ec.message() + ")";
    }
    damagedInPlace_ = false;
    if (!ec) aside = name.string();
    return {};
}

void FileStore::report(const std::string& cause) {
    if (!warnings_ || !reported_.insert(cause).second) return;
    *warnings_ << "keyhole: progress cannot be saved: " << cause
               << "; the game goes on and tries again at the next save\n";
    warnings_->flush();
}

bool FileStore::get(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second;
}

bool FileStore::write(std::string_view key, bool value) {
    values_[std::string(key)] = value;
    if (damagedInPlace_) {
        std::string aside;
        // Saving now would replace the unreadable file and lose its text, so the save is given up
        // while the rename fails.
        if (const std::string notMoved = moveAside(aside); !notMoved.empty()) {
            report("the unreadable " + file_.string() + " is in the way: " + notMoved);
            return false;
        }
        if (warnings_ && !aside.empty()) {
            *warnings_ << "keyhole: the unreadable " << file_.string() << " was moved to " << aside
                       << '\n';
        }
    }
    const std::string problem = replaceFile(file_, serialize(values_));
    if (problem.empty()) return true;
    report(problem);
    return false;
}

std::filesystem::path userDataDirectory() {
    // A variable set to an empty text counts as unset; it would otherwise give a path relative to
    // the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "keyhole";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "keyhole";
    }
    return std::filesystem::current_path();
}

}  // namespace keyhole
