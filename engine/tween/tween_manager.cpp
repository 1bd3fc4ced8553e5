#include "engine/tween/tween_manager.h"

// Index
// [SECTION] nodes: the record behind every tween and sequence
// [SECTION] properties: what each kind of tween reads and writes
// [SECTION] registry: handles find their manager
// [SECTION] creation
// [SECTION] settings
// [SECTION] playing
// [SECTION] ending

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/platform/log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// [SECTION] nodes

namespace {
// Frame times add up in floats; a step that ends "exactly" when a frame does must count as reached.
constexpr double TIME_EPSILON = 1e-6;
constexpr uint32_t CHUNK_SIZE = 64;
constexpr double FOREVER = std::numeric_limits<double>::infinity();
}  // namespace

struct TweenNode {
    enum class State : uint8_t {
        Free,
        Pending,     // made, plays on its own from the next manager update
        Playing,     // plays on its own
        Nested,      // a step of a sequence
        Completing,  // asked to complete while the manager was busy
        Dead,        // waits to be reclaimed
    };
    enum class Property : uint8_t {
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
    enum class StepKind : uint8_t { Child, Callback, Interval };

    struct Step {
        StepKind kind = StepKind::Child;
        TweenManager::Placement placement = TweenManager::Placement::Append;
        float atTime = 0.0f;  // Insert placements
        float length = 0.0f;  // intervals
        uint32_t child = 0;
        std::function<void()> callback;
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

    // Settings.
    Property property = Property::Float;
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
    std::function<void()> onComplete;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::vector<Step> steps;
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

    bool IsAlive() const { return state != State::Free && state != State::Dead; }
    bool Endless() const { return loops < 0; }

    // Back to a blank record; the step list keeps its storage for the next sequence.
    void Reset() {
        const uint32_t keepGeneration = generation;
        std::vector<Step> keepSteps = std::move(steps);
        keepSteps.clear();
        *this = TweenNode{};
        generation = keepGeneration;
        steps = std::move(keepSteps);
    }
};

namespace {

using State = TweenNode::State;
using Property = TweenNode::Property;
using StepKind = TweenNode::StepKind;

void BumpGeneration(TweenNode& n) {
    ++n.generation;
    if (n.generation == 0) n.generation = 1;
}

bool Gone(const Ref<GameObject>& ref) {
    const GameObject* go = ref.Get();
    return !go || go->IsDestroyPending();
}

// Calls a stored callback without letting it be destroyed while it runs: the callback may replace
// itself or kill its own tween. A replacement made during the call is kept.
void CallGuarded(std::function<void()>& slot) {
    std::function<void()> fn;
    fn.swap(slot);
    if (fn) fn();
    if (!slot) slot.swap(fn);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] properties

Vector3 ToVector(const std::array<float, 4>& v) {
    return {v[0], v[1], v[2]};
}
void Store(std::array<float, 4>& v, Vector3 p) {
    v = {p.x, p.y, p.z, 0.0f};
}
Quaternion ToRotation(const std::array<float, 4>& v) {
    return {v[0], v[1], v[2], v[3]};
}
void Store(std::array<float, 4>& v, Quaternion q) {
    v = {q.x, q.y, q.z, q.w};
}
float& AxisOf(Vector3& v, uint8_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Transform* TransformOf(const TweenNode& n) {
    GameObject* go = n.target.Get();
    return go ? &go->transform() : nullptr;
}

Vector3 Lerp(const TweenNode& n, float e) {
    return Vector3::Lerp(ToVector(n.from), ToVector(n.to), e);
}
float LerpScalar(const TweenNode& n, float e) {
    return mathf::Lerp(n.from[0], n.to[0], e);
}

Vector3 JumpPoint(const TweenNode& n, float e) {
    Vector3 p = Lerp(n, e);
    // Each hop is the parabola 4h·u·(1 − u) over the hop's share u of the eased progress.
    const float hops = e * static_cast<float>(n.jumps);
    const float u = hops - std::floor(hops);
    p.y += 4.0f * n.jumpPower * u * (1.0f - u);
    return p;
}

enum class ValueKind : uint8_t { Vector, Rotation, Scalar };

struct PropertyOps {
    void (*capture)(TweenNode&);  // reads the start value from the target
    void (*apply)(TweenNode&, float eased);
    ValueKind value;
};

// Indexed by TweenNode::Property; the order must follow the enumeration.
constexpr std::array<PropertyOps, static_cast<size_t>(Property::Count)> PROPERTIES = {{
    // Position
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->Position());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetPosition(Lerp(n, e));
     },
     ValueKind::Vector},
    // LocalPosition
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->LocalPosition());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetLocalPosition(Lerp(n, e));
     },
     ValueKind::Vector},
    // PositionAxis
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) {
             Vector3 p = t->Position();
             n.from[0] = AxisOf(p, n.axis);
         }
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) {
             Vector3 p = t->Position();
             AxisOf(p, n.axis) = LerpScalar(n, e);
             t->SetPosition(p);
         }
     },
     ValueKind::Scalar},
    // LocalPositionAxis
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) {
             Vector3 p = t->LocalPosition();
             n.from[0] = AxisOf(p, n.axis);
         }
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) {
             Vector3 p = t->LocalPosition();
             AxisOf(p, n.axis) = LerpScalar(n, e);
             t->SetLocalPosition(p);
         }
     },
     ValueKind::Scalar},
    // Jump
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->Position());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetPosition(JumpPoint(n, e));
     },
     ValueKind::Vector},
    // LocalJump
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->LocalPosition());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetLocalPosition(JumpPoint(n, e));
     },
     ValueKind::Vector},
    // Rotation
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->Rotation());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetRotation(Quaternion::Slerp(ToRotation(n.from), ToRotation(n.to), e));
     },
     ValueKind::Rotation},
    // LocalRotation
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->LocalRotation());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetLocalRotation(Quaternion::Slerp(ToRotation(n.from), ToRotation(n.to), e));
     },
     ValueKind::Rotation},
    // LocalScale
    {[](TweenNode& n) {
         if (auto* t = TransformOf(n)) Store(n.from, t->LocalScale());
     },
     [](TweenNode& n, float e) {
         if (auto* t = TransformOf(n)) t->SetLocalScale(Lerp(n, e));
     },
     ValueKind::Vector},
    // Float
    {[](TweenNode& n) {
         if (n.getter) n.from[0] = n.getter();
     },
     [](TweenNode& n, float e) {
         if (n.setter) n.setter(LerpScalar(n, e));
     },
     ValueKind::Scalar},
}};

const PropertyOps& OpsOf(const TweenNode& n) {
    return PROPERTIES[static_cast<size_t>(n.property)];
}

// ---------------------------------------------------------------------------------------------
// [SECTION] registry

struct ManagerSlot {
    TweenManager* manager = nullptr;
    uint32_t generation = 1;
};

// Handles find their manager here; like the object table, only the main thread touches it.
std::vector<ManagerSlot>& Registry() {
    static std::vector<ManagerSlot> slots(1);  // slot 0 stays empty: handles of no manager
    return slots;
}

}  // namespace

TweenManager::TweenManager() {
    std::vector<ManagerSlot>& slots = Registry();
    auto it = std::find_if(slots.begin() + 1, slots.end(), [](const ManagerSlot& s) { return !s.manager; });
    if (it == slots.end()) it = slots.insert(slots.end(), ManagerSlot{});
    it->manager = this;
    _registryIndex = static_cast<uint32_t>(it - slots.begin());
    _registryGeneration = it->generation;
}

TweenManager::~TweenManager() {
    ManagerSlot& slot = Registry()[_registryIndex];
    slot.manager = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
}

TweenManager* TweenManager::Resolve(TweenId id) {
    const std::vector<ManagerSlot>& slots = Registry();
    if (id.managerIndex == 0 || id.managerIndex >= slots.size()) return nullptr;
    const ManagerSlot& slot = slots[id.managerIndex];
    return slot.generation == id.managerGeneration ? slot.manager : nullptr;
}

TweenManager& Tweens(Scene& scene) {
    if (TweenManager* m = scene.GetSystem<TweenManager>()) return *m;
    static bool reported = false;
    if (!reported) {
        reported = true;
        log::Error("The scene has no TweenManager; add one with AddSystem<TweenManager>(). Tweens will not play.");
    }
    static TweenManager inert;
    return inert;
}

TweenManager& Tweens(const Component& component) {
    return Tweens(component.scene());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] creation

TweenNode& TweenManager::NodeAt(uint32_t index) const {
    return _chunks[index / CHUNK_SIZE][index % CHUNK_SIZE];
}

uint32_t TweenManager::NewNode(bool sequence) {
    uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_nodeCount % CHUNK_SIZE == 0 || _chunks.empty()) {
            _chunks.push_back(std::make_unique<TweenNode[]>(CHUNK_SIZE));
        }
        index = _nodeCount++;
    }
    TweenNode& n = NodeAt(index);
    n.state = State::Pending;
    n.isSequence = sequence;
    _roots.push_back(index);
    return index;
}

TweenId TweenManager::IdOf(uint32_t index) const {
    return {_registryIndex, _registryGeneration, index, NodeAt(index).generation};
}

TweenNode* TweenManager::Find(TweenId id) const {
    if (id.managerIndex != _registryIndex || id.managerGeneration != _registryGeneration) return nullptr;
    if (id.index == 0 || id.index >= _nodeCount) return nullptr;
    TweenNode& n = NodeAt(id.index);
    return n.generation == id.generation && n.IsAlive() ? &n : nullptr;
}

TweenHandle TweenManager::NewTransformTween(Transform& target, uint8_t property, uint8_t axis, float duration) {
    const uint32_t index = NewNode(false);
    TweenNode& n = NodeAt(index);
    n.property = static_cast<Property>(property);
    n.axis = axis;
    n.duration = std::max(0.0f, duration);
    n.target = Ref<GameObject>(target.gameObject());
    return TweenHandle(IdOf(index));
}

TweenHandle TweenManager::Move(Transform& target, Vector3 to, float duration) {
    TweenHandle h = NewTransformTween(target, static_cast<uint8_t>(Property::Position), 0, duration);
    Store(NodeAt(h.Id().index).to, to);
    return h;
}

TweenHandle TweenManager::LocalMove(Transform& target, Vector3 to, float duration) {
    TweenHandle h = NewTransformTween(target, static_cast<uint8_t>(Property::LocalPosition), 0, duration);
    Store(NodeAt(h.Id().index).to, to);
    return h;
}

namespace {
constexpr uint8_t P(Property p) {
    return static_cast<uint8_t>(p);
}
}  // namespace

TweenHandle TweenManager::NewAxisMove(Transform& target, bool local, uint8_t axis, float to, float duration) {
    TweenHandle h =
        NewTransformTween(target, P(local ? Property::LocalPositionAxis : Property::PositionAxis), axis, duration);
    NodeAt(h.Id().index).to[0] = to;
    return h;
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

TweenHandle TweenManager::Jump(Transform& target, Vector3 to, float jumpPower, int jumps, float duration) {
    TweenHandle h = NewTransformTween(target, P(Property::Jump), 0, duration);
    TweenNode& n = NodeAt(h.Id().index);
    Store(n.to, to);
    n.jumpPower = jumpPower;
    n.jumps = std::max(1, jumps);
    return h;
}

TweenHandle TweenManager::LocalJump(Transform& target, Vector3 to, float jumpPower, int jumps, float duration) {
    TweenHandle h = NewTransformTween(target, P(Property::LocalJump), 0, duration);
    TweenNode& n = NodeAt(h.Id().index);
    Store(n.to, to);
    n.jumpPower = jumpPower;
    n.jumps = std::max(1, jumps);
    return h;
}

TweenHandle TweenManager::Rotate(Transform& target, Quaternion to, float duration) {
    TweenHandle h = NewTransformTween(target, P(Property::Rotation), 0, duration);
    Store(NodeAt(h.Id().index).to, to.Normalized());
    return h;
}

TweenHandle TweenManager::Rotate(Transform& target, Vector3 eulerDegrees, float duration) {
    return Rotate(target, Quaternion::Euler(eulerDegrees), duration);
}

TweenHandle TweenManager::LocalRotate(Transform& target, Quaternion to, float duration) {
    TweenHandle h = NewTransformTween(target, P(Property::LocalRotation), 0, duration);
    Store(NodeAt(h.Id().index).to, to.Normalized());
    return h;
}

TweenHandle TweenManager::LocalRotate(Transform& target, Vector3 eulerDegrees, float duration) {
    return LocalRotate(target, Quaternion::Euler(eulerDegrees), duration);
}

TweenHandle TweenManager::Scale(Transform& target, Vector3 to, float duration) {
    TweenHandle h = NewTransformTween(target, P(Property::LocalScale), 0, duration);
    Store(NodeAt(h.Id().index).to, to);
    return h;
}

TweenHandle TweenManager::Scale(Transform& target, float uniform, float duration) {
    return Scale(target, Vector3(uniform, uniform, uniform), duration);
}

TweenHandle TweenManager::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                                float duration) {
    const uint32_t index = NewNode(false);
    TweenNode& n = NodeAt(index);
    n.property = Property::Float;
    n.duration = std::max(0.0f, duration);
    n.getter = std::move(getter);
    n.setter = std::move(setter);
    n.to[0] = to;
    return TweenHandle(IdOf(index));
}

TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    const uint32_t index = NewNode(false);
    TweenNode& n = NodeAt(index);
    n.property = Property::Float;
    n.duration = std::max(0.0f, duration);
    n.setter = std::move(onUpdate);
    n.from[0] = from;
    n.hasFrom = true;
    n.to[0] = to;
    return TweenHandle(IdOf(index));
}

SequenceHandle TweenManager::Sequence() {
    return SequenceHandle(IdOf(NewNode(true)));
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

void TweenManager::SetOnComplete(TweenId id, std::function<void()> fn) {
    if (TweenNode* n = Find(id)) n->onComplete = std::move(fn);
}

void TweenManager::SetLink(TweenId id, GameObject& object) {
    if (TweenNode* n = Find(id)) n->link = Ref<GameObject>(object);
}

void TweenManager::SetFromVector(TweenId id, Vector3 value) {
    TweenNode* n = FindSettable(id, "From");
    if (!n) return;
    const ValueKind kind = n->isSequence ? ValueKind::Scalar : OpsOf(*n).value;
    if (n->isSequence || kind == ValueKind::Scalar) {
        log::Warning("Tween From: this tween does not animate a vector");
        return;
    }
    if (kind == ValueKind::Rotation) {
        Store(n->from, Quaternion::Euler(value));
    } else {
        Store(n->from, value);
    }
    n->hasFrom = true;
}

void TweenManager::SetFromRotation(TweenId id, Quaternion value) {
    TweenNode* n = FindSettable(id, "From");
    if (!n) return;
    if (n->isSequence || OpsOf(*n).value != ValueKind::Rotation) {
        log::Warning("Tween From: this tween does not animate a rotation");
        return;
    }
    Store(n->from, value.Normalized());
    n->hasFrom = true;
}

void TweenManager::SetFromScalar(TweenId id, float value) {
    TweenNode* n = FindSettable(id, "From");
    if (!n) return;
    if (!n->isSequence && OpsOf(*n).value == ValueKind::Scalar) {
        n->from[0] = value;
    } else if (!n->isSequence && n->property == Property::LocalScale) {
        Store(n->from, Vector3(value, value, value));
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

void TweenManager::AddChild(TweenId sequence, TweenId child, Placement placement, float atTime) {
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
    c->state = State::Nested;
    c->parent = sequence.index;
    TweenNode::Step step;
    step.kind = StepKind::Child;
    step.placement = placement;
    step.atTime = std::max(0.0f, atTime);
    step.child = child.index;
    s->steps.push_back(std::move(step));
}

void TweenManager::AddCallback(TweenId sequence, std::function<void()> fn, Placement placement, float atTime) {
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
// [SECTION] playing

// Places the steps on the sequence's time line and fixes every node's timing; returns the span.
double TweenManager::Layout(TweenNode& n) {
    n.locked = true;
    if (n.isSequence) {
        double total = 0.0;
        double lastStart = 0.0;
        for (TweenNode::Step& s : n.steps) {
            switch (s.placement) {
                case Placement::Append:
                    s.start = total;
                    break;
                case Placement::Join:
                    s.start = lastStart;
                    break;
                case Placement::Insert:
                    s.start = s.atTime;
                    break;
            }
            double length = 0.0;
            if (s.kind == StepKind::Child) length = Layout(NodeAt(s.child));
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

// True when an object the node is tied to has gone while the node still has to play on it.
// `replays`: an enclosing sequence will play the node again.
bool TweenManager::LinkBroken(const TweenNode& n, bool replays) const {
    if (n.link.Id() && Gone(n.link)) return true;
    if (!n.isSequence) return n.target.Id() && Gone(n.target);
    replays = replays || n.Endless() || n.loop < n.loops - 1;
    for (const TweenNode::Step& s : n.steps) {
        if (s.kind != StepKind::Child || (s.done && !replays)) continue;
        if (LinkBroken(NodeAt(s.child), replays)) return true;
    }
    return false;
}

bool TweenManager::Involves(const TweenNode& n, ObjectId object) const {
    if (n.target.Id() == object || n.link.Id() == object) return true;
    for (const TweenNode::Step& s : n.steps) {
        if (s.kind == StepKind::Child && Involves(NodeAt(s.child), object)) return true;
    }
    return false;
}

void TweenManager::UpdateRoot(uint32_t index, double dt) {
    TweenNode& r = NodeAt(index);
    if (r.state != State::Pending && r.state != State::Playing) return;
    if (LinkBroken(r, false)) {
        MarkDead(index);
        return;
    }
    if (r.state == State::Pending) {
        Layout(r);
        r.state = State::Playing;
        r.elapsed = 0.0;
        Goto(r, 0.0);
    } else {
        // Frozen time leaves every value alone, so code that moves things while paused is not fought.
        if (dt <= 0.0) return;
        r.elapsed += dt;
        Goto(r, std::min(r.elapsed, r.span));
    }
    if (r.state == State::Playing && r.completed) MarkDead(index);
}

void TweenManager::Goto(TweenNode& n, double time) {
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

void TweenManager::PlayLoop(TweenNode& n, double inLoop) {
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

void TweenManager::VisitSteps(TweenNode& n, double position) {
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
                TweenNode& child = NodeAt(s.child);
                Goto(child, reachedEnd ? child.span : std::max(0.0, position - s.start));
                s.done = reachedEnd;
                break;
            }
        }
        if (n.state == State::Dead) return;
    }
}

void TweenManager::RestartLoop(TweenNode& n) {
    n.position = 0.0;
    for (TweenNode::Step& s : n.steps) {
        s.started = false;
        s.done = false;
        if (s.kind != StepKind::Child) continue;
        TweenNode& child = NodeAt(s.child);
        // The start values read in the first loop stay: a restart must not drift.
        child.begun = false;
        child.completed = false;
        child.loop = 0;
        RestartLoop(child);
    }
}

void TweenManager::AfterUpdate(float scaledDt) {
    ++_busy;
    const size_t existing = _roots.size();
    for (size_t i = 0; i < existing; ++i) UpdateRoot(_roots[i], scaledDt);
    StartMadeDuringUpdate(existing);
    --_busy;
    if (_busy == 0) Reclaim();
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

// ---------------------------------------------------------------------------------------------
// [SECTION] ending

bool TweenManager::IsActive(TweenHandle tween) const {
    return Find(tween.Id()) != nullptr;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(_roots.begin(), _roots.end(), [this](uint32_t i) {
        const State s = NodeAt(i).state;
        return s == State::Pending || s == State::Playing;
    }));
}

void TweenManager::MarkDead(uint32_t index) {
    TweenNode& n = NodeAt(index);
    if (!n.IsAlive()) return;
    if (n.state != State::Completing) BumpGeneration(n);  // a completing node's handles died already
    n.state = State::Dead;
    _dead.push_back(index);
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
    if (_busy == 0) Reclaim();
}

int TweenManager::Kill(const GameObject& target, bool complete) {
    const ObjectId id = target.Id();
    int count = 0;
    // Completing runs callbacks, which may make more tweens; those are not part of this kill.
    ++_busy;
    const size_t existing = _roots.size();
    for (size_t i = 0; i < existing; ++i) {
        const uint32_t index = _roots[i];
        const TweenNode& n = NodeAt(index);
        if ((n.state != State::Pending && n.state != State::Playing) || !Involves(n, id)) continue;
        ++count;
        if (complete) {
            RequestComplete(index);
        } else {
            MarkDead(index);
        }
    }
    --_busy;
    if (_busy == 0) {
        DrainCompletions();
        Reclaim();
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
    BumpGeneration(n);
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
    if (!n.locked) Layout(n);
    if (n.Endless()) {
        if (!n.begun) {
            n.begun = true;
            n.loop = 0;
            n.position = 0.0;
        }
        PlayLoop(n, n.loopLength);
    } else {
        Goto(n, n.span);
    }
    MarkDead(index);
}

void TweenManager::Reclaim() {
    for (uint32_t index : _dead) {
        TweenNode& n = NodeAt(index);
        if (n.state != State::Dead) continue;
        n.Reset();
        _free.push_back(index);
    }
    _dead.clear();
    std::erase_if(_roots, [this](uint32_t i) {
        const State s = NodeAt(i).state;
        return s != State::Pending && s != State::Playing;
    });
}

}  // namespace engine
