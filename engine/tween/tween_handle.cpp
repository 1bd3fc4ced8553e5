/*
 * Forwards each handle call to the manager that owns the tween, so a handle holds no tween state
 * of its own. A call first resolves the manager from the id and skips the work when there is none;
 * the manager then looks up the record by index and generation, so a stale id changes nothing.
 * Setters return a copy of the handle either way, which keeps a chain going.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_node.h"

namespace engine {

template <class Self>
TweenManager* TweenHandleBase<Self>::Manager() const {
    return TweenManager::Resolve(_id);
}

template <class Self>
bool TweenHandleBase<Self>::IsActive() const {
    // A live manager is not enough: Find also rejects a record whose generation has moved on, as
    // happens when it is killed or completing.
    const TweenManager* m = Manager();
    return m && m->Find(_id) != nullptr;
}

template <class Self>
void TweenHandleBase<Self>::Kill(bool complete) const {
    if (TweenManager* m = Manager()) m->Kill(TweenHandle(_id), complete);
}

template <class Self>
Self TweenHandleBase<Self>::SetDelay(float seconds) const {
    if (TweenManager* m = Manager()) m->SetDelay(_id, seconds);
    return static_cast<const Self&>(*this);
}

// A count of 0 or below -1 is replaced by 1 with a warning.
template <class Self>
Self TweenHandleBase<Self>::SetLoops(int loops, LoopType type) const {
    if (TweenManager* m = Manager()) m->SetLoops(_id, loops, type);
    return static_cast<const Self&>(*this);
}

// A later call replaces the callback set before.
template <class Self>
Self TweenHandleBase<Self>::OnComplete(TweenCallback fn) const {
    if (TweenManager* m = Manager()) m->SetOnComplete(_id, std::move(fn));
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetLink(GameObject& object) const {
    if (TweenManager* m = Manager()) m->SetLink(_id, object);
    return static_cast<const Self&>(*this);
}

// The member templates are defined only in this source file, so both handle types must be
// instantiated here or their callers would not link.
template class TweenHandleBase<TweenHandle>;
template class TweenHandleBase<SequenceHandle>;

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenManager* m = Manager()) m->SetEase(_id, ease);
    return *this;
}

TweenHandle TweenHandle::From(Vector3 value) const {
    if (TweenManager* m = Manager()) m->SetFromVector(_id, value);
    return *this;
}

TweenHandle TweenHandle::From(Quaternion value) const {
    if (TweenManager* m = Manager()) m->SetFromRotation(_id, value);
    return *this;
}

// On a scale tween the number fills all three axes: 2 starts it at (2, 2, 2).
TweenHandle TweenHandle::From(float value) const {
    if (TweenManager* m = Manager()) m->SetFromScalar(_id, value);
    return *this;
}

// A refused tween is left as it was and still plays on its own.
SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    if (TweenManager* m = Manager()) m->AddChild(_id, tween.Id(), TweenPlacement::Append, 0.0f);
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    if (TweenManager* m = Manager()) m->AddChild(_id, tween.Id(), TweenPlacement::Join, 0.0f);
    return *this;
}

// A negative time is clamped to 0, so -0.5 places the step at the sequence's start.
SequenceHandle SequenceHandle::Insert(float atTime, TweenHandle tween) const {
    if (TweenManager* m = Manager()) m->AddChild(_id, tween.Id(), TweenPlacement::Insert, atTime);
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (TweenManager* m = Manager()) m->AddInterval(_id, seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback fn) const {
    if (TweenManager* m = Manager()) m->AddCallback(_id, std::move(fn), TweenPlacement::Append, 0.0f);
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, TweenCallback fn) const {
    if (TweenManager* m = Manager()) m->AddCallback(_id, std::move(fn), TweenPlacement::Insert, atTime);
    return *this;
}

}  // namespace engine
