#include "engine/tween/tween_manager.h"

// The manager's make / set / kill operations.
// [SECTION] records
// [SECTION] making
// [SECTION] settings
// [SECTION] ending
//
// Elsewhere: the record and its property table in tween_node, their storage in tween_pool, how a
// record plays in tween_playback, the manager's frame in tween_update, which records belong to an
// object in tween_target_index, and how handles find their manager in tween_registry.

#include <algorithm>
#include <cassert>

#include "engine/platform/log.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_pool.h"

namespace engine {

namespace {

using State = TweenNode::State;
using StepKind = TweenNode::StepKind;
using Role = TweenTargetIndex::Role;

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] records

TweenNode& TweenManager::NodeAt(uint32_t index) const {
    return _pool->At(index);
}

TweenId TweenManager::IdOf(uint32_t index) const {
    return {_registryIndex, _registryGeneration, index, NodeAt(index).generation};
}

TweenNode* TweenManager::NewNode(bool sequence, TweenId& id) {
    if (!_pool) {
        id = {};
        return nullptr;
    }
    const uint32_t index = _pool->Acquire();
    TweenNode& n = NodeAt(index);
    n.state = State::Pending;
    n.isSequence = sequence;
    n.serial = _nextSerial++;
    _roots.push_back(index);
    id = IdOf(index);
    return &n;
}

TweenNode* TweenManager::Find(TweenId id) const {
    if (id.managerIndex != _registryIndex || id.managerGeneration != _registryGeneration) return nullptr;
    if (!_pool || !_pool->Issued(id.index)) return nullptr;
    TweenNode& n = NodeAt(id.index);
    return n.generation == id.generation && n.IsAlive() ? &n : nullptr;
}

uint32_t TweenManager::RootOf(uint32_t index) const {
    while (NodeAt(index).parent != 0) index = NodeAt(index).parent;
    return index;
}

size_t TweenManager::RecordCapacity() const {
    return _pool ? _pool->Capacity() : 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] making

TweenNode* TweenManager::NewTransformTween(Transform& target, TweenProperty property, float duration, TweenId& id) {
    TweenNode* n = NewNode(false, id);
    if (!n) return nullptr;
    n->property = property;
    n->duration = std::max(0.0f, duration);
    n->target = Ref<GameObject>(target.gameObject());
    _index.Set(id.index, Role::Target, n->target.Id());
    return n;
}

TweenHandle TweenManager::Move(Transform& target, Vector3 to, float duration) {
    TweenId id;
    if (TweenNode* n = NewTransformTween(target, TweenProperty::Position, duration, id)) StoreValue(n->to, to);
    return TweenHandle(id);
}

TweenHandle TweenManager::LocalMove(Transform& target, Vector3 to, float duration) {
    TweenId id;
    if (TweenNode* n = NewTransformTween(target, TweenProperty::LocalPosition, duration, id)) StoreValue(n->to, to);
    return TweenHandle(id);
}

TweenHandle TweenManager::NewAxisMove(Transform& target, bool local, uint8_t axis, float to, float duration) {
    TweenId id;
    const TweenProperty property = local ? TweenProperty::LocalPositionAxis : TweenProperty::PositionAxis;
    if (TweenNode* n = NewTransformTween(target, property, duration, id)) {
        n->axis = axis;
        n->to[0] = to;
    }
    return TweenHandle(id);
}

TweenHandle TweenManager::MoveX(Transform& target, float to, float d) {
    return NewAxisMove(target, false, 0, to, d);
}
TweenHandle TweenManager::MoveY(Transform& target, float to, float d) {
    return NewAxisMove(target, false, 1, to, d);
}
TweenHandle TweenManager::MoveZ(Transform& target, float to, float d) {
    return NewAxisMove(target, false, 2, to, d);
}
TweenHandle TweenManager::LocalMoveX(Transform& target, float to, float d) {
    return NewAxisMove(target, true, 0, to, d);
}
TweenHandle TweenManager::LocalMoveY(Transform& target, float to, float d) {
    return NewAxisMove(target, true, 1, to, d);
}
TweenHandle TweenManager::LocalMoveZ(Transform& target, float to, float d) {
    return NewAxisMove(target, true, 2, to, d);
}

TweenHandle TweenManager::NewJump(Transform& target, bool local, Vector3 to, float jumpPower, int jumps,
                                  float duration) {
    TweenId id;
    const TweenProperty property = local ? TweenProperty::LocalJump : TweenProperty::Jump;
    if (TweenNode* n = NewTransformTween(target, property, duration, id)) {
        StoreValue(n->to, to);
        n->jumpPower = jumpPower;
        n->jumps = std::max(1, jumps);
    }
    return TweenHandle(id);
}

TweenHandle TweenManager::Jump(Transform& target, Vector3 to, float jumpPower, int jumps, float duration) {
    return NewJump(target, false, to, jumpPower, jumps, duration);
}

TweenHandle TweenManager::LocalJump(Transform& target, Vector3 to, float jumpPower, int jumps, float duration) {
    return NewJump(target, true, to, jumpPower, jumps, duration);
}

TweenHandle TweenManager::NewRotate(Transform& target, bool local, Quaternion to, float duration) {
    TweenId id;
    const TweenProperty property = local ? TweenProperty::LocalRotation : TweenProperty::Rotation;
    if (TweenNode* n = NewTransformTween(target, property, duration, id)) StoreValue(n->to, to.Normalized());
    return TweenHandle(id);
}

TweenHandle TweenManager::Rotate(Transform& target, Quaternion to, float duration) {
    return NewRotate(target, false, to, duration);
}

TweenHandle TweenManager::Rotate(Transform& target, Vector3 eulerDegrees, float duration) {
    return NewRotate(target, false, Quaternion::Euler(eulerDegrees), duration);
}

TweenHandle TweenManager::LocalRotate(Transform& target, Quaternion to, float duration) {
    return NewRotate(target, true, to, duration);
}

TweenHandle TweenManager::LocalRotate(Transform& target, Vector3 eulerDegrees, float duration) {
    return NewRotate(target, true, Quaternion::Euler(eulerDegrees), duration);
}

TweenHandle TweenManager::Scale(Transform& target, Vector3 to, float duration) {
    TweenId id;
    if (TweenNode* n = NewTransformTween(target, TweenProperty::LocalScale, duration, id)) StoreValue(n->to, to);
    return TweenHandle(id);
}

TweenHandle TweenManager::Scale(Transform& target, float uniform, float duration) {
    return Scale(target, Vector3(uniform, uniform, uniform), duration);
}

TweenHandle TweenManager::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                                float duration) {
    TweenId id;
    if (TweenNode* n = NewNode(false, id)) {
        n->property = TweenProperty::Float;
        n->duration = std::max(0.0f, duration);
        n->getter = std::move(getter);
        n->setter = std::move(setter);
        n->to[0] = to;
    }
    return TweenHandle(id);
}

TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenId id;
    if (TweenNode* n = NewNode(false, id)) {
        n->property = TweenProperty::Float;
        n->duration = std::max(0.0f, duration);
        n->setter = std::move(onUpdate);
        n->from[0] = from;
        n->hasFrom = true;
        n->to[0] = to;
    }
    return TweenHandle(id);
}

SequenceHandle TweenManager::Sequence() {
    TweenId id;
    NewNode(true, id);
    return SequenceHandle(id);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] settings

TweenNode* TweenManager::FindSettable(TweenId id, const char* what) const {
    TweenNode* n = Find(id);
    if (n && n->locked) {
        log::Warning("Tween {}: refused, the tween is already playing; set it in the frame it is made", what);
        return nullptr;
    }
    return n;
}

void TweenManager::SetEase(TweenId id, Ease ease) {
    TweenNode* n = Find(id);
    if (!n) return;
    if (n->isSequence) {
        log::Warning("Tween SetEase: a sequence has no ease of its own; ease its steps");
        return;
    }
    n->ease = ease;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    if (TweenNode* n = FindSettable(id, "SetDelay")) n->delay = std::max(0.0f, seconds);
}

void TweenManager::SetLoops(TweenId id, int loops, LoopType /*type: Restart is the only kind*/) {
    TweenNode* n = FindSettable(id, "SetLoops");
    if (!n) return;
    if (loops == 0 || loops < INFINITE_LOOPS) {
        log::Warning("Tween SetLoops: {} loops makes no sense; playing once", loops);
        loops = 1;
    }
    n->loops = loops;
}

void TweenManager::SetOnComplete(TweenId id, TweenCallback fn) {
    if (TweenNode* n = Find(id)) n->onComplete = std::move(fn);
}

void TweenManager::SetLink(TweenId id, GameObject& object) {
    TweenNode* n = Find(id);
    if (!n) return;
    n->link = Ref<GameObject>(object);
    _index.Set(id.index, Role::Link, n->link.Id());
    // Linked to an object that is already going: no destroy notice will come for it.
    if (Gone(n->link)) NodeAt(RootOf(id.index)).watched = true;
}

void TweenManager::SetFromVector(TweenId id, Vector3 value) {
    TweenNode* n = FindSettable(id, "From");
    if (!n) return;
    const TweenValueKind kind = n->isSequence ? TweenValueKind::Scalar : OpsOf(*n).value;
    if (kind == TweenValueKind::Scalar) {
        log::Warning("Tween From: this tween does not animate a vector");
        return;
    }
    if (kind == TweenValueKind::Rotation) {
        StoreValue(n->from, Quaternion::Euler(value));
    } else {
        StoreValue(n->from, value);
    }
    n->hasFrom = true;
}

void TweenManager::SetFromRotation(TweenId id, Quaternion value) {
    TweenNode* n = FindSettable(id, "From");
    if (!n) return;
    if (n->isSequence || OpsOf(*n).value != TweenValueKind::Rotation) {
        log::Warning("Tween From: this tween does not animate a rotation");
        return;
    }
    StoreValue(n->from, value.Normalized());
    n->hasFrom = true;
}

void TweenManager::SetFromScalar(TweenId id, float value) {
    TweenNode* n = FindSettable(id, "From");
    if (!n) return;
    if (!n->isSequence && OpsOf(*n).value == TweenValueKind::Scalar) {
        n->from[0] = value;
    } else if (!n->isSequence && n->property == TweenProperty::LocalScale) {
        StoreValue(n->from, Vector3(value, value, value));
    } else {
        log::Warning("Tween From: this tween does not animate a single number");
        return;
    }
    n->hasFrom = true;
}

TweenNode* TweenManager::FindOpenSequence(TweenId id) const {
    TweenNode* s = FindSettable(id, "sequence step");
    if (s && !s->isSequence) {
        log::Warning("Tween: steps can only be added to a sequence");
        return nullptr;
    }
    return s;
}

void TweenManager::AddChild(TweenId sequence, TweenId child, TweenPlacement placement, float atTime) {
    TweenNode* s = FindOpenSequence(sequence);
    if (!s) return;
    TweenNode* c = Find(child);
    if (!c || c->state != State::Pending || c->locked) {
        log::Warning("Tween: a sequence takes only a live tween made this frame and not yet in a sequence");
        return;
    }
    // A sequence inside itself would never end.
    for (const TweenNode* p = s; p; p = p->parent ? &NodeAt(p->parent) : nullptr) {
        if (p == c) {
            log::Warning("Tween: a sequence cannot contain itself");
            return;
        }
    }
    // The sequence is not playing yet, so its links are checked in full when it starts.
    c->state = State::Nested;
    c->parent = sequence.index;
    _rootsStale = true;
    TweenNode::Step step;
    step.kind = StepKind::Child;
    step.placement = placement;
    step.atTime = std::max(0.0f, atTime);
    step.child = child.index;
    s->steps.push_back(std::move(step));
}

void TweenManager::AddCallback(TweenId sequence, TweenCallback fn, TweenPlacement placement, float atTime) {
    TweenNode* s = FindOpenSequence(sequence);
    if (!s) return;
    TweenNode::Step step;
    step.kind = StepKind::Callback;
    step.placement = placement;
    step.atTime = std::max(0.0f, atTime);
    step.callback = std::move(fn);
    s->steps.push_back(std::move(step));
}

void TweenManager::AddInterval(TweenId sequence, float seconds) {
    TweenNode* s = FindOpenSequence(sequence);
    if (!s) return;
    TweenNode::Step step;
    step.kind = StepKind::Interval;
    step.length = std::max(0.0f, seconds);
    s->steps.push_back(std::move(step));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] ending

bool TweenManager::IsActive(TweenHandle tween) const {
    return Find(tween.Id()) != nullptr;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_roots.begin(), _roots.end(), [this](uint32_t i) { return NodeAt(i).PlaysOnItsOwn(); }));
}

void TweenManager::MarkDead(uint32_t index) {
    TweenNode& n = NodeAt(index);
    if (!n.IsAlive()) return;
    if (n.state != State::Completing) n.BumpGeneration();  // a completing node's handles died already
    n.state = State::Dead;
    _dead.push_back(index);
    if (n.parent == 0) _rootsStale = true;
    for (const TweenNode::Step& s : n.steps) {
        if (s.kind == StepKind::Child) MarkDead(s.child);
    }
}

void TweenManager::Kill(TweenHandle tween, bool complete) {
    TweenNode* n = Find(tween.Id());
    if (!n) return;
    if (n->parent != 0) {
        log::Warning("Tween Kill: this tween belongs to a sequence; kill the sequence instead");
        return;
    }
    if (complete) {
        RequestComplete(tween.Id().index);
    } else {
        MarkDead(tween.Id().index);
    }
    ReclaimAfterKill();
}

int TweenManager::Kill(const GameObject& target, bool complete) {
    // The roots that play on their own and animate the object or are linked to it, somewhere in
    // their tree; each once, in creation order, so completions call back in the order of a walk
    // of every running tween.
    _killing.clear();
    _index.ForEach(target.Id(), [this](uint32_t node) {
        if (!NodeAt(node).IsAlive()) return;
        const uint32_t root = RootOf(node);
        if (NodeAt(root).PlaysOnItsOwn()) _killing.push_back(root);
    });
    const auto bySerial = [this](uint32_t a, uint32_t b) { return NodeAt(a).serial < NodeAt(b).serial; };
    std::sort(_killing.begin(), _killing.end(), bySerial);
    _killing.erase(std::unique(_killing.begin(), _killing.end()), _killing.end());
    // Completing runs callbacks, which may make more tweens or kill again; those are not part of
    // this kill, and they run only after this loop is done with the scratch list.
    ++_busy;
    for (const uint32_t root : _killing) {
        if (complete) {
            RequestComplete(root);
        } else {
            MarkDead(root);
        }
    }
    const int count = static_cast<int>(_killing.size());
    _killing.clear();
    --_busy;
    if (_busy == 0) {
        DrainCompletions();
        ReclaimAfterKill();
    }
    return count;
}

int TweenManager::Kill(const Transform& target, bool complete) {
    return Kill(target.gameObject(), complete);
}

void TweenManager::KillAll() {
    for (size_t i = 0; i < _roots.size(); ++i) {
        if (NodeAt(_roots[i]).state != State::Nested) MarkDead(_roots[i]);
    }
    if (_busy == 0) Reclaim();
}

void TweenManager::RequestComplete(uint32_t index) {
    TweenNode& n = NodeAt(index);
    // The handle reads inactive at once; the run to the end waits until the manager is not in the
    // middle of walking this very tween.
    n.BumpGeneration();
    n.state = State::Completing;
    _completing.push_back(index);
    if (_busy == 0) DrainCompletions();
}

// Outside an update: callbacks of a completion may ask for more; tweens they make start at the
// next update as usual.
void TweenManager::DrainCompletions() {
    ++_busy;
    for (size_t i = 0; i < _completing.size(); ++i) CompleteNow(_completing[i]);
    _completing.clear();
    --_busy;
}

void TweenManager::CompleteNow(uint32_t index) {
    TweenNode& n = NodeAt(index);
    if (n.state != State::Completing) return;  // killed meanwhile
    const TweenPlayback playback(*_pool);
    if (!n.locked) playback.Layout(n);
    if (n.Endless()) {
        playback.EndLoop(n);
    } else {
        playback.Goto(n, n.span);
    }
    MarkDead(index);
}

// A released record may be handed out again at once, so the root list is compacted in the same
// step: a stale entry left there would have the new record updated twice a frame.
void TweenManager::Reclaim() {
    assert(_busy == 0 && "tween records are reclaimed only when nothing of the manager is on the stack");
    for (const uint32_t index : _dead) {
        if (NodeAt(index).state != State::Dead) continue;
        _index.Remove(index);
        _pool->Release(index);
    }
    _dead.clear();
    if (_rootsStale) {
        std::erase_if(_roots, [this](uint32_t i) { return !NodeAt(i).PlaysOnItsOwn(); });
        _rootsStale = false;
    }
}

// Compacting the root list walks every root, so a kill leaves its dead to the next update unless
// they have grown to half the roots: each kill then pays in proportion to what it killed, and a
// manager that is not updated for a while still does not pile up dead records.
void TweenManager::ReclaimAfterKill() {
    if (_busy == 0 && _dead.size() * 2 >= _roots.size()) Reclaim();
}

}  // namespace engine
