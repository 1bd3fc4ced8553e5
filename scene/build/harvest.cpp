/*
 * Builds the harvest areas in two passes, wheat first and then toppings. Each garden gets its
 * model, an area mark with its role and index, and an entry in one of the controller's lists. The
 * wheat gardens also carry a Garden component, which the topping gardens do without.
 */
#include "scene/build/harvest.h"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/harvest/garden.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/prefabs/buildings.h"

namespace scene::build {

using engine::GameObject;
using engine::Ref;
namespace lay = scene::layout;

void BuildHarvest(engine::Scene& scene, Game& game, engine::Transform& world) {
    GameObject& wheat = Place(scene, "Wheat Gardens", world, {});
    for (int i = 0; i < lay::WHEAT_GARDEN_COUNT; ++i) {
        GameObject& garden =
            Place(scene, fmt::format("Wheat Garden {}", i + 1), wheat.transform(), lay::WHEAT_GARDENS[i]);
        models::WheatGarden(scene, garden.transform(), lay::WHEAT_GARDEN_SIZE, lay::WHEAT_STALKS_PER_SIDE);
        garden.AddComponent<GameObjects::Garden>().tractorActivationPoint = lay::TRACTOR_HOME;
        MarkArea(garden, GameObjects::AreaRole::WheatGarden, {lay::WHEAT_GARDEN_SIZE, 0, lay::WHEAT_GARDEN_SIZE}, i);
        game.WheatGardens.emplace_back(garden);
    }
    // Runs after the loop because it needs a finished list; front() on an empty list is undefined,
    // hence the check.
    if (!game.WheatGardens.empty()) game.SetActiveGarden(game.WheatGardens.front().Get());
    // Pointers to the controller's own lists, so that adding through slots[slot] fills the game's
    // list and not a copy. The order here ties slot 0 to Topping1Gardens.
    const std::array<std::vector<Ref<GameObject>>*, lay::TOPPING_SLOT_COUNT> slots{
        &game.Topping1Gardens, &game.Topping2Gardens, &game.Topping3Gardens};
    for (int slot = 0; slot < lay::TOPPING_SLOT_COUNT; ++slot) {
        GameObject& group = Place(scene, fmt::format("Topping Slot {}", slot + 1), world, {});
        // This list holds the slot's group, the parent of its gardens, not the gardens themselves.
        game.ToppingGardens.emplace_back(group);
        for (int i = 0; i < lay::TOPPING_GARDENS_PER_SLOT; ++i) {
            GameObject& garden = Place(scene, fmt::format("Topping Garden {}-{}", slot + 1, i + 1), group.transform(),
                                       lay::TOPPING_GARDENS[slot][i]);
            models::ToppingGarden(scene, garden.transform(), lay::TOPPING_GARDEN_SIZE, slot);
            // The area index runs on across the slots: with two gardens per slot, the first garden
            // of slot 1 gets 1 * 2 + 0 = 2.
            MarkArea(garden, GameObjects::AreaRole::ToppingGarden,
                     {lay::TOPPING_GARDEN_SIZE, 0, lay::TOPPING_GARDEN_SIZE}, slot * lay::TOPPING_GARDENS_PER_SLOT + i);
            slots[slot]->emplace_back(garden);
        }
    }
}

}  // namespace scene::build
