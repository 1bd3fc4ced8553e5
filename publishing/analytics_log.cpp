/*
 * Appends each event as one line of JSON, opening the file on the first Append. The first failure
 * to open or write sets a flag that makes later calls return at once.
 */
#include "publishing/analytics_log.h"

#include <cmath>

#include "engine/platform/log.h"

namespace Vandrel::VandrelPublishing {

AnalyticsLog::AnalyticsLog(std::filesystem::path file, std::function<double()> gameTime)
    : _file(std::move(file)), _gameTime(std::move(gameTime)) {}

void AnalyticsLog::Append(const char* category, const nlohmann::ordered_json& fields) {
    if (_failed) return;
    if (!_out.is_open()) {
        _out.open(_file, std::ios::app);
        if (!_out) {
            _failed = true;
            engine::log::Error("analytics: cannot write {}; events are dropped from now on", _file.string());
            return;
        }
    }
    // Milliseconds are plenty for ordering and keep the numbers short.
    const double t = std::round((_gameTime ? _gameTime() : 0.0) * 1000.0) / 1000.0;
    // The ordered type keeps insertion order, so stamp and category lead the line; a field with
    // either name would replace that value in place.
    nlohmann::ordered_json line = {{"t", t},
                                   {"category", category}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    _out << line.dump() << '\n';
    _out.flush();
    // Checked after the flush, so that a buffered write that fails shows up here and its line is
    // not counted.
    if (!_out) {
        _failed = true;
        engine::log::Error("analytics: writing {} failed; events are dropped from now on", _file.string());
        return;
    }
    ++_lines;
}

}  // namespace Vandrel::VandrelPublishing
