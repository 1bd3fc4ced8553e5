// Renders the sample scene offscreen and compares it with the reference picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/host.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sample_scene.h"
#include "support/reference_image.h"

namespace engine {
namespace {

using testing_support::Image;

class RendererReference : public testing_support::ReferenceImageTest {
protected:
    RendererReference() : ReferenceImageTest(std::string(CRUSTLINE_TEST_DIR) + "/engine/render/reference/") {}
};

TEST_F(RendererReference, SampleSceneMatchesReference) {
    Scene scene;
    scene.SetBuilder([](Scene& s) { test::BuildSampleScene(s); });
    HostOptions options;
    options.mode = HostMode::Offscreen;
    options.width = 270;
    options.height = 480;
    options.frames = 3;
    Host host(options);
    ASSERT_EQ(host.Run(scene), 0);

    Image actual;
    ASSERT_TRUE(scene.GetSystem<RenderSystem>()->GetRenderer().ReadPixels(actual.rgba, actual.width, actual.height));
    EXPECT_EQ(actual.width, 270);
    EXPECT_EQ(actual.height, 480);
    CheckAgainstReference("sample_scene", actual);
}

}  // namespace
}  // namespace engine
