/*
 * Assembles the whole factory in one pass, from the content load to the last panel. The controller
 * comes first because most of the builders take it by reference. Later steps also lean on what
 * earlier ones return: the world transform, the kitchen, the navigation roots and the screen
 * canvas are handed on as arguments. The calls are therefore a dependency chain, and moving one
 * means checking what it takes and what the builders' headers require before it.
 */
#include "scene/factory_scene.h"

#include "core/item_type.h"
#include "core/master_data.h"
#include "core/scene_names.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "scene/build/facilities.h"
#include "scene/build/feedback.h"
#include "scene/build/field.h"
#include "scene/build/harvest.h"
#include "scene/build/helpers.h"
#include "scene/build/guide.h"
#include "scene/build/hud.h"
#include "scene/build/kitchen.h"
#include "scene/build/navigation.h"
#include "scene/build/panels.h"
#include "scene/build/pause.h"
#include "scene/build/player.h"
#include "scene/build/shop.h"
#include "scene/build/ui_elements.h"
#include "scene/build/upgrades.h"
#include "scene/build/worker.h"
#include "scene/prefabs/effects.h"
#include "scene/prefabs/items.h"
#include "scene/stage_title_texts.h"

namespace scene {

namespace {

// The controller and the templates it spawns items and effects from.
Game& BuildController(engine::Scene& scene) {
    engine::GameObject& controller = scene.CreateGameObject("Game Controller");
    controller.SetTag(Tags::GAME_CONTROLLER);
    Game& game = controller.AddComponent<Game>();
    game.wheatPackagePrefab = models::WheatPackagePrefab();
    game.flourPrefab = models::FlourPrefab();
    // Both lists grow in step, so a topping's number is also its index in each: the pass for
    // topping 1 appends the second entry to both. Skipping a topping in one list would shift the
    // later ones.
    for (int topping = 0; topping < ItemTypeExtension::TOPPING_TYPE_COUNT; ++topping) {
        game.carryTopingPrefabs.push_back(models::CarryToppingPrefab(topping));
        game.topingPrefabs.push_back(models::ToppingPiecePrefab(topping));
    }
    game.pizzaPrefabs.push_back(models::PizzaPrefab());
    game.activatedParticle = models::ActivatedEffectPrefab();
    game.gradeUpParticle = models::GradeUpEffectPrefab();
    return game;
}

}  // namespace

void BuildFactoryScene(engine::Scene& scene) {
    // Content is read before anything is built, so that bad content stops the load with nothing
    // half made. The titles need the number of stages ahead of the controller's own load.
    const StageTitleTexts texts = StageTitleTexts::Load();
    MasterData::LoadStages();

    Game& game = BuildController(scene);
    engine::Transform& world = scene.CreateGameObject("Factory").transform();
    build::BuildField(scene, game, world);
    // This reference is used again by the kitchen cameras and by the last kitchen step, so nothing
    // built in between may destroy the component.
    MakePizza& kitchen = build::BuildKitchen(scene, world);
    build::BuildHarvest(scene, game, world);
    build::BuildFacilities(scene, game, world);
    build::BuildUpgrades(scene, game);
    build::BuildShop(scene, game, world);
    build::BuildHelpers(scene, game, world);
    // The worker takes these roots, which fixes navigation ahead of it.
    const build::NavigationRoots navigation = build::BuildNavigation(scene, game, world);
    build::BuildWorker(scene, game, world, navigation);

    build::BuildPlayer(scene, game);
    build::BuildPlayerCameras(scene, game);
    build::BuildKitchenCameras(scene, game, kitchen);
    build::BuildClearEffects(scene, game);

    engine::Transform& canvas = build::BuildScreenCanvas(scene);
    build::BuildHud(scene, canvas, game);
    build::BuildStockPanel(scene, canvas, game);
    build::BuildSalesGoalBalloon(scene, game);
    build::BuildGuide(scene, canvas);
    build::BuildFeedback(scene, canvas, game);
    build::BuildPanels(scene, canvas, game, texts, MasterData::TotalStageCount());
    // Joined only now because the kitchen was built long before the panels.
    build::ConnectKitchenToPanel(kitchen, game);
    build::BuildTutorial(scene);
    build::BuildPausePanel(scene, canvas, game);
}

}  // namespace scene
