#include "scene/build/hud.h"

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/tutorial.h"
#include "game_objects/player/joystick.h"
#include "game_objects/player/player_move.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

void BuildHud(engine::Scene& scene, engine::Transform& canvas, Game& game) {
    GameObject& root = FullScreen(scene, "Joystick", canvas);
    auto& joystick = root.AddComponent<GameObjects::Joystick>();
    GameObject& container = Element(scene, "Container", root.transform(), {lay::CENTRE, {0, 0}, {}});
    const float ring = lay::JOYSTICK_RING_DIAMETER;
    const float knob = lay::JOYSTICK_KNOB_DIAMETER;
    GameObject& ringObject = Element(scene, "Ring", container.transform(), {lay::CENTRE, {ring, ring}, {}});
    auto& ringImage = Panel(ringObject, pal::UI_JOYSTICK_RING, ring * 0.5f);
    ringImage.raycastTarget = false;
    GameObject& knobObject = Element(scene, "Knob", container.transform(), {lay::CENTRE, {knob, knob}, {}});
    auto& knobImage = Panel(knobObject, pal::UI_JOYSTICK_KNOB, knob * 0.5f, true);
    knobImage.raycastTarget = false;
    joystick.outerImage = ringImage;
    joystick.innerImage = knobImage;
    joystick.container = container.GetComponent<engine::RectTransform>();
    if (game.playerMove) game.playerMove->joystick = joystick;
}

void BuildTutorial(engine::Scene& scene) {
    scene.CreateGameObject("Tutorial").AddComponent<Tutorial>();
}

}  // namespace scene::build
