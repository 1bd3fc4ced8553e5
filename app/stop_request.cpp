/*
 * The signal handler only sets a flag, which StopRequested reads when the caller polls.
 */
#include "app/stop_request.h"

#include <signal.h>

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

void CatchStopSignals(bool interruptReads) {
    // Cleared before the handlers go in, so a signal arriving during installation is kept.
    stopRequested = 0;
    struct sigaction stop = {};
    stop.sa_handler = RequestStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = interruptReads ? 0 : SA_RESTART;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
}

bool StopRequested() {
    return stopRequested != 0;
}

}  // namespace app
