#pragma once
// Where the save stands on its way to lasting storage, the same on every platform so that a program
// outside reads it alike (the state document's "saveWriteBack"). What counts as lasting is the
// platform's, in a file of each platform's own that the build picks: on the desktop the writer's
// thread and its durable replace (desktop/save_write_back.cpp), in the browser the page's
// write-back of the data folder to IndexedDB, which follows the file writes that land in memory
// (web/save_write_back.cpp).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct SaveWriteBack {
    // A save was made and is not lasting yet: its bytes wait for the writer or are being written.
    bool inProgress = false;
    // The last write-back failed and another follows by itself (the next save of the progress on the
    // desktop, the page's retry in the browser).
    bool retryPending = false;
    // Why the last write-back failed; empty once one finishes.
    std::string failure;
    // Write-backs finished since the game started.
    uint64_t finished = 0;
    // How long ago the last one finished, by a steady clock; none before the first.
    std::optional<double> lastFinishedSecondsAgo;
};

SaveWriteBack SaveWriteBackNow();

}  // namespace engine
