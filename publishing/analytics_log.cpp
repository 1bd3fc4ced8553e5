#include "publishing/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"

namespace Vandrel::VandrelPublishing {

AnalyticsLog::AnalyticsLog(std::filesystem::path file, std::function<double()> gameTime)
    : _file(std::move(file)), _gameTime(std::move(gameTime)) {}

AnalyticsLog::~AnalyticsLog() {
    if (_fd >= 0) ::close(_fd);
}

void AnalyticsLog::Fail(const char* what, int error) {
    _failed = true;
    engine::log::Error("analytics: {} {}: {}; events are dropped from now on", what,
                       engine::QuoteForMessage(_file.string(), engine::QUOTE_MAX_PATH_CHARACTERS),
                       std::strerror(error));
}

bool AnalyticsLog::OpenFile() {
    // Not through a link; not blocking on a pipe someone put in its place (the check that it is a
    // plain file comes after the open, on what was opened).
    const int fd =
        ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        Fail("cannot write", errno);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        Fail("cannot write", EINVAL);
        return false;
    }
    _fd = fd;
    return true;
}

void AnalyticsLog::Append(const char* category, const nlohmann::ordered_json& fields) {
    if (_failed) return;
    if (_fd < 0 && !OpenFile()) return;
    // Milliseconds are plenty for ordering and keep the numbers short.
    const double t = std::round((_gameTime ? _gameTime() : 0.0) * 1000.0) / 1000.0;
    nlohmann::ordered_json line = {{"t", t},
                                   {"category", category}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    _line = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    _line += '\n';
    // One write a line, appended whole (O_APPEND), so lines from a crash are cut at most at the end.
    size_t written = 0;
    while (written < _line.size()) {
        const ssize_t n = ::write(_fd, _line.data() + written, _line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("writing failed for", n < 0 ? errno : ENOSPC);
            return;
        }
        written += static_cast<size_t>(n);
    }
    ++_lines;
}

}  // namespace Vandrel::VandrelPublishing
