/*
 * Puts the scenery under the world transform; the floors are also listed in the controller, while
 * the fence and trees get no reference there.
 */
#include "scene/build/field.h"

#include <fmt/format.h>

#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/buildings.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

void BuildField(engine::Scene& scene, Game& game, engine::Transform& world) {
    // The loop reads the colours by the layout's count, so a palette of another length stops the
    // build here.
    static_assert(std::size(pal::STAGE_FLOORS) == lay::STAGE_FLOOR_COUNT);
    for (int i = 0; i < lay::STAGE_FLOOR_COUNT; ++i) {
        GameObject& floor = models::Floor(scene, world, pal::STAGE_FLOORS[i]);
        floor.SetName(fmt::format("Stage Floor {}", i + 1));
        game.stageFloors.emplace_back(floor);
    }
    models::Fence(scene, world, lay::FIELD_HALF_WIDTH, lay::FIELD_HALF_DEPTH);
    // Heights cycle with the index: if there were three sizes, tree 2 would be two steps above the
    // smallest and tree 3 the smallest again.
    for (size_t i = 0; i < lay::TREES.size(); ++i) {
        const float height =
            lay::TREE_SMALLEST_HEIGHT + static_cast<float>(i % lay::TREE_HEIGHT_SIZES) * lay::TREE_HEIGHT_STEP;
        GameObject& tree = models::Tree(scene, world, height);
        tree.transform().SetLocalPosition(lay::TREES[i]);
    }
}

}  // namespace scene::build
