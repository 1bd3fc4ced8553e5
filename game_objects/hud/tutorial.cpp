/*
 * Reads the player's stock and buildings from the store and moves a step number that only rises,
 * so each camera hint is given at most once.
 */
#include "game_objects/hud/tutorial.h"

#include "engine/scene/scene.h"
#include "store/permanent_store.h"

void Tutorial::Start() {
    _stage = GameObjects::InterfaceRef<GameObjects::StageMap>::OnController(scene());
    _focus = GameObjects::InterfaceRef<GameObjects::CameraFocus>::OnController(scene());
    _sales = GameObjects::InterfaceRef<GameObjects::SalesBoard>::OnController(scene());
    _store = &Store::PermanentStore::Instance();
    SetEnabled(_store->stageIndex == 0);
    // Catches up with the state at the start without moving the camera; the later calls from
    // Update do move it.
    UpdateStep(false);
}

void Tutorial::FocusOn(engine::GameObject* place, bool withFocus) {
    if (withFocus && _focus && place) _focus->TemporarilyFocusTo(place->transform(), FOCUS_DURATION, nullptr);
}

void Tutorial::UpdateStep(bool withFocus) {
    if (!_store) return;
    const auto& stock = _store->player.stock;
    if (_step <= 0 && stock.wheat >= 1 && !_store->mill.isActive) {
        _step = 1;
        FocusOn(_stage ? _stage->FactoryShop() : nullptr, withFocus);
    }
    const bool firstFactoryBuilt = !_store->pizzasFactories.empty() && _store->pizzasFactories[0].isActive;
    // Compared with `<=`, so steps can be skipped or passed within one call: holding a pizza at
    // step 0 ends at step 3.
    if (_step <= 1 && stock.flour >= 1 && !firstFactoryBuilt) {
        _step = 2;
        FocusOn(_stage ? _stage->PizzasShop() : nullptr, withFocus);
        if (_sales) _sales->OnUnlockSalesGoal();
    }
    if (_step <= 2 && !stock.pizzas.empty() && stock.pizzas[0] >= 1) {
        _step = 3;
        FocusOn(_stage ? _stage->PizzasShop() : nullptr, withFocus);
    }
}
