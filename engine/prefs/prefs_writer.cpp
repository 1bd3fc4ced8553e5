/*
 * Puts one file's bytes on disk in either of two ways behind the same interface: within the Submit
 * call, or in a thread of its own. Both end in Write, which runs the durable replace and packs its
 * result into an Outcome that TakeOutcome hands out once. The threaded writer shares its state
 * under one mutex and lets go of it during the disk work, so Submit does not wait for the disk. It
 * holds at most one waiting save besides the one being written.
 */
#include "engine/prefs/prefs_writer.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/prefs/durable_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

PrefsWriter::Outcome Write(const fs::path& file, const fs::path& backup, const std::string& bytes, bool keepBackup,
                           uint64_t generation) {
    // With keepBackup the replace is given no backup path, so the older backup stays instead of
    // being overwritten by the current file.
    DurableFile::ReplaceResult result =
        DurableFile::Replace(file, bytes, keepBackup ? std::nullopt : std::optional<fs::path>(backup));
    return PrefsWriter::Outcome{.generation = generation,
                                .keptBackup = keepBackup,
                                .failure = std::move(result.failure),
                                .backupFailure = std::move(result.backupFailure)};
}

class SynchronousWriter final : public PrefsWriter {
public:
    SynchronousWriter(fs::path file, fs::path backup) : _file(std::move(file)), _backup(std::move(backup)) {}

    void Submit(std::string& bytes, bool keepBackup, uint64_t generation) override {
        _outcome = Write(_file, _backup, bytes, keepBackup, generation);
    }
    std::optional<Outcome> TakeOutcome() override { return std::exchange(_outcome, std::nullopt); }
    // Submit returns only after its write has ended, so nothing is ever left to wait for.
    void WaitUntilIdle() override {}
    bool Writing() override { return false; }

private:
    const fs::path _file;
    const fs::path _backup;
    std::optional<Outcome> _outcome;
};

class ThreadedWriter final : public PrefsWriter {
public:
    ThreadedWriter(fs::path file, fs::path backup)
        : _file(std::move(file)), _backup(std::move(backup)), _thread([this] { Run(); }) {}

    ~ThreadedWriter() override {
        {
            std::lock_guard lock(_mutex);
            // Run checks for waiting bytes before it gives up, so a save handed over just before
            // destruction is still written before join returns.
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }

    void Submit(std::string& bytes, bool keepBackup, uint64_t generation) override {
        {
            std::lock_guard lock(_mutex);
            // The caller receives what _pending held: the buffer of an earlier write, or the bytes
            // of a save not yet begun, which are dropped that way.
            _pending.swap(bytes);
            _pendingKeepBackup = keepBackup;
            _pendingGeneration = generation;
            _hasPending = true;
        }
        _wake.notify_one();
    }

    std::optional<Outcome> TakeOutcome() override {
        std::lock_guard lock(_mutex);
        return std::exchange(_outcome, std::nullopt);
    }

    void WaitUntilIdle() override {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return !_hasPending && !_busy; });
    }

    bool Writing() override {
        std::lock_guard lock(_mutex);
        return _hasPending || _busy;
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _hasPending || _stopping; });
            if (!_hasPending) return;
            _writing.swap(_pending);
            const bool keepBackup = _pendingKeepBackup;
            const uint64_t generation = _pendingGeneration;
            _hasPending = false;
            // Set under the same lock that clears _hasPending, so WaitUntilIdle and Writing never
            // see a false idle moment between the two.
            _busy = true;
            lock.unlock();
            Outcome outcome = Write(_file, _backup, _writing, keepBackup, generation);
            lock.lock();
            // Stored before waiters wake, so TakeOutcome after WaitUntilIdle finds it. An outcome
            // nobody took is replaced.
            _outcome = std::move(outcome);
            _busy = false;
            _idle.notify_all();
        }
    }
    const fs::path _file;
    const fs::path _backup;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    // Handed over, not yet taken by the thread.
    std::string _pending;
    bool _hasPending = false;
    bool _pendingKeepBackup = false;
    uint64_t _pendingGeneration = 0;
    // Being written by the thread (touched by it alone while _busy).
    std::string _writing;
    bool _busy = false;
    bool _stopping = false;
    std::optional<Outcome> _outcome;
    // Declared last: members are built in order, and Run uses the mutex, conditions and flags at
    // once.
    std::thread _thread;
};

}  // namespace

std::unique_ptr<PrefsWriter> PrefsWriter::Synchronous(const fs::path& file, const fs::path& backup) {
    return std::make_unique<SynchronousWriter>(file, backup);
}

std::unique_ptr<PrefsWriter> PrefsWriter::Threaded(const fs::path& file, const fs::path& backup) {
    return std::make_unique<ThreadedWriter>(file, backup);
}

}  // namespace engine
