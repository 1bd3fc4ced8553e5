#include <emscripten.h>

#include "engine/prefs/save_write_back.h"

namespace engine {

namespace {

// As the page last told it (page/crustline-page.js): its write-backs of the data folder to
// IndexedDB are asynchronous, outside any frame.
SaveWriteBack told;
double lastFinishedAt = -1.0;  // the page's clock (performance.now), milliseconds

}  // namespace

// A save's file writes land in the page's memory and last only once the page has written the data
// folder back to IndexedDB: that write-back is what this tells of.
SaveWriteBack SaveWriteBackNow() {
    SaveWriteBack now = told;
    if (lastFinishedAt >= 0.0) now.lastFinishedSecondsAgo = (emscripten_get_now() - lastFinishedAt) / 1000.0;
    return now;
}

}  // namespace engine

extern "C" {

// The page tells each change of its write-back: one in progress, a failure waiting for its retry
// (`failure` its reason, empty with none), the count finished and when the last did.
EMSCRIPTEN_KEEPALIVE void crustline_save_write_back(int inProgress, int retryPending, const char* failure,
                                                    double finished, double lastFinishedAt) {
    engine::told.inProgress = inProgress != 0;
    engine::told.retryPending = retryPending != 0;
    engine::told.failure = failure ? failure : "";
    engine::told.finished = finished > 0.0 ? static_cast<uint64_t>(finished) : 0;
    engine::lastFinishedAt = lastFinishedAt;
}

}  // extern "C"
