#include "engine/prefs/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    return QuoteForMessage(path.string(), QUOTE_MAX_PATH_CHARACTERS);
}

std::string ErrnoText(const char* step, const fs::path& path) {
    return std::string(step) + " " + Quoted(path) + ": " + std::strerror(errno);
}

// Removes whatever is at `path` but a folder (which is nothing this code leaves behind, and may hold
// things): a file, a link (not what it points to), a pipe. False, with errno set, when something stays.
bool RemoveNonFolder(const fs::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Writes `bytes` to a new file at `path` and syncs it. The file is made anew, never opened through a
// link or over what another process put there: whatever was at `path` goes first, and the create
// fails rather than follow a link made since. On failure the partial file is removed.
// `removeFirst` false: a file already at `path` is left alone and the write fails (EEXIST).
std::optional<std::string> WriteSynced(const fs::path& path, const std::string& bytes, bool removeFirst = true) {
    if (removeFirst && !RemoveNonFolder(path)) return ErrnoText("cannot remove", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("cannot create", path);
    std::optional<std::string> failure;
    size_t written = 0;
    while (written < bytes.size() && !failure) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = ErrnoText("cannot write", path);
        } else {
            written += static_cast<size_t>(n);
        }
    }
    if (!failure && ::fsync(fd) != 0) failure = ErrnoText("cannot sync", path);
    if (::close(fd) != 0 && !failure) failure = ErrnoText("cannot close", path);
    if (failure) ::unlink(path.c_str());
    return failure;
}

void SyncFolder(const fs::path& dir) {
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems refuse to sync a folder; the rename has happened either way.
    (void)::fsync(fd);
    ::close(fd);
}

// Keeps the current file as the backup, replacing the old backup by a rename so that one is there
// at every moment. A hard link costs no copy; where links are not supported the file is copied.
std::optional<std::string> KeepBackup(const fs::path& main, const fs::path& backup) {
    const fs::path temporary = DurableFile::WithSuffix(backup, ".tmp");
    if (!RemoveNonFolder(temporary)) return ErrnoText("cannot remove", temporary);
    // A hard link names the main file itself (link() does not follow a link), and fails rather than
    // replace anything put at the temporary name since.
    if (::link(main.c_str(), temporary.c_str()) != 0) {
        std::ifstream in(main, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) return ErrnoText("cannot read", main);
        if (std::optional<std::string> failure = WriteSynced(temporary, bytes)) return failure;
    }
    if (::rename(temporary.c_str(), backup.c_str()) != 0) {
        std::string failure = ErrnoText("cannot rename to", backup);
        ::unlink(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

bool IsRegularFile(const fs::path& path) {
    // Symbolic links are not followed, so a link counts as not regular, as does a missing path.
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

}  // namespace

fs::path DurableFile::WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

DurableFile::ReplaceResult DurableFile::Replace(const fs::path& path, const std::string& bytes,
                                                const std::optional<fs::path>& backup) {
    ReplaceResult result;
    const fs::path temporary = WithSuffix(path, ".tmp");
    // Runs before the backup is touched, so a full disk here leaves both target and backup as they
    // were.
    if (std::optional<std::string> failure = WriteSynced(temporary, bytes)) {
        result.failure = std::move(failure);
        return result;
    }
    if (backup && IsRegularFile(path)) result.backupFailure = KeepBackup(path, *backup);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        result.failure = ErrnoText("cannot rename over", path);
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(path.parent_path());
    return result;
}

fs::path DurableFile::MoveAside(const fs::path& path, const std::string& what) {
    for (int n = 1; n < 10000; ++n) {
        const fs::path aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        std::error_code error;
        if (fs::symlink_status(aside, error).type() != fs::file_type::not_found) continue;
        fs::rename(path, aside, error);
        if (error) {
            log::Warning("{}: {} cannot be read and cannot be moved aside: {}", what, Quoted(path), error.message());
            return {};
        }
        log::Warning("{}: {} cannot be read; kept as {}", what, Quoted(path), Quoted(aside));
        return aside;
    }
    log::Warning("{}: {} cannot be read; too many files already moved aside", what, Quoted(path));
    return {};
}

DurableFile::KeptAside DurableFile::WriteAside(const fs::path& path, const std::string& bytes) {
    KeptAside result;
    for (int n = 1; n < 10000; ++n) {
        const fs::path aside = WithSuffix(path, "-" + std::to_string(n));
        std::optional<std::string> failure = WriteSynced(aside, bytes, false);
        if (!failure) {
            SyncFolder(aside.parent_path());
            result.path = aside;
            return result;
        }
        if (errno != EEXIST) {
            result.failure = std::move(failure);
            return result;
        }
    }
    result.failure = "too many files already kept as " + Quoted(path) + "-<n>";
    return result;
}

void DurableFile::RemoveLeftover(const fs::path& path) {
    // Whatever it is (a file, or a link someone put there to have a save written through it).
    (void)RemoveNonFolder(WithSuffix(path, ".tmp"));
}

}  // namespace engine
