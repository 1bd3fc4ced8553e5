#pragma once
// The record behind every tween and sequence, and the property table that says what each kind of
// tween reads from and writes to its target. Private to the tween library: game code sees only
// handles.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"

namespace engine {

// What a tween animates; indexes the property table, so the order is the table's.
enum class TweenProperty : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Jump,
    LocalJump,
    Rotation,
    LocalRotation,
    LocalScale,
    Float,
    Count,
};

// Where a step goes on its sequence's time line.
enum class TweenPlacement : uint8_t { Append, Join, Insert };

struct TweenNode {
    enum class State : uint8_t {
        Free,
        Pending,     // made, plays on its own from the next manager update
        Playing,     // plays on its own
        Nested,      // a step of a sequence
        Completing,  // asked to complete while the manager was busy
        Dead,        // waits to be reclaimed
    };
    enum class StepKind : uint8_t { Child, Callback, Interval };

    struct Step {
        StepKind kind = StepKind::Child;
        TweenPlacement placement = TweenPlacement::Append;
        float atTime = 0.0f;  // Insert placements
        float length = 0.0f;  // intervals
        uint32_t child = 0;
        TweenCallback callback;
        // Laid out when the sequence starts.
        double start = 0.0;
        double end = 0.0;
        // This loop's progress.
        bool started = false;
        bool done = false;
    };

    uint32_t generation = 1;
    State state = State::Free;
    bool isSequence = false;
    // An object it animates or is linked to is going: its links are checked at every update.
    bool watched = false;
    uint64_t serial = 0;  // creation order among the manager's records

    // Settings.
    TweenProperty property = TweenProperty::Float;
    uint8_t axis = 0;
    Ease ease = DEFAULT_EASE;
    bool hasFrom = false;
    bool locked = false;  // laid out: timing can no longer change
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    float jumpPower = 0.0f;
    int jumps = 1;
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    Ref<GameObject> target;
    Ref<GameObject> link;
    uint32_t parent = 0;

    // Layout.
    double loopLength = 0.0;
    double span = 0.0;  // delay and every loop

    // Progress.
    double elapsed = 0.0;   // on its own: time since it started
    double position = 0.0;  // sequences: time reached in the current loop
    int64_t loop = 0;
    bool begun = false;     // past the delay
    bool captured = false;  // start value read
    bool completed = false;

    // Last: what an update of a playing tween reads above comes to two cache lines; these are
    // called once, or only by float tweens and sequences.
    TweenCallback onComplete;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::vector<Step> steps;

    bool IsAlive() const { return state != State::Free && state != State::Dead; }
    bool PlaysOnItsOwn() const { return state == State::Pending || state == State::Playing; }
    bool Endless() const { return loops < 0; }
    // Handles to the record die; a record that is handed out again gets handles of its own.
    void BumpGeneration() {
        ++generation;
        if (generation == 0) generation = 1;
    }
    // Back to a blank record; the step list keeps its storage for the next sequence.
    void Reset();
};

// True when the object is gone or goes at the end of this frame.
inline bool Gone(const Ref<GameObject>& ref) {
    const GameObject* go = ref.Get();
    return !go || go->IsDestroyPending();
}

// ---------------------------------------------------------------------------------------------
// The property table

enum class TweenValueKind : uint8_t { Vector, Rotation, Scalar };

struct TweenPropertyOps {
    void (*capture)(TweenNode&);  // reads the start value from the target
    void (*apply)(TweenNode&, float eased);
    TweenValueKind value;
};

const TweenPropertyOps& OpsOf(const TweenNode& node);

inline void StoreValue(std::array<float, 4>& slot, Vector3 v) {
    slot = {v.x, v.y, v.z, 0.0f};
}
inline void StoreValue(std::array<float, 4>& slot, Quaternion q) {
    slot = {q.x, q.y, q.z, q.w};
}

}  // namespace engine
