#pragma once
// The stage's progress at the top of the screen: a bar filling with the items of the sales goal
// sold so far and "sold / goal" on it. It follows the controller's goal every frame and hides
// with the guide: while a panel is open, a camera focus runs or the stage is cleared.
#include "engine/scene/component.h"

class Game;

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace GameObjects {

class Guide;

class GoalProgressBar : public engine::Component {
public:
    static constexpr float FILL_SPEED = 4.0f;  // share of the way to the new fill per second

    // --- scene-set references ---
    engine::Ref<engine::GameObject> bar;         // shown and hidden as a whole
    engine::Ref<engine::RectTransform> fill;     // stretched from the left
    engine::Ref<engine::Text> countText;
    engine::Ref<Guide> guide;
    float fillWidth = 0.0f;                      // canvas units at a full bar

    int Sold() const { return _sold; }
    int Goal() const { return _goal; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Game* _game = nullptr;
    int _sold = -1;
    int _goal = -1;
    float _shown = 0.0f;  // the fill drawn, easing toward the share sold
};

}  // namespace GameObjects
