#include "app/resource_root.h"

#include <system_error>

namespace app {

std::vector<std::filesystem::path> ResourceRootCandidates(const std::filesystem::path& executable) {
    // Nothing to be relative to: the working directory's resources/, as a build tree run there has.
    if (executable.empty()) return {"resources"};
    const std::filesystem::path bin = executable.parent_path();
    return {(bin / ".." / "share" / "crustline").lexically_normal(), bin / "resources"};
}

std::filesystem::path FindResourceRoot(const std::filesystem::path& executable) {
    for (const std::filesystem::path& candidate : ResourceRootCandidates(executable)) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return {};
}

std::filesystem::path RunningExecutable(const std::string& argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self;
    if (argv0.empty()) return {};
    // Without /proc: argv[0] is only a path when it names one (a bare name came from PATH).
    if (argv0.find('/') == std::string::npos) return {};
    self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv0, error), error);
    return error ? std::filesystem::path{} : self;
}

}  // namespace app
