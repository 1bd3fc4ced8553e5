#pragma once
// The colours and sun of the GL backend's shading, fog and blob shadows.
#include "engine/math/vector.h"

namespace engine {

struct Lighting {
    Vector3 sunDirection = Vector3{0.45f, -1.0f, 0.55f}.Normalized();  // the way the light travels
    Color sunColor = Color::Hex(0xA89478);
    Color skyColor = Color::Hex(0x8E96A8);
    Color groundColor = Color::Hex(0x6E5A50);
    Color rimColor = Color::Hex(0x403428);
    Color shadowColor = Color::Hex(0x3C2C34);
    Color fogColor = Color::Hex(0xF3E2C4);
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
};

}  // namespace engine
