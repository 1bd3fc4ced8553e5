#pragma once
// The real factory scene started from a save written for the test: the mill and the stage's pizza
// factories as the save says (built, stock on their piles and places), then through the opening so
// the baker can walk. Reads the facilities through the controller, as the rest of the game does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/mill.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/player/player.h"
#include "support/factory_scene_fixture.h"

namespace testing_support {

class FacilitySceneFixture : public FactorySceneFixture {
protected:
    // A save of stage `stageIndex`, already set up, with the mill built; tests add to it.
    static nlohmann::json SaveAt(int stageIndex) {
        return {{"stageIndex", stageIndex},
                {"stageIsInitialized", true},
                {"mill", {{"isActive", true}}},
                {"pizzasFactories", nlohmann::json::array({Built(), Built(), Built(), Built()})}};
    }
    static nlohmann::json Built(nlohmann::json stock = nlohmann::json::object()) {
        return {{"isActive", true}, {"stock", std::move(stock)}};
    }

    // Builds the scene from `save`; its first frame has run (the facilities have restored).
    void LoadSave(const nlohmann::json& save) {
        engine::PlayerPrefs::SetString("PermanentStore", save.dump());
        Load();
    }
    // LoadSave, then through the opening as StartStage does it: the player can walk afterwards.
    void StartSave(const nlohmann::json& save) {
        LoadSave(save);
        PassOpening();
    }

    GameObjects::Mill& Mill() { return *dynamic_cast<GameObjects::Mill*>(GetGame().MillFactory()); }
    GameObjects::PizzasFactory& Factory(int index) { return *GetGame().PizzasFactories()[index]; }
    GameObjects::FactoryController& ControllerOf(GameObjects::BaseFactory& facility) {
        return *facility.gameObject().GetComponent<GameObjects::FactoryController>();
    }
    Store::Stock& StockOf(GameObjects::BaseFactory& facility) { return facility.State()->stock; }
    GameObjects::Player& Baker() { return *GetPlayer().GetComponent<GameObjects::Player>(); }

    // The finished items of a facility lying on its places: shown, and with their pick-up collider on.
    std::vector<GameObjects::FactoryDistribution*> ItemsToPickUp(GameObjects::BaseFactory& facility,
                                                                 engine::GameObject& places) {
        std::vector<GameObjects::FactoryDistribution*> items;
        for (engine::Transform* child : places.transform().Children()) {
            auto* item = child->gameObject().GetComponent<GameObjects::FactoryDistribution>();
            auto* collider = child->gameObject().GetComponent<engine::Collider>();
            if (item && item->BelongsToFactory.Get() == &facility && child->gameObject().ActiveInHierarchy() &&
                collider && collider->Enabled()) {
                items.push_back(item);
            }
        }
        return items;
    }
    engine::GameObject& MillPlaces() { return *Mill().distributionsContainer; }
    engine::GameObject& FactoryPlaces(int index) { return *Factory(index).distributionsContainer; }
    // Cases that run on the mill (first stage) or on the first pizza factory (second stage).
    GameObjects::BaseFactory& MillOr(bool mill) {
        return mill ? static_cast<GameObjects::BaseFactory&>(Mill()) : Factory(0);
    }
    engine::GameObject& PlacesOf(bool mill) { return mill ? MillPlaces() : FactoryPlaces(0); }
    // That facility's stage, with `stock` in its record.
    static nlohmann::json SaveWithStock(bool mill, nlohmann::json stock) {
        nlohmann::json save = SaveAt(mill ? 0 : 1);
        if (mill) {
            save["mill"]["stock"] = std::move(stock);
        } else {
            save["pizzasFactories"][0] = Built(std::move(stock));
        }
        return save;
    }

    // The middle of an area, by its object's name under the world or under a facility.
    engine::Vector3 AreaPosition(const char* name, engine::GameObject* facility = nullptr) {
        engine::Transform* area = facility ? facility->transform().Find(name) : nullptr;
        engine::GameObject* object = area ? &area->gameObject() : GetScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->transform().Position() : engine::Vector3{};
    }
};

}  // namespace testing_support
