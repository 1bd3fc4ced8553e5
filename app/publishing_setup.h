#pragma once
// The publisher layer's object, built by the app into every load of the scene: the first one
// starts the layer and survives reloads; the ones built by later loads destroy themselves.
#include <filesystem>
#include <memory>

#include "publishing/ad_provider.h"
#include "publishing/publishing_settings.h"

namespace engine {
class Scene;
}

namespace app {

// The provider the settings choose.
std::unique_ptr<Vandrel::VandrelPublishing::AdProvider> MakeAdProvider(
    const Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings& settings);

// Adds the object with the facade, the ad timer and the three formats; analytics goes to
// analytics.jsonl in `dataDir`. `provider` null: the one the settings choose.
void BuildPublishing(engine::Scene& scene, const Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings& settings,
                     const std::filesystem::path& dataDir,
                     std::unique_ptr<Vandrel::VandrelPublishing::AdProvider> provider = nullptr);

}  // namespace app
