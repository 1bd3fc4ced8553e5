#pragma once
// Holds a window's frames to a rate: told the time before each frame, it answers how long to wait
// so frames start no more often than the cap allows (Wait), or, for a frame clock that cannot be
// held back (the browser's animation frames), whether this tick is to run a frame (Due). Frames are scheduled one period after the
// previous one's slot, not after whenever it happened to start, so the sleeps' own lateness does
// not add up into a lower rate. A frame later than a whole period starts the schedule anew rather
// than letting a burst of frames catch up.
namespace engine {

class FramePacer {
public:
    // Frames a second; 0 or below: no cap. A change starts the schedule anew.
    void SetCap(int framesPerSecond);
    int Cap() const { return _cap; }
    // Seconds to wait, from `now` (any steady clock, in seconds), before the next frame starts.
    double Wait(double now);
    // Whether a tick of a frame clock at `now` (seconds) runs a frame; one that does takes its
    // slot. A tick counts as on time up to a fifth of a period early, so a display whose rate is the
    // cap (or a whole multiple of it), with its ticks a little uneven, runs every tick (or every
    // n-th) rather than dropping to half; frames never come more often than the cap over time.
    bool Due(double now);

private:
    int _cap = 0;
    bool _scheduled = false;
    double _next = 0.0;
};

}  // namespace engine
