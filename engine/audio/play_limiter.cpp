#include "engine/audio/play_limiter.h"

#include <algorithm>
#include <limits>

namespace engine {

PlayLimiter::PlayLimiter(int limit) : _limit(std::clamp(limit, 1, MAX_LIMIT)) {
    _starts.fill(-std::numeric_limits<double>::infinity());
}

bool PlayLimiter::Allow(double now) {
    // Floating-point clocks summed from frame times land a hair short of a window's end; a start
    // exactly one window later must count as outside it.
    constexpr double EPSILON = 1e-9;
    if (now - _starts[_next] < WINDOW - EPSILON) return false;
    _starts[_next] = now;
    _next = (_next + 1) % _limit;
    return true;
}

}  // namespace engine
