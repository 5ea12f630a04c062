#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "runtime/platform.h"

namespace keyhole {

// The persistent store kept as one small text file. Every write replaces the file
// atomically (a temporary file is written, flushed and renamed over the old one), so a
// crash at any moment leaves either the old store or the new one on disk.
class FileStore : public PersistentStore {
public:
    explicit FileStore(std::filesystem::path file);

    bool hasData() const override { return !values_.empty(); }
    bool get(std::string_view key) const override;
    bool write(std::string_view key, bool value) override;

    // Why the file on disk was not used at start, or "" when it was read (or absent).
    const std::string& loadProblem() const { return loadProblem_; }
    const std::filesystem::path& file() const { return file_; }

    // The file's text for a set of values, and the values read back from a text; these
    // are the whole file format.
    static std::string serialize(const std::map<std::string, bool, std::less<>>& values);
    static bool parse(std::string_view text, std::map<std::string, bool, std::less<>>& out,
                      std::string* problem);

private:
    std::filesystem::path file_;
    std::map<std::string, bool, std::less<>> values_;
    std::string loadProblem_;
};

// The folder where the game keeps its store: $XDG_DATA_HOME/keyhole, else
// ~/.local/share/keyhole, else the working folder.
std::filesystem::path userDataDirectory();

}  // namespace keyhole
