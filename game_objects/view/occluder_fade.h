#pragma once
// Anything tall enough to hide the baker (a building, a tree, a customer, the shopkeeper, a helper) turns
// see-through while it stands between the camera and the baker, so the baker never walks out of
// sight behind it: its meshes' opacity goes to FADED_ALPHA and back, quickly but not in a blink.
// A model registers by carrying this component on its own root, so what it carries elsewhere in
// its owner's hierarchy keeps its look. The baker's view (BakerView) tells it when; with
// `watchesBaker` off its owner does (the kitchen's oven shows the pizza baking inside).
#include <cstdint>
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

    // Makes `model` fade while it hides the baker, with its meshes taken now. A model built
    // switched off (a customer waiting out of sight) would otherwise take them when first shown,
    // allocating in a frame of play.
    static OccluderFade& AddTo(engine::GameObject& model);

    // Whether the segment from `from` to `to` passes through the model's bounds: its meshes' box in
    // the model's own space, laid into the world again whenever the model has moved (helpers
    // drive and walk, customers queue; trees and buildings stand).
    bool Blocks(engine::Vector3 from, engine::Vector3 to);
    void SetFaded(bool faded) { _wantFaded = faded; }
    // See-through enough that what stands behind it reads.
    bool SeeThrough() const { return _alpha <= 0.5f; }
    float Alpha() const { return _alpha; }

protected:
    // Takes the meshes and their box unless AddTo did: the model is whole when the component is
    // added to it.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FindMeshes();
    void PlaceBounds();
    void Apply();

    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;
    std::vector<float> _baseAlpha;
    engine::Vector3 _localMin{};
    engine::Vector3 _localMax{};
    engine::Vector3 _min{};  // the local box's bounds in the world, as of `_placedVersion`
    engine::Vector3 _max{};
    uint32_t _placedVersion = 0;
    bool _placed = false;
    bool _taken = false;  // the meshes were looked for
    bool _found = false;  // and there were some
    bool _wantFaded = false;
    float _alpha = 1.0f;
};

}  // namespace GameObjects
