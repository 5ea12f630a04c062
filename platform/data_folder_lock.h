#pragma once

#include <filesystem>
#include <string>

namespace keyhole {

// Keeps a data folder to one copy of the game at a time: an advisory lock (flock) on
// DIR/keyhole.lock, held for the life of the object, so that two copies never write
// the same store. A folder where no lock file can be made is used unlocked: saving
// there fails too, and says so.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // "" when this copy may use the folder, else the message that says why not.
    const std::string& conflict() const { return conflict_; }

private:
    int fd_ = -1;
    std::string conflict_;
};

}  // namespace keyhole
