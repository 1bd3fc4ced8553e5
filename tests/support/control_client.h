#pragma once
// The real program under --control, driven line by line as an outside tool drives it: a command goes
// to its standard input, the one-line JSON answer comes back from its standard output. Standard
// error goes to a file so that logs never mix with answers.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

class ControlClient {
public:
    // `mode` is "headless" or "offscreen". @warning throws std::runtime_error when the program cannot
    // be started.
    ControlClient(const std::string& mode, const std::filesystem::path& dataDir, const std::filesystem::path& log) {
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
        const std::string binary = CRUSTLINE_BINARY;
        const std::string modeFlag = "--" + mode;
        const std::string data = dataDir.string();
        const std::string logPath = log.string();
        _pid = fork();
        if (_pid < 0) throw std::runtime_error("fork");
        if (_pid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            const int err = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            std::vector<char*> argv{const_cast<char*>(binary.c_str()), const_cast<char*>(modeFlag.c_str()),
                                    const_cast<char*>("--control"), const_cast<char*>("--data-dir"),
                                    const_cast<char*>(data.c_str()), nullptr};
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        _in = fdopen(toChild[1], "w");
        _out = fdopen(fromChild[0], "r");
    }
    ~ControlClient() {
        if (_in) fclose(_in);  // end of input: the game saves and exits
        if (_out) fclose(_out);
        if (_pid > 0) {
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    // One command, its answer. A closed or garbled answer comes back as {"error": ...}.
    nlohmann::json Send(const std::string& command) {
        if (!_in || !_out) return {{"error", "not running"}};
        std::fputs((command + "\n").c_str(), _in);
        std::fflush(_in);
        std::string line;
        for (int c = std::fgetc(_out); c != EOF && c != '\n'; c = std::fgetc(_out)) line.push_back(static_cast<char>(c));
        if (line.empty()) return {{"error", "no answer"}};
        auto answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_discarded()) return {{"error", "not JSON: " + line}};
        return answer;
    }

    // Sends quit and waits for the exit; the exit status, or -1.
    int Quit() {
        (void)Send("quit");
        fclose(_in);
        _in = nullptr;
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

}  // namespace testing_support
