#pragma once
// Whole-file replacement that a crash or a full disk cannot turn into a lost or half-written file,
// shared by every file the game keeps in its data folder (prefs.json, settings.json).
//
// Replace writes a temporary file beside the target and syncs it (made anew, never through a link), optionally keeps the current
// target as a backup (a hard link renamed into place, so neither file is ever missing), renames
// the temporary file over the target and syncs the folder. Until the rename the old file is whole;
// after it the new one is. A file its reader cannot use is moved aside, never overwritten, so a
// player's data can still be looked at.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DurableFile {
public:
    struct ReplaceResult {
        // Why the target was not replaced; empty when it was.
        std::optional<std::string> failure;
        // Why the backup was not kept (the target was replaced all the same); empty when it was or
        // none was asked for.
        std::optional<std::string> backupFailure;
    };

    // Replaces `path` by `bytes`. With `backup` set and `path` present, the current file becomes
    // `backup` first. On failure the previous file is in place and no temporary file is left.
    static ReplaceResult Replace(const std::filesystem::path& path, const std::string& bytes,
                                 const std::optional<std::filesystem::path>& backup = std::nullopt);

    // Renames `path` to <path>.corrupt-<n> with the first free n and logs a warning naming
    // `what` (the caller's subject, e.g. "prefs"). The new name, or empty when it could not move.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& what);

    struct KeptAside {
        // Where the bytes are now; empty when they could not be written.
        std::filesystem::path path;
        std::optional<std::string> failure;
    };
    // Writes `bytes` once, synced, to a new file <path>-<n> with the first free n; an existing file
    // is never written over, so what was kept aside before stays as it was.
    static KeptAside WriteAside(const std::filesystem::path& path, const std::string& bytes);

    // Removes <path>.tmp left by an interrupted Replace, or put there to be written through (a link):
    // it is never the only copy of anything. A folder in its place is left, and fails the next Replace.
    static void RemoveLeftover(const std::filesystem::path& path);

    // `path` with `suffix` appended to its file name.
    static std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix);
};

}  // namespace engine
