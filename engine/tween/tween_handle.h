#pragma once
// Handles to tweens and sequences. The TweenManager owns every tween; game code keeps only these
// small values. A handle names its manager and its tween by index and generation, so it stays safe
// to keep after the tween has finished or been killed, and after the manager itself is gone: it then
// reports !IsActive() and every operation on it does nothing. A default-constructed handle is null.
//
// The setters return the handle, so a tween reads as one expression:
//     tweens.LocalMove(transform, target, 0.3f).SetEase(Ease::InOutSine).OnComplete([this] { Arrived(); });
// Timing setters (SetDelay, SetLoops, From) shape a tween before it starts playing, that is in the
// frame it was made; once it plays they are refused with a warning. SetEase, OnComplete and SetLink
// may be called at any time while the tween lives.
#include <cstdint>

#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"

namespace engine {

class GameObject;
class TweenManager;

enum class LoopType : uint8_t {
    Restart,  // every loop starts over from the first loop's start values
};

// Endless looping for SetLoops.
inline constexpr int INFINITE_LOOPS = -1;

struct TweenId {
    uint32_t managerIndex = 0;
    uint32_t managerGeneration = 0;
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const TweenId&) const = default;
};

template <class Self>
class TweenHandleBase {
public:
    // True from creation until the tween completes or is killed; for a step of a sequence, until
    // the sequence ends.
    bool IsActive() const;
    // Stops the tween where it is, with no callbacks; with `complete` it first runs to its end as if
    // time ran out, calling the callbacks it passes and OnComplete. A tween with endless loops is
    // sent to the end of its current loop and never calls OnComplete.
    // @warning a tween inside a sequence belongs to the sequence: kill the sequence instead.
    void Kill(bool complete = false) const;

    // Waits `seconds` of scaled time before starting; the start value is taken when the wait is over.
    Self SetDelay(float seconds) const;
    // `loops` plays in all, or INFINITE_LOOPS. Inside a sequence only a finite count is allowed.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Called once when the tween completes (inside a looping sequence: each time the sequence
    // passes its end). Never called when the tween is killed without `complete`.
    Self OnComplete(TweenCallback fn) const;
    // Ties the tween to `object`: when the object is destroyed the tween is killed silently.
    // A transform tween is always tied to its own object as well.
    Self SetLink(GameObject& object) const;

    TweenId Id() const { return _id; }
    bool operator==(const TweenHandleBase&) const = default;

protected:
    TweenHandleBase() = default;
    explicit TweenHandleBase(TweenId id) : _id(id) {}
    TweenManager* Manager() const;

    TweenId _id;
};

class TweenHandle : public TweenHandleBase<TweenHandle> {
public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    // An explicit start value in place of the one read when the tween starts playing.
    // Vector3: a position, a scale or Euler angles in degrees for a rotation.
    // Quaternion: a rotation. float: a single-axis move, a uniform scale or a float tween.
    // @warning a value of a kind the tween does not animate is refused with a warning.
    TweenHandle From(Vector3 value) const;
    TweenHandle From(Quaternion value) const;
    TweenHandle From(float value) const;

private:
    template <class>
    friend class TweenHandleBase;
    friend class TweenManager;
    friend class SequenceHandle;
    explicit TweenHandle(TweenId id) : TweenHandleBase(id) {}
};

// Steps are placed on the sequence's own time line: Append after everything placed so far, Join at
// the start of the step placed last, Insert at a given time. The layout is worked out when the
// sequence starts playing, so the steps' own settings may still change in the frame of creation.
class SequenceHandle : public TweenHandleBase<SequenceHandle> {
public:
    SequenceHandle() = default;

    // The tween (or sequence) now belongs to this sequence and no longer plays on its own.
    // @warning a tween that is already playing, or already in a sequence, is refused with a warning.
    SequenceHandle Append(TweenHandle tween) const;
    SequenceHandle Join(TweenHandle tween) const;
    SequenceHandle Insert(float atTime, TweenHandle tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle AppendCallback(TweenCallback fn) const;
    SequenceHandle InsertCallback(float atTime, TweenCallback fn) const;

    // A sequence can be kept, appended or killed through a plain TweenHandle.
    operator TweenHandle() const { return TweenHandle(_id); }

private:
    friend class TweenManager;
    explicit SequenceHandle(TweenId id) : TweenHandleBase(id) {}
};

}  // namespace engine
