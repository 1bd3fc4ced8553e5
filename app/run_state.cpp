#include "app/run_state.h"

#include "core/scene_names.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/player.h"
#include "game_objects/player/player_move.h"

namespace app {

namespace {
nlohmann::ordered_json ToJson(engine::Vector3 v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}
}  // namespace

nlohmann::ordered_json DumpRunState(engine::Scene& scene) {
    nlohmann::ordered_json dump;
    if (Game* game = Game::Find(scene)) {
        dump = game->DumpState();
    } else {
        dump["time"] = scene.GetTime().time;
    }
    if (engine::GameObject* player = scene.FindWithTag(Tags::PLAYER)) {
        const auto* move = player->GetComponent<GameObjects::PlayerMove>();
        const auto* state = player->GetComponent<GameObjects::Player>();
        dump["player"] = {{"position", ToJson(player->transform().Position())},
                          {"velocity", ToJson(move ? move->GetVelocity() : engine::Vector3{})},
                          {"forward", ToJson(player->transform().Forward())},
                          {"grade", state ? state->Grade() : 0}};
    }
    if (Game* game = Game::Find(scene)) {
        const auto open = [](const auto& panel) { return panel && panel->IsOpen(); };
        dump["panels"] = {{"makePizza", open(game->makePizzaPanel)},
                          {"gameStart", open(game->gameStartPanel)},
                          {"gameClear", open(game->gameClearPanel)}};
    }
    if (auto* rig = scene.GetSystem<engine::CameraRig>()) {
        const engine::CameraView view = rig->LiveView();
        dump["camera"] = {{"position", ToJson(view.position)},
                          {"forward", ToJson(view.rotation * engine::Vector3::Forward())}};
    }
    return dump;
}

}  // namespace app
