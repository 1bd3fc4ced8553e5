/*
 * Starts the game as a child process and talks to it over two pipes, one command line out and one
 * JSON line back. Answers are matched to commands by order alone, so each exchange has to finish
 * before the next begins. After a failed exchange the link counts as lost, and further sends
 * return an error without touching the pipes. Quit or the destructor closes the child's input and
 * waits for it to exit.
 */
#include "control_client.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace autopilot {

ControlClient::ControlClient(const std::filesystem::path& binary, const std::string& mode,
                             const std::filesystem::path& dataDir, const std::filesystem::path& log,
                             const std::vector<std::string>& extraArgs) {
    // A game that dies between two commands must end the run with a message, not kill this process
    // on its next write.
    signal(SIGPIPE, SIG_IGN);
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (pipe(toChild) != 0) throw std::runtime_error("pipe");
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error("pipe");
    }
    std::vector<std::string> args{binary.string(), "--" + mode, "--control", "--data-dir", dataDir.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of `args`, which must stay unchanged until execv has
    // run.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string logPath = log.string();
    _pid = fork();
    if (_pid < 0) {
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        throw std::runtime_error("fork");
    }
    if (_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        const int err = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // If the log cannot be opened, the child keeps the standard error it inherited.
        if (err >= 0) dup2(err, STDERR_FILENO);
        // The child must not keep the write end of its own input, or it would never see the end of
        // that input.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and buffered output
        // copied from the parent.
        _exit(127);
    }
    // With the parent's copy of the write end closed, reading gives EOF once the game is gone.
    close(toChild[0]);
    close(fromChild[1]);
    _in = fdopen(toChild[1], "w");
    _out = fdopen(fromChild[0], "r");
}

ControlClient::~ControlClient() {
    if (_in) fclose(_in);  // end of input: the game saves and exits
    if (_out) fclose(_out);
    if (_pid > 0) {
        int status = 0;
        waitpid(_pid, &status, 0);
    }
}

nlohmann::json ControlClient::Send(const std::string& command) {
    // Commands are recorded before the link is checked, so refused ones are kept and counted too.
    if (_recent.size() == KEPT_COMMANDS) _recent.pop_front();
    _recent.push_back(command);
    ++_sent;
    if (!_in || !_out || _lost) return {{"error", "not running"}};
    if (std::fputs((command + "\n").c_str(), _in) < 0 || std::fflush(_in) != 0) {
        _lost = true;
        return {{"error", "not running"}};
    }
    _line.clear();
    int c = std::fgetc(_out);
    for (; c != EOF && c != '\n'; c = std::fgetc(_out)) _line.push_back(static_cast<char>(c));
    if (c == EOF) {
        _lost = true;
        return {{"error", "no answer"}};
    }
    // With `false` a parse error yields a discarded value, not an exception.
    auto answer = nlohmann::json::parse(_line, nullptr, false);
    if (answer.is_discarded()) {
        _lost = true;  // the game answers every command with one JSON line: anything else is a broken link
        return {{"error", "not JSON: " + _line}};
    }
    return answer;
}

nlohmann::json ControlClient::SendOrThrow(const std::string& command) {
    auto answer = Send(command);
    // Only a lost link throws; an error the game itself reports is returned like any other answer.
    if (_lost) throw LinkLost("the game stopped answering after `" + command + "`: " + answer.value("error", ""));
    return answer;
}

int ControlClient::Quit() {
    if (_pid <= 0) return -1;
    if (!_lost) (void)Send("quit");
    if (_in) fclose(_in);
    _in = nullptr;
    int status = 0;
    waitpid(_pid, &status, 0);
    // Keeps the destructor from waiting for the same child again, and makes a second Quit return
    // -1.
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace autopilot
