#pragma once
// The phases of a run's start, timed for the log: where the wait for the first frame goes (the
// display, the content, the host's context and shaders, the scene's build, the first frame).
#include <chrono>
#include <string>
#include <vector>

namespace app {

class StartPhases {
public:
    // Ends the phase under way, named `phase` (a literal: it is kept as given), and starts the next.
    void End(const char* phase);
    // "display 3.1 ms, content 2.0 ms, ..., total 61.4 ms".
    std::string Summary() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start = Clock::now();
    Clock::time_point _last = _start;
    std::vector<std::pair<const char*, double>> _phases;  // name, milliseconds
};

}  // namespace app
