#pragma once
// The scene's tweens: moves, local moves, single-axis moves, jumps, rotations, scales and float
// tweens, and sequences of them. Add it with `scene.AddSystem<TweenManager>()`; components reach it
// with `Tweens(*this)`.
//
//     auto& tweens = Tweens(*this);
//     tweens.LocalMove(transform(), target, 0.3f).SetEase(Ease::InOutSine).OnComplete([this] { Arrived(); });
//     tweens.Sequence()
//         .Append(tweens.Scale(transform(), 1.025f, 0.165f).From(1.0f).SetEase(Ease::Linear))
//         .Append(tweens.Scale(transform(), 0.975f, 0.33f).SetEase(Ease::Linear))
//         .SetLoops(INFINITE_LOOPS);
//
// When tweens run. The manager advances in the scene's AfterUpdate with the frame's scaled time:
// after every Update and the due delay routines and named calls, before LateUpdate. A time scale
// of 0 freezes every tween. A tween or sequence starts playing at the first manager update at or
// after its creation:
//   - made before that point of frame N (Awake, Start, Update, a delay routine, between frames):
//     it starts in frame N's update;
//   - made by a tween callback: it starts in the same update, after the running tweens advanced;
//   - made later in frame N (LateUpdate, OnDestroy): it starts in frame N + 1.
// Starting means: the start value is read from the target (unless From gave one) and the value at
// time 0 is applied, so a From value shows at once; each later frame then adds its scaled time.
// A tween of duration d made in frame N's Update therefore ends in the first frame whose game time
// is at least d past frame N's, the same rule as a delay routine of d.
//
// Inside a sequence a step starts when the sequence's time reaches it, so a move reads its start
// position then, not when it was made. Loops restart from the start values read in the first loop,
// so an endless loop does not drift. Callbacks are called in time order, and the steps of one
// instant in the order of their start, then of placement.
//
// Lifetime. Transform tweens are tied to the transform's object; SetLink ties any tween to another
// one. A tween whose object is destroyed (or about to be, at the end of this frame) is killed
// silently at the next update; a sequence dies with any object that one of its steps still has to
// animate. Kill(target) stops every tween and sequence that animates or is linked to `target`.
// Tweens and sequences may be made, killed or completed from inside callbacks; the manager defers
// what would disturb its own walk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_target_index.h"

namespace engine {

struct TweenNode;
class TweenPool;
enum class TweenProperty : uint8_t;
enum class TweenPlacement : uint8_t;

class TweenManager final : public SceneSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- transform tweens (tied to the transform's object) ---
    TweenHandle Move(Transform& target, Vector3 to, float duration);
    TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
    // Single-axis moves change only their axis, so the other two stay free for other motion.
    TweenHandle MoveX(Transform& target, float to, float duration);
    TweenHandle MoveY(Transform& target, float to, float duration);
    TweenHandle MoveZ(Transform& target, float to, float duration);
    TweenHandle LocalMoveX(Transform& target, float to, float duration);
    TweenHandle LocalMoveY(Transform& target, float to, float duration);
    TweenHandle LocalMoveZ(Transform& target, float to, float duration);
    // Moves to `to` while hopping `jumps` times; each hop rises `jumpPower` above the straight line
    // (a parabola, highest halfway through the hop). The ease shapes the whole motion.
    TweenHandle Jump(Transform& target, Vector3 to, float jumpPower, int jumps, float duration);
    TweenHandle LocalJump(Transform& target, Vector3 to, float jumpPower, int jumps, float duration);
    // Turns the short way round to the rotation.
    TweenHandle Rotate(Transform& target, Quaternion to, float duration);
    TweenHandle Rotate(Transform& target, Vector3 eulerDegrees, float duration);
    TweenHandle LocalRotate(Transform& target, Quaternion to, float duration);
    TweenHandle LocalRotate(Transform& target, Vector3 eulerDegrees, float duration);
    // Local scale.
    TweenHandle Scale(Transform& target, Vector3 to, float duration);
    TweenHandle Scale(Transform& target, float uniform, float duration);

    // --- float tweens (tied to nothing unless SetLink is used) ---
    // Reads the start through `getter` when it starts playing, writes through `setter`.
    TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);

    SequenceHandle Sequence();

    // --- control ---
    bool IsActive(TweenHandle tween) const;
    // See TweenHandle::Kill.
    void Kill(TweenHandle tween, bool complete = false);
    // Every tween and sequence that animates `target` or is linked to it; returns how many. Costs
    // in proportion to the object's own tweens, however many others run.
    int Kill(const GameObject& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    // Everything, with no callbacks.
    void KillAll();
    // Tweens and sequences that play on their own (steps of a sequence are not counted).
    size_t ActiveCount() const;
    // Records held, in use or free: bounded by the most tweens and steps alive at once.
    size_t RecordCapacity() const;

    // --- scene hooks ---
    void AfterUpdate(float scaledDt) override;
    // The old scene's objects are about to go: drop their tweens without callbacks.
    void BeforeUnload() override { KillAll(); }
    // The object's tweens are checked at the next update, and those that still need it die then.
    void BeforeDestroy(const GameObject& object) override;

private:
    template <class>
    friend class TweenHandleBase;
    friend class TweenHandle;
    friend class SequenceHandle;
    friend TweenManager& Tweens(Scene& scene);

    // A manager of no scene: it holds no records, and what it makes are null handles.
    struct Detached {};
    explicit TweenManager(Detached);

    static TweenManager* Resolve(TweenId id);

    // Operations behind the handles.
    void SetEase(TweenId id, Ease ease);
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int loops, LoopType type);
    void SetOnComplete(TweenId id, TweenCallback fn);
    void SetLink(TweenId id, GameObject& object);
    void SetFromVector(TweenId id, Vector3 value);
    void SetFromRotation(TweenId id, Quaternion value);
    void SetFromScalar(TweenId id, float value);
    void AddChild(TweenId sequence, TweenId child, TweenPlacement placement, float atTime);
    void AddCallback(TweenId sequence, TweenCallback fn, TweenPlacement placement, float atTime);
    void AddInterval(TweenId sequence, float seconds);

    // Records.
    TweenNode* NewNode(bool sequence, TweenId& id);
    TweenNode* NewTransformTween(Transform& target, TweenProperty property, float duration, TweenId& id);
    TweenHandle NewAxisMove(Transform& target, bool local, uint8_t axis, float to, float duration);
    TweenHandle NewJump(Transform& target, bool local, Vector3 to, float jumpPower, int jumps, float duration);
    TweenHandle NewRotate(Transform& target, bool local, Quaternion to, float duration);
    TweenNode& NodeAt(uint32_t index) const;
    TweenNode* Find(TweenId id) const;
    TweenNode* FindSettable(TweenId id, const char* what) const;
    TweenNode* FindOpenSequence(TweenId id) const;
    TweenId IdOf(uint32_t index) const;
    uint32_t RootOf(uint32_t index) const;

    // Updating.
    void UpdateRoot(uint32_t index, double dt);
    void StartMadeDuringUpdate(size_t firstNew);

    // Ending.
    void RequestComplete(uint32_t index);
    void CompleteNow(uint32_t index);
    void DrainCompletions();
    void MarkDead(uint32_t index);
    void Reclaim();
    void ReclaimAfterKill();

    uint32_t _registryIndex = 0;  // 0 only for the detached manager
    uint32_t _registryGeneration = 0;
    std::unique_ptr<TweenPool> _pool;  // none for the detached manager
    TweenTargetIndex _index;
    std::vector<uint32_t> _roots;       // playing on their own, in creation order
    std::vector<uint32_t> _completing;  // completions asked for while busy
    std::vector<uint32_t> _dead;        // reclaimed once nothing of ours is on the stack
    std::vector<uint32_t> _killing;     // scratch of Kill(target)
    uint64_t _nextSerial = 1;
    bool _rootsStale = false;  // the root list holds entries that no longer play on their own
    int _busy = 0;
};

// The TweenManager of the component's scene.
// @warning a scene without one logs an error once and gets a detached manager: it stores nothing,
// and the handles it makes are null, so they read inactive and every operation on them does nothing.
TweenManager& Tweens(const Component& component);
TweenManager& Tweens(Scene& scene);

}  // namespace engine
