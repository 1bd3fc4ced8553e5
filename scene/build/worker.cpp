/*
 * Builds the worker's controller, the spots it can send the worker to, and the walker with its
 * agent and model. The controller sits on its own object, which stays active, while the walker
 * below it starts switched off. Factory spots are read from the controller's list of pizza
 * factories, so those must be registered first, and the navigation roots must already be built.
 */
#include "scene/build/worker.h"

#include <fmt/format.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/player/human_animation.h"
#include "scene/build/navigation.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/prefabs/characters.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;

void BuildWorker(engine::Scene& scene, Game& game, engine::Transform& world, const NavigationRoots& navigation) {
    GameObject& root = Place(scene, "Worker Controller", world, {});
    auto& controller = root.AddComponent<GameObjects::WorkerController>();
    controller.destinationWhenIdle = Place(scene, "Worker Home", root.transform(), lay::WORKER_HOME);
    controller.millDestination = Place(scene, "Worker Mill Spot", root.transform(), lay::WORKER_MILL_SPOT);
    for (size_t i = 0; i < game.PizzasFactories().size(); ++i) {
        const auto& factory = game.PizzasFactories()[i];
        // A missing factory falls back to its layout position, so spot i still belongs to factory
        // i. A factory at (10, 0, 4) with an offset of (2, 0, 0) puts the spot at (12, 0, 4).
        const engine::Vector3 at =
            (factory ? factory->transform().Position() : lay::PIZZA_FACTORIES[i]) + lay::WORKER_FACTORY_SPOT_OFFSET;
        controller.pizzasFactoryDestinations.emplace_back(
            &Place(scene, fmt::format("Worker Factory Spot {}", i + 1), root.transform(), at));
    }
    controller.navMeshGeometriesRoot = navigation.geometries;
    controller.navMeshObstaclesRoot = navigation.obstacles;

    GameObject& worker = Place(scene, "Worker", root.transform(), lay::WORKER_HOME);
    // The agent goes on the parent and the model hangs below it, so moving the agent's object
    // carries the model and the flour container along.
    auto& agent = worker.AddComponent<engine::NavMeshAgent>();
    controller.workerAgent = agent;
    GameObject& model = models::Worker(scene, worker.transform());
    controller.humanAnimation = model.GetComponent<GameObjects::HumanAnimation>();
    controller.workerFlourContainer = Place(scene, "Worker Flour", worker.transform(), {});
    worker.SetActive(false);  // bought in a later stage
    // The game gets the controller's object, not the walker's, so it can be reached while the
    // walker is inactive.
    game.workerController = root;
}

}  // namespace scene::build
