// The engine's test scene, offscreen: models, a screen panel with text and a button, a world-space
// label and a particle fountain, against a reference picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/host.h"
#include "engine/render/render_system.h"
#include "scene/game_systems.h"
#include "scene/test_scene.h"
#include "support/reference_image.h"

namespace {

class TestSceneReference : public testing_support::ReferenceImageTest {
protected:
    TestSceneReference() : ReferenceImageTest(std::string(CRUSTLINE_TEST_DIR) + "/scene/reference/") {}
};

TEST_F(TestSceneReference, MatchesReference) {
    engine::Scene scene;
    scene::AddGameSystems(scene);  // as the app's --test-scene run has them
    scene.SetBuilder(scene::BuildTestScene);
    engine::HostOptions options;
    options.mode = engine::HostMode::Offscreen;
    options.width = 270;
    options.height = 480;
    options.frames = 20;  // the fountain has been running for a third of a second, the same every run
    engine::Host host(options);
    ASSERT_EQ(host.Run(scene), 0);
    testing_support::Image actual;
    ASSERT_TRUE(scene.GetSystem<engine::RenderSystem>()->GetRenderer().ReadPixels(actual.rgba, actual.width, actual.height));
    CheckAgainstReference("test_scene", actual);
}

}  // namespace
