// The manager's frame: every root advances by the scaled frame time, tweens made by callbacks
// start in the same update, and nothing is reclaimed until the walk is over.
#include <algorithm>

#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_pool.h"

namespace engine {

namespace {
using State = TweenNode::State;
}  // namespace

void TweenManager::AfterUpdate(float scaledDt) {
    ++_busy;
    const size_t existing = _roots.size();
    for (size_t i = 0; i < existing; ++i) UpdateRoot(_roots[i], scaledDt);
    StartMadeDuringUpdate(existing);
    --_busy;
    if (_busy == 0) Reclaim();
}

void TweenManager::UpdateRoot(uint32_t index, double dt) {
    TweenNode& r = NodeAt(index);
    if (!r.PlaysOnItsOwn()) return;
    const TweenPlayback playback(*_pool);
    // A record that starts now is checked in full; one that plays only once an object it involves
    // was marked to go (BeforeDestroy, SetLink), so the steady frame pays nothing for links.
    if ((r.state == State::Pending || r.watched) && playback.LinkBroken(r)) {
        MarkDead(index);
        return;
    }
    if (r.state == State::Pending) {
        playback.Layout(r);
        r.state = State::Playing;
        r.elapsed = 0.0;
        playback.Goto(r, 0.0);
    } else {
        // Frozen time leaves every value alone, so code that moves things while paused is not fought.
        if (dt <= 0.0) return;
        r.elapsed += dt;
        playback.Goto(r, std::min(r.elapsed, r.span));
    }
    if (r.state == State::Playing && r.completed) MarkDead(index);
}

// Tweens made by callbacks of this update start now, at time 0, and completions asked for by
// callbacks are carried out, until neither brings more.
void TweenManager::StartMadeDuringUpdate(size_t firstNew) {
    size_t root = firstNew;
    size_t done = 0;
    while (root < _roots.size() || done < _completing.size()) {
        for (; root < _roots.size(); ++root) UpdateRoot(_roots[root], 0.0);
        for (; done < _completing.size(); ++done) CompleteNow(_completing[done]);
    }
    _completing.clear();
}

void TweenManager::BeforeDestroy(const GameObject& object) {
    // Only marks: this may come in the middle of a callback, and the update that follows decides,
    // with the sequence's progress as it is then, whether the record still needs the object.
    _index.ForEach(object.Id(), [this](uint32_t node) {
        if (NodeAt(node).IsAlive()) NodeAt(RootOf(node)).watched = true;
    });
}

}  // namespace engine
