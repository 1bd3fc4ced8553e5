#pragma once
// Ctrl-C or a polite kill (SIGINT, SIGTERM) asks the run to stop between two frames, so the game
// saves as it does on quit.
namespace app {

// Installs the handlers and clears an earlier request. `interruptReads`: a read of standard input
// waiting for the next --control command returns at the signal rather than restarting, so the
// session ends and the game saves.
void CatchStopSignals(bool interruptReads);
bool StopRequested();

}  // namespace app
