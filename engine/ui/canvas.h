#pragma once
// The root of a UI tree. A screen canvas lays its tree out on a reference resolution of
// 1080 x 1920 (portrait) scaled to the screen with Unity's CanvasScaler rule: the scale is a
// geometric blend of width and height ratios, matchWidthOrHeight 0 following the width and 1 the
// height. The default 0.5 keeps a phone layout whole on both taller and wider screens.
// A world canvas is a rectangle of worldSize canvas units centred on its object, drawn in the
// object's local x/y plane (x right, y up; it faces the -z side, i.e. a camera looking along its
// +z) at worldScale world units per canvas unit. World canvases are drawn, never hit.
// A canvas inside another canvas's tree is drawn as part of that tree; its own settings are ignored.
#include <cstdint>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

enum class CanvasMode { Screen, World };

class Canvas : public Component {
public:
    CanvasMode mode = CanvasMode::Screen;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws later, on top, and is hit first
    // Any raycast-target image of this canvas takes a press, not only buttons (modal panels).
    bool blocksInput = false;

    Vector2 worldSize{300.0f, 120.0f};
    float worldScale = 0.01f;
    // Pixels rasterised per canvas unit for text on a world canvas.
    float worldTextResolution = 2.0f;
    // A world canvas turned to the camera's rotation each frame (a balloon over a head), keeping
    // its position and scale; otherwise it faces as its transform says.
    bool faceCamera = false;
    // A world canvas drawn over the whole world (a balloon laid out on the screen), not hidden by
    // what stands in front of it.
    bool overWorld = false;
    // Multiplies the opacity of everything the canvas draws (a balloon fading aside).
    float alpha = 1.0f;

    // Screen pixels per canvas unit.
    static float ScaleFor(Vector2 screenPixels, Vector2 referenceResolution, float matchWidthOrHeight);
    float ScaleFactor() const;
    // The canvas's extent in its own units.
    Vector2 Size() const;
    // For hit testing, layout and drawing: true for the canvas that owns its tree.
    bool IsRootCanvas() const;

protected:
    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class UiSystem;
    uint32_t _drawSlot = 0;  // 1 + this canvas's entry in its UiSystem's list while registered, else 0
};

}  // namespace engine
