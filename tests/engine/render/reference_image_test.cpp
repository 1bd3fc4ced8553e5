// Renders the sample scene offscreen and compares it with the reference picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/host.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"
#include "engine/render/sample_scene.h"
#include "support/reference_image.h"

namespace engine {
namespace {

using testing_support::Image;

class RendererReference : public testing_support::ReferenceImageTest {
protected:
    // The base class gets the folder here, so the test passes CheckAgainstReference just the
    // picture's name.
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
    // A failed run leaves nothing to read back, so the test stops here instead of going on to
    // ReadPixels.
    ASSERT_EQ(host.Run(scene), 0);

    Image actual;
    ASSERT_TRUE(scene.GetSystem<RenderSystem>()->GetRenderer().ReadPixels(actual.rgba, actual.width, actual.height));
    EXPECT_EQ(actual.width, 270);
    EXPECT_EQ(actual.height, 480);
    CheckAgainstReference("sample_scene", actual);
}

// Culling may only leave out what the picture does not show: the sample scene, with models behind
// the camera, beside the view and above its top edge (whose shadow falls into it), looks the same
// pixel for pixel with culling on and off.
TEST(RendererCullingOffscreen, CulledFrameMatchesUnculledFrame) {
    // Renders the scene from scratch with culling on or off. An empty image means that the host
    // could not start; stats is then left as it was.
    const auto render = [](bool culling, RenderSystem::FrameStats& stats) {
        Scene scene;
        scene.SetBuilder([](Scene& s) {
            test::BuildSampleScene(s);
            // The camera stands at (0, 11, -9), pitched down 45 degrees. A crate at z = 300 is
            // only about 2 degrees below its horizon, so it lies above the view.
            const Vector3 outside[] = {{0, 0, -40}, {-30, 0, 4}, {30, 0, 4}, {0, 0, 300}};
            for (Vector3 p : outside) {
                GameObject& model = s.CreateGameObject("Outside");
                model.transform().SetLocalPosition(p);
                ModelBuilder builder(s, model.transform());
                test::BuildCrate(builder);
            }
            // From the camera the box is about 13 degrees below the horizon, above the view's top
            // edge, while the ground under it at z = 8 is about 33 degrees below and in view.
            // Dropping its shadow along with the mesh would change the picture.
            GameObject& high = s.CreateGameObject("High");
            high.transform().SetLocalPosition({0, 7, 8});
            ModelBuilder(s, high.transform()).Part(PrimitiveMesh::Box, {}, {1.5f, 1.5f, 1.5f}, test::PLUM);
        });
        HostOptions options;
        options.mode = HostMode::Offscreen;
        options.width = 270;
        options.height = 480;
        options.frames = 3;
        Host host(options);
        Image image;
        if (!host.Init(scene)) return image;
        scene.Load();
        RenderSystem& system = *scene.GetSystem<RenderSystem>();
        // Set before the first Step, so all three frames are drawn the same way.
        system.culling = culling;
        for (int i = 0; i < 3; ++i) host.Step(scene);
        system.GetRenderer().ReadPixels(image.rgba, image.width, image.height);
        stats = system.LastFrame();
        return image;
    };
    RenderSystem::FrameStats culled, unculled;
    const Image with = render(true, culled);
    if (with.rgba.empty()) GTEST_SKIP() << "no offscreen context";
    const Image without = render(false, unculled);
    // Four crates of two boxes each lie outside the view, which makes 8; the high box can add to
    // that.
    EXPECT_GE(culled.culledMeshes, 8);
    EXPECT_EQ(unculled.culledMeshes, 0);
    // Each mesh is either drawn or counted as culled, so the two must add up to the full scene.
    EXPECT_EQ(culled.meshes + culled.culledMeshes, unculled.meshes);
    EXPECT_GT(culled.culledShadows, 0);
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    size_t differing = 0;
    // Compares byte by byte, so a pixel that differs in three channels counts three times.
    for (size_t i = 0; i < with.rgba.size(); ++i) differing += with.rgba[i] != without.rgba[i];
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace engine
