#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "runtime/platform.h"

namespace keyhole {

// The persistent store kept as one small text file. Every write replaces the file
// atomically (a temporary file is written, flushed and renamed over the old one), so a
// crash at any moment leaves either the old store or the new one on disk.
//
// At start the temporary file a crash may have left is removed, and a store that cannot
// be read (damaged, too large, or not a regular file) is moved aside as
// myStuff.damaged-<time> before anything is saved over it. A write the disk refuses is
// reported on `warnings` once for each cause; the value is kept for the run and saved
// with the next write.
class FileStore : public PersistentStore {
public:
    explicit FileStore(std::filesystem::path file, std::ostream* warnings = nullptr);

    bool hasData() const override { return !values_.empty(); }
    bool get(std::string_view key) const override;
    bool write(std::string_view key, bool value) override;

    // Why the file on disk was not used at start and where it went, or "" when it was
    // read (or absent).
    const std::string& loadProblem() const { return loadProblem_; }
    const std::filesystem::path& file() const { return file_; }

    // The file's text for a set of values, and the values read back from a text; these
    // are the whole file format. Lines may end in CRLF and the text may start with a
    // UTF-8 byte-order mark, as an editor may have saved it.
    static std::string serialize(const std::map<std::string, bool, std::less<>>& values);
    static bool parse(std::string_view text, std::map<std::string, bool, std::less<>>& out,
                      std::string* problem);

private:
    // Renames the unreadable store out of the way, setting `aside` to where it went;
    // "" or why it could not be.
    std::string moveAside(std::string& aside);
    void report(const std::string& cause);

    std::filesystem::path file_;
    std::ostream* warnings_;
    std::map<std::string, bool, std::less<>> values_;
    std::string loadProblem_;
    bool damagedInPlace_ = false;  // an unreadable store still where a save would go
    std::set<std::string> reported_;
};

// The folder where the game keeps its store: $XDG_DATA_HOME/keyhole, else
// ~/.local/share/keyhole, else the working folder.
std::filesystem::path userDataDirectory();

}  // namespace keyhole
