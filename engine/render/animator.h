#pragma once
// Procedural animation for models built from primitives: clips move parts of the object's tree
// (found by child path at Start) with a sine wave, and boolean parameters switch clips on and off
// with a short blend (a walk cycle while "Run" is true, an idle bob while it is false).
// Clips are applied after Update as offsets: last frame's offset is taken back and this frame's
// added, so game code may still move or turn an animated part (even the animator's own object).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

enum class ClipKind {
    Bob,                // local position along axis (default up)
    Swing,              // local rotation about axis, amplitude in degrees
    OscillatePosition,  // local position along axis
    OscillateScale,     // local scale plus axis * wave (axis {1,1,1}: a pulse)
};

struct AnimatorClip {
    std::string part;  // child path from the animator's object, "Body/ArmL"; empty: the object itself
    ClipKind kind = ClipKind::Bob;
    Vector3 axis{0, 1, 0};
    float amplitude = 0.1f;
    float frequency = 1.0f;  // cycles per second
    float phase = 0.0f;      // degrees
    // The clip plays while this parameter equals whenTrue; empty: always.
    std::string parameter;
    bool whenTrue = true;
};

class Animator : public Component {
public:
    static constexpr float DEFAULT_BLEND_SECONDS = 0.15f;

    Animator() = default;
    explicit Animator(std::vector<AnimatorClip> clips);

    float blendSeconds = DEFAULT_BLEND_SECONDS;
    float speed = 1.0f;

    // Clips may be added until Start; each names its parameter, which then exists (false).
    void AddClip(AnimatorClip clip);
    void AddParameter(std::string_view name, bool value = false);

    // Resolve a name once and keep the id for per-frame calls; -1 when there is no such parameter.
    int ParameterId(std::string_view name) const;
    // @warning an unknown name or id is logged once and ignored (reads false).
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;

    // How much of a clip shows now, 0..1.
    float ClipWeight(size_t clip) const { return clip < _clips.size() ? _clips[clip].weight : 0.0f; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    struct Part {
        Ref<GameObject> object;
        // What the clips added last frame.
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale{};
    };
    struct ClipState {
        AnimatorClip clip;
        int parameter = -1;
        int part = -1;
        float weight = 0;
    };

    bool ClipWanted(const ClipState& c) const;
    int PartIndex(Transform& t);

    std::vector<Parameter> _parameters;
    std::vector<ClipState> _clips;
    std::vector<Part> _parts;
    double _time = 0;
    bool _started = false;
    bool _warnedUnknown = false;
};

}  // namespace engine
