#include "engine/platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/platform/quote_for_message.h"

namespace engine {

namespace {

std::string QuotedPath(const std::filesystem::path& path) {
    return QuoteForMessage(path.string(), QUOTE_MAX_PATH_CHARACTERS);
}

// Closes the descriptor it holds however the reading ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    int Get() const { return _fd; }
    // Closes now; the close's own error, or 0.
    int Close() {
        const int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path, size_t maxBytes) {
    const auto fail = [&path](const std::string& reason) {
        return std::runtime_error("cannot read " + QuotedPath(path) + ": " + reason);
    };
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) throw fail(std::strerror(errno));
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0) throw fail(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw fail("it is a folder, not a file");
    const auto tooLarge = [&] { return fail("it holds more than " + std::to_string(maxBytes) + " bytes"); };
    // A regular file says its size; a device or a pipe is read until it ends or passes the bound.
    if (S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > maxBytes) throw tooLarge();

    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw fail(std::strerror(errno));
        }
        if (got == 0) break;
        if (static_cast<size_t>(got) > maxBytes - bytes.size()) throw tooLarge();
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

std::optional<std::string> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    const auto fail = [&path](int error) { return "cannot write " + QuotedPath(path) + ": " + std::strerror(error); };
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) return fail(errno);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A write that takes nothing would repeat for ever.
        if (put == 0) return fail(ENOSPC);
        written += static_cast<size_t>(put);
    }
    // Some file systems report a failed write only here (a network share, a quota).
    if (const int error = file.Close()) return fail(error);
    return std::nullopt;
}

}  // namespace engine
