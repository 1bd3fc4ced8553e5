#pragma once
// The real program under --control, driven line by line as an outside tool drives it: a command goes
// to its standard input, the one-line JSON answer comes back from its standard output. Standard
// error goes to a file so that logs never mix with answers. The last commands sent are kept, so a
// run that went wrong can be replayed from its record.
#include <sys/types.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace autopilot {

// The game stopped answering: it died, or closed its output.
class LinkLost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ControlClient {
public:
    static constexpr std::size_t KEPT_COMMANDS = 200;

    // Starts `binary --headless --control --data-dir DIR` plus `extraArgs` (`mode` is "headless" or
    // "offscreen"). @warning throws std::runtime_error when the program cannot be started.
    ControlClient(const std::filesystem::path& binary, const std::string& mode, const std::filesystem::path& dataDir,
                  const std::filesystem::path& log, const std::vector<std::string>& extraArgs = {});
    ~ControlClient();
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    // One command, its answer. A closed or garbled answer comes back as {"error": ...} and marks the
    // link lost; a command that the game refuses comes back as its own {"error": ...}.
    nlohmann::json Send(const std::string& command);
    // As Send, but a lost link throws LinkLost instead of answering.
    nlohmann::json SendOrThrow(const std::string& command);

    // Sends quit and waits for the exit; the exit status, or -1.
    int Quit();

    bool Lost() const { return _lost; }
    // The last KEPT_COMMANDS commands, oldest first.
    const std::deque<std::string>& RecentCommands() const { return _recent; }
    long long CommandsSent() const { return _sent; }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
    bool _lost = false;
    long long _sent = 0;
    std::deque<std::string> _recent;
    std::string _line;
};

}  // namespace autopilot
