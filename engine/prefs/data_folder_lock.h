#pragma once
// One game at a time in a data folder. Two copies playing from one folder would each save over the
// other's progress every second, and whichever wrote last would silently win.
//
// The lock is an advisory lock (flock) on <dataDir>/crustline.lock held for as long as the object
// lives. The kernel drops it when the process ends, however it ends, so a killed game never leaves a
// stale lock behind and the lock file itself is never removed.
#include <filesystem>
#include <stdexcept>

namespace engine {

// Another process holds the folder's lock. what() is the message for the player.
class DataFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "crustline.lock";

    DataFolderLock() = default;
    // Locks `dataDir`, which must exist. A folder where no lock file can be made (read-only, full)
    // is not refused: the game plays on from memory there, and the lock is only logged as not held.
    // @warning throws DataFolderInUse when another process holds the lock.
    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
