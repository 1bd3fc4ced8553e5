#pragma once
// The local stand-in of the analytics and attribution services: every event becomes one JSON
// object a line in analytics.jsonl in the data folder, written and flushed a line at a time so a
// crash loses at most the line being written. Each line has "t", the game time (so two runs with
// the same input write the same file), and "category": session, progression, design, ad or
// attribution. A file that cannot be written is reported once; play goes on. The file is appended
// to only when it is a plain file: never through a link (whose target could be any file of the
// player's), nor into a pipe or a device.
#include <filesystem>
#include <functional>
#include <string>
#include <nlohmann/json.hpp>

namespace Vandrel::VandrelPublishing {

class AnalyticsLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // `gameTime` gives the stamp of each line.
    AnalyticsLog(std::filesystem::path file, std::function<double()> gameTime);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // `fields` follow "t" and "category" in the line.
    void Append(const char* category, const nlohmann::ordered_json& fields);
    const std::filesystem::path& File() const { return _file; }
    int LinesWritten() const { return _lines; }

private:
    // Opens the file for appending; a failure (told once) stops the log.
    bool OpenFile();
    void Fail(const char* what, int error);

    std::filesystem::path _file;
    std::function<double()> _gameTime;
    int _fd = -1;
    std::string _line;
    int _lines = 0;
    bool _failed = false;
};

}  // namespace Vandrel::VandrelPublishing
