#pragma once
// The development overlay, built by the app into every load of a development build: the debug
// button, the play timer and the menu (closed). Release builds do not call it, so they have none
// of it; `developmentBuild` false builds it as a release build's components would behave (they
// switch themselves off at start), which is how the tests see that.
#include <nlohmann/json.hpp>

#include "engine/platform/build_flags.h"

namespace engine {
class Scene;
}

namespace app {

// The ImGui overlay the menu draws with; once per scene, before it loads.
void AddDebugOverlay(engine::Scene& scene);
void BuildDebugMenu(engine::Scene& scene, bool developmentBuild = engine::IS_DEVELOPMENT_BUILD);
// The state document's `debugMenu`, or null when the scene has no debug menu.
nlohmann::ordered_json DumpDebugMenu(engine::Scene& scene);

}  // namespace app
