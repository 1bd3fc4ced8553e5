// Steady-state frames of the factory scene allocate nothing: the frame loop, physics, tweens, the
// UI and the game components reuse what they have.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "scene/factory_scene.h"
#include "scene/game_systems.h"
#include "support/temp_dir.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions for this test binary. GCC cannot see
// that these deletes pair with the new above, both on malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: everything this binary allocates and frees must pair on malloc and free,
// or a sanitizer build sees one allocator's block freed by another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(SteadyState, WalkingAroundTheFactoryAllocatesNothingPerFrame) {
    testing_support::TempDir data;
    engine::PlayerPrefs::Open(data.Str());
    engine::Resources::SetRoot(std::string(CRUSTLINE_SOURCE_DIR) + "/resources");
    {
        engine::Scene scene;
        scene::AddHeadlessSystems(scene);
        auto& input = *scene.GetSystem<engine::Input>();
        scene.SetBuilder(scene::BuildFactoryScene);
        scene.Load();
        const auto frame = [&](auto events) {
            input.BeginFrame();
            events(input);
            scene.Frame(1.0f / 60.0f);
        };
        frame([](engine::Input& in) { in.PointerDown({270, 480}); });
        frame([](engine::Input& in) { in.PointerUp(); });
        frame([](engine::Input& in) { in.PointerDown({270, 300}); });
        int n = 0;
        const auto walk = [&] {
            const float angle = static_cast<float>(n++) * 0.02f;
            frame([angle](engine::Input& in) { in.PointerMove({270 + 90 * std::cos(angle), 300 + 90 * std::sin(angle)}); });
        };
        // Warm up past the camera blend, the first layouts and the first save.
        for (int i = 0; i < 180; ++i) walk();
        counting = true;
        for (int i = 0; i < 50; ++i) walk();  // under a second: no save falls in between
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
    }
    engine::PlayerPrefs::Close();
}

}  // namespace
