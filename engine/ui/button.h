#pragma once
// A clickable element: a press and a release on the same button, while it is interactable, calls
// every onClick listener once. While held under the pointer its Image darkens and the element
// shrinks a little; a button that is not interactable shows greyed and takes no presses.
#include <functional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};
    float pressedScale = 0.95f;

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }
    // Calls the listeners; one added by a listener waits for the next click.
    void Click();
    bool IsPressed() const { return _pressed; }
    bool CanBePressed() const;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class UiSystem;
    bool _pressed = false;  // shown pressed this frame
};

}  // namespace engine
