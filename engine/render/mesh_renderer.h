#pragma once
// Draws one mesh at its object's transform. While enabled and active it is listed by the scene's
// RenderSystem (add the system before loading the scene); it is drawn only in frames where its
// world bounds reach into the camera's view.
#include <cstdint>

#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(PrimitiveMesh primitive_, Color color, bool castShadow_ = false)
        : primitive(primitive_), castShadow(castShadow_) {
        material.color = color;
    }

    PrimitiveMesh primitive = PrimitiveMesh::Box;
    MeshId mesh = 0;  // a mesh made by the renderer; when set it is drawn instead of `primitive`
    Material material;
    bool castShadow = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    static constexpr uint32_t NO_SLOT = UINT32_MAX;
    uint32_t _slot = NO_SLOT;  // where the render system lists it while registered
};

}  // namespace engine
