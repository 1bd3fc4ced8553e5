// The GL backend's meshes, drawn offscreen.
#include "engine/render/gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/egl_context.h"

namespace engine {
namespace {

struct GlRendererOffscreen : ::testing::Test {
    EglContext context;
    std::unique_ptr<GlRenderer> renderer;

    void SetUp() override {
        if (!context.Create()) GTEST_SKIP() << context.Error();
        renderer = std::make_unique<GlRenderer>(GlRenderer::Output::Offscreen);
        ASSERT_TRUE(renderer->Ok());
    }
    void TearDown() override { renderer.reset(); }

    // A square facing the camera, two triangles, with the bounds fields left wrong on purpose.
    static MeshData Square(bool indexed) {
        const Vector3 n{0, 0, -1};
        const MeshVertex a{{-1, -1, 0}, n, {}}, b{{1, -1, 0}, n, {}}, c{{1, 1, 0}, n, {}}, d{{-1, 1, 0}, n, {}};
        MeshData mesh;
        if (indexed) {
            mesh.vertices = {a, b, c, d};
            mesh.indices = {0, 2, 1, 0, 3, 2};
        } else {
            mesh.vertices = {a, c, b, a, d, c};
        }
        return mesh;
    }

    // How many pixels of a 64 x 64 frame the mesh covers, drawn 4 units in front of the camera.
    int CoveredPixels(MeshId mesh) {
        renderer->BeginFrame(64, 64, Color::Black());
        CameraView camera;
        camera.position = {0, 0, -4};
        camera.rotation = {};
        renderer->SetCamera(camera);
        Material white;
        white.unlit = true;
        renderer->DrawMesh(mesh, white, Matrix4{});
        renderer->EndFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
        int covered = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) covered += rgba[i] > 128;
        return covered;
    }
};

TEST_F(GlRendererOffscreen, IndexedAndPlainTriangleListsDrawTheSame) {
    const MeshId indexed = renderer->CreateMesh(Square(true));
    const MeshId plain = renderer->CreateMesh(Square(false));
    ASSERT_NE(indexed, 0u);
    ASSERT_NE(plain, 0u);
    const int covered = CoveredPixels(indexed);
    EXPECT_GT(covered, 100);
    EXPECT_EQ(CoveredPixels(plain), covered);
}

TEST_F(GlRendererOffscreen, MeshBoundsComeFromTheVertices) {
    MeshData square = Square(true);
    square.boundsMin = square.boundsMax = {};
    const MeshId mesh = renderer->CreateMesh(square);
    Vector3 lo, hi;
    ASSERT_TRUE(renderer->MeshBounds(mesh, lo, hi));
    EXPECT_EQ(lo, (Vector3{-1, -1, 0}));
    EXPECT_EQ(hi, (Vector3{1, 1, 0}));
    EXPECT_FALSE(renderer->MeshBounds(0, lo, hi));
    EXPECT_FALSE(renderer->MeshBounds(mesh + 100, lo, hi));
}

// Indices the GPU would follow out of the vertex buffer, or a broken last triangle, are refused.
TEST_F(GlRendererOffscreen, RefusesMeshesThatAreNotWholeTriangles) {
    MeshData outOfRange = Square(true);
    outOfRange.indices[4] = 4;
    MeshData partial = Square(true);
    partial.indices.pop_back();
    MeshData loose = Square(false);
    loose.vertices.pop_back();
    MeshData empty;
    for (const MeshData* bad : {&outOfRange, &partial, &loose, &empty}) EXPECT_EQ(renderer->CreateMesh(*bad), 0u);
    // Drawing a refused mesh's id draws nothing and breaks nothing.
    EXPECT_EQ(CoveredPixels(0), 0);
}

}  // namespace
}  // namespace engine
