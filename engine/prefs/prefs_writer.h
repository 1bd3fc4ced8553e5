#pragma once
// Puts the preference file's bytes on disk by a durable replace (DurableFile), away from the frame
// that asks for it where the platform allows.
//
// A durable replace syncs the file and the folder: milliseconds, and on a busy disk far more, which a
// frame cannot spend. On the desktop a writer thread does it; the frame only hands the bytes over. A
// platform without threads (the browser) writes in the call and then syncs its own storage, and
// tells of the outcome only when that has finished: a save counts as made only once it is lasting.
//
// The buffers change hands rather than being copied: Submit gives the writer the caller's bytes and
// hands back a buffer the writer is done with, so once the buffers have grown to the file's size a
// save allocates nothing in the caller's thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PrefsWriter {
public:
    struct Outcome {
        // The generation the caller gave with the bytes that were written or failed.
        uint64_t generation = 0;
        bool keptBackup = true;
        // Why the file was not replaced; empty when it was.
        std::optional<std::string> failure;
        // Why the backup was not kept (the file was replaced all the same).
        std::optional<std::string> backupFailure;
    };

    virtual ~PrefsWriter() = default;

    // Writes `bytes` over `file`, first keeping the current file as `backup` unless `keepBackup`
    // (the current file is not fit to be one). `bytes` may be taken: it comes back holding a buffer
    // to reuse (an old one, or the same). Bytes handed over before and not yet being written are
    // dropped for these.
    virtual void Submit(std::string& bytes, bool keepBackup, uint64_t generation) = 0;
    // The outcome of the latest write finished since the last call, if any.
    virtual std::optional<Outcome> TakeOutcome() = 0;
    // Returns once everything handed over is written (or has failed).
    virtual void WaitUntilIdle() = 0;
    // Bytes handed over are waiting to be written or being written.
    virtual bool Writing() = 0;

    // The writer this platform uses: a writer thread on the desktop, the calling thread in the browser.
    static std::unique_ptr<PrefsWriter> ForThisPlatform(const std::filesystem::path& file,
                                                        const std::filesystem::path& backup);
    // Writes in the calling thread, within Submit.
    static std::unique_ptr<PrefsWriter> Synchronous(const std::filesystem::path& file,
                                                    const std::filesystem::path& backup);
    // Writes in a thread of its own, which it ends (after the last write) when destroyed.
    static std::unique_ptr<PrefsWriter> Threaded(const std::filesystem::path& file,
                                                 const std::filesystem::path& backup);
};

}  // namespace engine
