#pragma once
// Keeps one sound from stacking into noise: at most `limit` starts in any window of WINDOW seconds.
// A pile of items landing in one frame plays as one or two sounds, not twenty in unison.
#include <array>

namespace engine {

class PlayLimiter {
public:
    static constexpr double WINDOW = 0.1;  // seconds
    static constexpr int MAX_LIMIT = 8;

    // `limit` is clamped to [1, MAX_LIMIT].
    explicit PlayLimiter(int limit = 1);
    int Limit() const { return _limit; }
    // Whether a start at `now` (seconds, never decreasing) is allowed; an allowed start is counted.
    bool Allow(double now);

private:
    // The last `_limit` starts, oldest at _next: a start is allowed when the oldest has left the window.
    std::array<double, MAX_LIMIT> _starts{};
    int _limit = 1;
    int _next = 0;
};

}  // namespace engine
