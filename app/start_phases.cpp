/*
 * Times back-to-back phases: each runs from the previous End, or from construction, leaving no
 * gaps.
 */
#include "app/start_phases.h"

#include <fmt/format.h>

namespace app {

void StartPhases::End(const char* phase) {
    const Clock::time_point now = Clock::now();
    _phases.emplace_back(phase, std::chrono::duration<double, std::milli>(now - _last).count());
    _last = now;
}

std::string StartPhases::Summary() const {
    std::string text;
    for (const auto& [name, ms] : _phases) text += fmt::format("{} {:.1f} ms, ", name, ms);
    // Runs to the last End, so time since then is left out.
    return text + fmt::format("total {:.1f} ms", std::chrono::duration<double, std::milli>(_last - _start).count());
}

}  // namespace app
