#pragma once
// One run of the game as the command line asks for it: set up the data folder and content, build
// the factory scene, play it in a window, offscreen or headless, then save and report.
#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Exit status: 0 success, 1 runtime failure (a run whose progress could not be saved included),
// 2 bad command line or content.
int Run(const Options& options, std::ostream& out, std::ostream& err);
// The same, with `in` carrying the commands of --control.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
