#include "app/run_state.h"

#include "core/game.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"

namespace app {

namespace {
nlohmann::ordered_json ToJson(engine::Vector3 v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }
}  // namespace

Game* FindGame(engine::Scene& scene) {
    engine::GameObject* object = scene.FindWithTag("GameController");
    return object ? object->GetComponent<Game>() : nullptr;
}

nlohmann::ordered_json DumpRunState(engine::Scene& scene) {
    nlohmann::ordered_json dump;
    if (Game* game = FindGame(scene)) {
        dump = game->DumpState();
    } else {
        dump["time"] = scene.GetTime().time;
    }
    if (auto* rig = scene.GetSystem<engine::CameraRig>()) {
        const engine::CameraView view = rig->LiveView();
        dump["camera"] = {{"position", ToJson(view.position)}, {"forward", ToJson(view.rotation * engine::Vector3::Forward())}};
    }
    return dump;
}

}  // namespace app
