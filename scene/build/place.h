#pragma once
// The few ways the scene puts an object into the world: an empty at a position, an area the player
// stands in, and a virtual camera.
#include <initializer_list>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace engine {
class VirtualCamera;
}

#include "game_objects/game/interaction_area.h"

namespace scene::build {

engine::GameObject& Place(engine::Scene& scene, std::string name, engine::Transform& parent, engine::Vector3 position);

// A trigger area, with a pad that shows where it is; `size` is its footprint in x and z. Behaviours
// recognise an area by its tag; `tag` null leaves it untagged, for areas only wired by reference.
engine::GameObject& Area(engine::Scene& scene, std::string name, engine::Transform& parent, engine::Vector3 position,
                         engine::Vector3 size, engine::Color color, const char* tag);

// Tells the state document what `place` is for: its role, its facility or garden, its size on the ground.
void MarkArea(engine::GameObject& place, GameObjects::AreaRole role, engine::Vector3 size, int index = 0,
              GameObjects::ContributionTarget target = GameObjects::ContributionTarget::None);

// The balloon on `balloon` tells about what is done on these marked areas: the layout shows it in
// full when the baker is near them.
void TellsAbout(engine::GameObject& balloon, std::initializer_list<engine::GameObject*> areas);

// A root camera at `position` looking at `lookAt`, at the lowest priority: the controller raises
// the one it shows.
engine::VirtualCamera& Camera(engine::Scene& scene, const char* name, engine::Vector3 position, engine::Vector3 lookAt,
                              float fieldOfView);

}  // namespace scene::build
