#pragma once
// Runs the real program, as a player or a tool would, and reads what it leaves behind.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

struct RunResult {
    int status = -1;  // the exit code; -1 when the program did not exit normally
    std::string out;  // standard output, and standard error too unless `args` sends it elsewhere
};

// `args` are passed through the shell: keep them to paths the test made itself. Standard error joins
// standard output unless `args` redirects it ("2> FILE"). `before` runs in the same shell first (a
// ulimit, say).
inline RunResult RunGame(const std::string& args, const std::string& before = "") {
    const bool errorsElsewhere = args.find("2>") != std::string::npos;
    const std::string command = (before.empty() ? "" : before + "; ") + std::string(CRUSTLINE_BINARY) + " " + args +
                                (errorsElsewhere ? "" : " 2>&1");
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace testing_support
