#pragma once
// Stacks the active children of its rectangle from the top down, so rows that come and go (goal
// lines of a stage) close up without gaps. Children keep their own height; the layout sets their
// anchored position only.
#include "engine/scene/component.h"

namespace engine {

class VerticalLayout : public Component {
public:
    float spacing = 16.0f;   // canvas units between rows
    float paddingTop = 0.0f;
    // Places the children now; it also runs every LateUpdate, so rows shown during a frame land
    // before that frame is drawn.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
    void OnEnable() override { Arrange(); }
};

}  // namespace engine
