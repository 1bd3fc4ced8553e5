#pragma once
// What a tool or a test reads of a running game (--dump-state).
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

nlohmann::ordered_json DumpRunState(engine::Scene& scene);

}  // namespace app
