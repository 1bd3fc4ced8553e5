#include "engine/prefs/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"

namespace engine {

namespace {

int OpenLockFile(const std::filesystem::path& path) {
    // Never through a link: the lock file is ours, and a link could point anywhere. Read-only is
    // enough for flock, so a lock file left read-only still works.
    constexpr int FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    int fd = ::open(path.c_str(), FLAGS | O_RDWR | O_CREAT, 0644);
    // A link in its place is none of ours (the game never makes one): it goes, and a file is made.
    struct stat status = {};
    if (fd < 0 && errno == ELOOP && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        ::unlink(path.c_str());
        fd = ::open(path.c_str(), FLAGS | O_RDWR | O_CREAT, 0644);
    }
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), FLAGS | O_RDONLY);
    return fd;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / FILE_NAME;
    const int fd = OpenLockFile(path);
    if (fd < 0) {
        log::Warning("prefs: cannot lock the data folder ({}: {}); another copy of the game would not be noticed",
                     QuoteForMessage(path.string(), QUOTE_MAX_PATH_CHARACTERS), std::strerror(errno));
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            throw DataFolderInUse("another Crustline is already playing with " +
                                  QuoteForMessage(dataDir.string(), QUOTE_MAX_PATH_CHARACTERS));
        }
        log::Warning("prefs: cannot lock the data folder ({}: {}); another copy of the game would not be noticed",
                     QuoteForMessage(path.string(), QUOTE_MAX_PATH_CHARACTERS), std::strerror(error));
        return;
    }
    _fd = fd;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

}  // namespace engine
