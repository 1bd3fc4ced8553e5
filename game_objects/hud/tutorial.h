/*
 * Holds the step reached and the interfaces that Start looks up, and checks for the next step on
 * each update while enabled.
 */
#pragma once
// Guides the first stage by pointing the camera at the next place to go.
#include "engine/scene/component.h"
#include "game_objects/contract/camera_focus.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/sales_board.h"
#include "game_objects/contract/stage_map.h"

namespace Store {
class PermanentStore;
}

class Tutorial : public engine::Component {
public:
    static constexpr float FOCUS_DURATION = 2.0f;

    int Step() const { return _step; }
    // Does nothing until Start has set `_store`. With `withFocus` false the step still advances
    // but the camera stays where it is.
    void UpdateStep(bool withFocus);

protected:
    void Start() override;
    void Update() override { UpdateStep(true); }

private:
    void FocusOn(engine::GameObject* place, bool withFocus);

    GameObjects::InterfaceRef<GameObjects::StageMap> _stage;
    GameObjects::InterfaceRef<GameObjects::CameraFocus> _focus;
    GameObjects::InterfaceRef<GameObjects::SalesBoard> _sales;
    Store::PermanentStore* _store = nullptr;
    int _step = 0;
};
