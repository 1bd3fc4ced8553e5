#pragma once
// Fits a panel designed for a 1920-unit-high screen to the height of its own rectangle.
#include "engine/scene/component.h"

namespace GameObjects {

class PanelScaler : public engine::Component {
public:
    static constexpr float DESIGN_HEIGHT = 1920.0f;

protected:
    void Start() override;
};

}  // namespace GameObjects
