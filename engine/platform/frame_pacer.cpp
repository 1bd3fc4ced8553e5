#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetCap(int framesPerSecond) {
    const int cap = std::max(0, framesPerSecond);
    if (cap == _cap) return;
    _cap = cap;
    _scheduled = false;
}

double FramePacer::Wait(double now) {
    if (_cap <= 0) return 0.0;
    const double period = 1.0 / static_cast<double>(_cap);
    if (!_scheduled || now > _next + period) {
        _next = now;
        _scheduled = true;
    }
    const double wait = std::max(0.0, _next - now);
    _next += period;
    return wait;
}

bool FramePacer::Due(double now) {
    if (_cap <= 0) return true;
    const double period = 1.0 / static_cast<double>(_cap);
    // A fifth, not a quarter: a display at four times the cap (120 Hz under 30) must not find its
    // tick before the slot exactly on the edge, where rounding would decide.
    if (_scheduled && now < _next - period / 5.0) return false;
    (void)Wait(now);
    return true;
}

}  // namespace engine
