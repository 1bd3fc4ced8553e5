/*
 * Puts the basic objects of the world together: positioned empties, trigger pads, marks that say
 * what a pad is for, and virtual cameras. Area builds on Place, and MarkArea then adds the
 * InteractionArea that TellsAbout looks for, so a pad has to be marked before a balloon can be
 * linked to it.
 */
#include "scene/build/place.h"

#include "engine/physics/box_collider.h"
#include "engine/render/camera_rig.h"
#include "game_objects/view/screen_layout.h"
#include "scene/build/pad_icons.h"
#include "scene/layout.h"
#include "scene/prefabs/buildings.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
namespace lay = scene::layout;

GameObject& Place(Scene& scene, std::string name, Transform& parent, Vector3 position) {
    GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    // The position is relative to the parent, so it equals a world position only under an
    // untransformed parent.
    go.transform().SetLocalPosition(position);
    return go;
}

GameObject& Area(Scene& scene, std::string name, Transform& parent, Vector3 position, Vector3 size, engine::Color color,
                 const char* tag) {
    GameObject& area = Place(scene, std::move(name), parent, position);
    if (tag) area.SetTag(tag);
    auto& trigger = area.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {size.x, lay::AREA_TRIGGER_HEIGHT, size.z};
    // Half the height as the centre puts the bottom of the box at the pad's own level: a height of
    // 2 gives a centre at 1 and a box from 0 to 2.
    trigger.center = {0, lay::AREA_TRIGGER_HEIGHT * 0.5f, 0};
    models::AreaPad(scene, area.transform(), size, color);
    return area;
}

void MarkArea(GameObject& place, GameObjects::AreaRole role, Vector3 size, int index,
              GameObjects::ContributionTarget target) {
    auto& area = place.AddComponent<GameObjects::InteractionArea>();
    area.role = role;
    area.index = index;
    area.target = target;
    area.size = {size.x, size.z};
    // The role is what the pad does for the baker, so its sign goes with it.
    AddPadIcon(place, role, size);
}

void TellsAbout(GameObject& balloon, std::initializer_list<GameObject*> areas) {
    auto* place = balloon.GetComponent<GameObjects::BalloonPlace>();
    // A balloon without a BalloonPlace is left as it is. In the list, null entries and areas
    // without a mark are skipped silently.
    if (!place) return;
    for (GameObject* area : areas) {
        if (auto* marked = area ? area->GetComponent<GameObjects::InteractionArea>() : nullptr) {
            place->areas.push_back({engine::Ref<GameObject>(area), marked->size});
        }
    }
}

engine::VirtualCamera& Camera(Scene& scene, const char* name, Vector3 position, Vector3 lookAt, float fieldOfView) {
    GameObject& go = scene.CreateGameObject(name);
    // The position comes before LookAt, since the direction is worked out from where the camera
    // stands.
    go.transform().SetPosition(position);
    go.transform().LookAt(lookAt);
    auto& camera = go.AddComponent<engine::VirtualCamera>();
    camera.fieldOfView = fieldOfView;
    camera.priority = 0;
    return camera;
}

}  // namespace scene::build
