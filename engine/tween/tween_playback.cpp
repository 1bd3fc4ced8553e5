#include "engine/tween/tween_playback.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

namespace {

using State = TweenNode::State;
using StepKind = TweenNode::StepKind;

// Frame times add up in floats; a step that ends "exactly" when a frame does must count as reached.
constexpr double TIME_EPSILON = 1e-6;
constexpr double FOREVER = std::numeric_limits<double>::infinity();

// Calls a stored callback without letting it be destroyed while it runs: the callback may replace
// itself or kill its own tween. A replacement made during the call is kept.
void CallGuarded(TweenCallback& slot) {
    TweenCallback fn;
    fn.swap(slot);
    if (fn) fn();
    if (!slot) slot.swap(fn);
}

}  // namespace

double TweenPlayback::Layout(TweenNode& n) const {
    n.locked = true;
    if (n.isSequence) {
        double total = 0.0;
        double lastStart = 0.0;
        for (TweenNode::Step& s : n.steps) {
            switch (s.placement) {
                case TweenPlacement::Append:
                    s.start = total;
                    break;
                case TweenPlacement::Join:
                    s.start = lastStart;
                    break;
                case TweenPlacement::Insert:
                    s.start = s.atTime;
                    break;
            }
            double length = 0.0;
            if (s.kind == StepKind::Child) length = Layout(_pool.At(s.child));
            if (s.kind == StepKind::Interval) length = s.length;
            s.end = s.start + length;
            lastStart = s.start;
            total = std::max(total, s.end);
        }
        // Steps are walked in the order of their start, placement order breaking ties. Insertion
        // sort: stable, and it needs no scratch storage.
        for (size_t i = 1; i < n.steps.size(); ++i) {
            for (size_t j = i; j > 0 && n.steps[j - 1].start > n.steps[j].start; --j) {
                std::swap(n.steps[j - 1], n.steps[j]);
            }
        }
        n.loopLength = total;
    } else {
        n.loopLength = n.duration;
    }
    if (n.Endless() && n.parent != 0) {
        log::Warning("Tween: endless loops inside a sequence would never let it go on; playing once");
        n.loops = 1;
    }
    if (n.Endless() && n.loopLength <= TIME_EPSILON) {
        log::Warning("Tween: endless loops of no length; playing once");
        n.loops = 1;
    }
    n.span = n.Endless() ? FOREVER : n.delay + n.loopLength * n.loops;
    return n.span;
}

bool TweenPlayback::LinkBroken(const TweenNode& n, bool replays) const {
    if (n.link.Id() && Gone(n.link)) return true;
    if (!n.isSequence) return n.target.Id() && Gone(n.target);
    replays = replays || n.Endless() || n.loop < n.loops - 1;
    for (const TweenNode::Step& s : n.steps) {
        if (s.kind != StepKind::Child || (s.done && !replays)) continue;
        if (LinkBroken(_pool.At(s.child), replays)) return true;
    }
    return false;
}

void TweenPlayback::Goto(TweenNode& n, double time) const {
    if (!n.begun) {
        if (time + TIME_EPSILON < n.delay) return;
        n.begun = true;
        n.loop = 0;
        n.position = 0.0;
    }
    const double local = std::max(0.0, time - n.delay);
    const double length = n.loopLength;
    int64_t targetLoop = 0;
    double inLoop = 0.0;
    if (length <= TIME_EPSILON) {
        targetLoop = n.Endless() ? 0 : n.loops - 1;
        inLoop = length;
    } else {
        double k = std::floor((local + TIME_EPSILON) / length);
        if (!n.Endless()) k = std::min(k, static_cast<double>(n.loops - 1));
        targetLoop = static_cast<int64_t>(k);
        inLoop = std::clamp(local - k * length, 0.0, length);
        if (inLoop + TIME_EPSILON >= length) inLoop = length;
    }
    while (n.loop < targetLoop) {
        PlayLoop(n, length);
        if (n.state == State::Dead) return;
        ++n.loop;
        RestartLoop(n);
    }
    PlayLoop(n, inLoop);
    if (n.state == State::Dead) return;
    if (!n.Endless() && n.loop == n.loops - 1 && inLoop >= length && !n.completed) {
        n.completed = true;
        CallGuarded(n.onComplete);
    }
}

void TweenPlayback::EndLoop(TweenNode& n) const {
    if (!n.begun) {
        n.begun = true;
        n.loop = 0;
        n.position = 0.0;
    }
    PlayLoop(n, n.loopLength);
}

void TweenPlayback::PlayLoop(TweenNode& n, double inLoop) const {
    if (!n.isSequence) {
        if (!n.captured) {
            n.captured = true;
            if (!n.hasFrom) OpsOf(n).capture(n);
            if (n.state == State::Dead) return;
        }
        const double progress = n.loopLength > 0.0 ? inLoop / n.loopLength : 1.0;
        OpsOf(n).apply(n, EaseValue(n.ease, static_cast<float>(progress)));
        return;
    }
    // Stop at every step boundary on the way, so callbacks and start values happen in time order
    // even when one frame crosses several steps.
    double cursor = n.position;
    for (;;) {
        double next = inLoop;
        for (const TweenNode::Step& s : n.steps) {
            if (s.start > cursor + TIME_EPSILON && s.start < next) next = s.start;
            if (s.end > cursor + TIME_EPSILON && s.end < next) next = s.end;
        }
        VisitSteps(n, next);
        if (n.state == State::Dead) return;
        cursor = next;
        if (next >= inLoop) break;
    }
    n.position = inLoop;
}

void TweenPlayback::VisitSteps(TweenNode& n, double position) const {
    // The step list cannot change under the callbacks: the sequence is locked, and nothing is
    // reclaimed while the manager is busy.
    for (size_t i = 0; i < n.steps.size(); ++i) {
        TweenNode::Step& s = n.steps[i];
        if (s.done) continue;
        if (!s.started) {
            if (position + TIME_EPSILON < s.start) continue;
            s.started = true;
        }
        const bool reachedEnd = position + TIME_EPSILON >= s.end;
        switch (s.kind) {
            case StepKind::Callback:
                s.done = true;
                CallGuarded(s.callback);
                break;
            case StepKind::Interval:
                s.done = reachedEnd;
                break;
            case StepKind::Child: {
                TweenNode& child = _pool.At(s.child);
                Goto(child, reachedEnd ? child.span : std::max(0.0, position - s.start));
                s.done = reachedEnd;
                break;
            }
        }
        if (n.state == State::Dead) return;
    }
}

void TweenPlayback::RestartLoop(TweenNode& n) const {
    n.position = 0.0;
    for (TweenNode::Step& s : n.steps) {
        s.started = false;
        s.done = false;
        if (s.kind != StepKind::Child) continue;
        TweenNode& child = _pool.At(s.child);
        // The start values read in the first loop stay: a restart must not drift.
        child.begun = false;
        child.completed = false;
        child.loop = 0;
        RestartLoop(child);
    }
}

}  // namespace engine
