#pragma once
// Where the game's content is. An installed game keeps it in <prefix>/share/crustline beside
// <prefix>/bin/crustline; a build tree copies it to resources/ next to the binary. The binary's own
// path is resolved first (a symlink in PATH points elsewhere, and the working directory can be
// anything), so both are found from wherever the game is started.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The folders looked at for `executable` (its real path, symlinks resolved), in order; for an
// unknown executable (empty), resources/ in the working directory.
std::vector<std::filesystem::path> ResourceRootCandidates(const std::filesystem::path& executable);
// The first candidate that is a folder; empty when none is (the caller names what was tried).
std::filesystem::path FindResourceRoot(const std::filesystem::path& executable);
// The running program's real path (/proc/self/exe), else `argv0` made absolute; empty when neither works.
std::filesystem::path RunningExecutable(const std::string& argv0);

}  // namespace app
