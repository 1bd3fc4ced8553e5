#include "scene/build/helpers.h"

#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/prefabs/buildings.h"
#include "scene/prefabs/characters.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace lay = scene::layout;

void BuildHelpers(Scene& scene, Game& game, Transform& world) {
    models::MinecartTrack(scene, world, lay::MINECART_TRACK_MIN, lay::MINECART_TRACK_MAX);
    GameObject& minecart = Place(scene, "Minecart Controller", world, {});
    // The cart waits at the field end of the track, between the rails.
    GameObject& cart =
        Place(scene, "Minecart", minecart.transform(),
              {(lay::MINECART_TRACK_MIN.x + lay::MINECART_TRACK_MAX.x) * 0.5f, 0, lay::MINECART_TRACK_MIN.z});
    models::Minecart(scene, cart.transform());
    cart.SetActive(false);  // bought in a later stage
    game.minecartController = minecart;

    game.tractorPrefab = {"Tractor", [](Scene& s, Transform* parent) -> GameObject& {
                              GameObject& tractor = s.CreateGameObject("Tractor", parent);
                              models::Tractor(s, tractor.transform());
                              return tractor;
                          }};
}

}  // namespace scene::build
