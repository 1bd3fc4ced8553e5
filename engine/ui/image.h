#pragma once
// A filled rectangle: plain colour or a sprite's region, with rounded corners and an optional
// soft drop shadow that lifts a panel off what is behind it.
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace engine {

class Image : public Component {
public:
    Color color = Color::White();
    float cornerRadius = 0.0f;  // canvas units
    TextureId sprite = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool raycastTarget = true;

    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vector2 shadowOffset{0.0f, -8.0f};  // canvas units
    float shadowSoftness = 12.0f;       // canvas units the shadow fades over

protected:
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine
