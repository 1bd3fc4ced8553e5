#pragma once
// How a tween record plays: the layout of a sequence's steps on its time line, going to a time
// across loops and step boundaries with callbacks in time order, and whether the objects it is
// tied to still let it play. Private to the tween library.
//
// Callbacks may kill or complete the record being played, and make new records: every walk
// checks for its record's death after a callback, and relies on the manager reclaiming nothing
// while it is busy, so the records and step lists it walks stay where they are.
#include "engine/tween/tween_node.h"
#include "engine/tween/tween_pool.h"

namespace engine {

class TweenPlayback {
public:
    explicit TweenPlayback(const TweenPool& pool) : _pool(pool) {}

    // Places a sequence's steps and fixes the timing of the record and all below it; returns the
    // span: the delay and every loop (infinite for endless loops).
    double Layout(TweenNode& node) const;
    // Plays the record up to `time` since it started, its delay included.
    void Goto(TweenNode& node, double time) const;
    // Plays to the end of the current loop; how an endless tween is completed.
    void EndLoop(TweenNode& node) const;
    // True when an object the record is tied to has gone while the record still has to play on it.
    // `replays`: an enclosing sequence will play the record again.
    bool LinkBroken(const TweenNode& node, bool replays = false) const;

private:
    void PlayLoop(TweenNode& node, double inLoop) const;
    void VisitSteps(TweenNode& node, double position) const;
    void RestartLoop(TweenNode& node) const;

    const TweenPool& _pool;
};

}  // namespace engine
