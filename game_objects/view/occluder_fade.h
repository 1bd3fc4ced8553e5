#pragma once
// A building that turns see-through while it stands between the camera and the baker, so the baker
// never walks out of sight behind it: its meshes' opacity goes to FADED_ALPHA and back, quickly but
// not in a blink. The baker's view (BakerView) tells it when; with `watchesBaker` off its owner does
// (the kitchen's oven shows the pizza baking inside).
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {
class MeshRenderer;
}

namespace GameObjects {

class OccluderFade : public engine::Component {
public:
    static constexpr float FADED_ALPHA = 0.3f;
    static constexpr float FADE_PER_SECOND = 5.0f;

    bool watchesBaker = true;

    // Whether the segment from `from` to `to` passes through the building's bounds (its meshes'
    // box in world space, taken the first time it is asked while shown).
    bool Blocks(engine::Vector3 from, engine::Vector3 to);
    void SetFaded(bool faded) { _wantFaded = faded; }
    // See-through enough that what stands behind it reads.
    bool SeeThrough() const { return _alpha <= 0.5f; }
    float Alpha() const { return _alpha; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FindMeshes();
    void Apply();

    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;
    std::vector<float> _baseAlpha;
    engine::Vector3 _min{};
    engine::Vector3 _max{};
    bool _found = false;
    bool _wantFaded = false;
    float _alpha = 1.0f;
};

}  // namespace GameObjects
