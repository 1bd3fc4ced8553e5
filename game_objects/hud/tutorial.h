#pragma once
// Guides the first stage by pointing the camera at the next place to go.
#include "engine/scene/component.h"

class Game;
namespace Store {
class PermanentStore;
}

class Tutorial : public engine::Component {
public:
    static constexpr float FOCUS_DURATION = 2.0f;

    int Step() const { return _step; }
    void UpdateStep(bool withFocus);

protected:
    void Start() override;
    void Update() override { UpdateStep(true); }

private:
    void FocusOn(engine::GameObject* place, bool withFocus);

    engine::Ref<Game> _gameScript;
    Store::PermanentStore* _store = nullptr;
    int _step = 0;
};
