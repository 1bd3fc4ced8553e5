#pragma once
// What a tool or a test reads of a running game (--dump-state).
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class Game;

namespace app {

Game* FindGame(engine::Scene& scene);
nlohmann::ordered_json DumpRunState(engine::Scene& scene);

}  // namespace app
