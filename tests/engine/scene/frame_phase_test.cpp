// Records every phase of one frame, with the real physics, tweens, camera rig and render system in
// the order the game adds them, and checks the order of the frame as the engine design lays it out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera_rig.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "<hook>:<name>" for every frame hook it gets.
class Phases : public Component {
public:
    Phases(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    std::function<void()> onFixedUpdate;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void OnTriggerStay(Collider&) override { Log("trigger"); }

protected:
    void Start() override { Log("Start"); }
    void FixedUpdate() override {
        Log("FixedUpdate");
        if (onFixedUpdate) onFixedUpdate();
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        Log("LateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void OnDestroy() override { Log("destroy"); }

private:
    void Log(const char* hook) { _journal.push_back(std::string(hook) + ":" + _name); }
    Journal& _journal;
    std::string _name;
};

// Marks the slots in which the scene calls its systems, next to the real system that works there.
struct SlotMark : SceneSystem {
    explicit SlotMark(Journal& journal) : journal(journal) {}
    Journal& journal;
    void FixedStep(float) override { journal.push_back("physics step"); }
    void AfterLateUpdate(float) override { journal.push_back("camera rig"); }
};

// Drawn by the real render system; notes where the live camera stood when the frame was drawn.
struct RenderMark : SceneSystem, RenderContributor {
    explicit RenderMark(Journal& journal) : journal(journal) {}
    Journal& journal;
    int RenderOrder() const override { return 0; }
    void Contribute(Renderer&, const CameraView& camera, int, int) override {
        journal.push_back("render camera x=" + std::to_string(static_cast<int>(camera.position.x)));
    }
};

class FramePhases : public ::testing::Test {
protected:
    Journal journal;
    Scene scene;

    FramePhases() {
        scene.AddSystem<TweenManager>();
        scene.AddSystem<SlotMark>(journal);
        scene.AddSystem<PhysicsWorld>();
        scene.AddSystem<CameraRig>();
        scene.AddSystem<RenderSystem>(scene, std::make_unique<testing::RecordingRenderer>());
        scene.AddSystem<RenderMark>(journal);
    }

    Phases& Make(const std::string& name) {
        return scene.CreateGameObject(name).AddComponent<Phases>(journal, name);
    }
};

TEST_F(FramePhases, OneFrameRunsEveryPhaseInTheDesignedOrder) {
    scene.Load();
    Phases& main = Make("main");
    // A kinematic trigger body resting in a solid box: a trigger pair on every fixed step.
    main.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    main.gameObject().AddComponent<BoxCollider>().isTrigger = true;
    scene.CreateGameObject("wall").AddComponent<BoxCollider>();
    Phases& doomed = Make("doomed");
    GameObject& target = scene.CreateGameObject("target");
    auto& camera = scene.CreateGameObject("camera").AddComponent<VirtualCamera>();
    camera.follow = &target;

    scene.Frame(0.02f);  // one fixed step; the accumulator is empty again
    journal.clear();

    Make("early");  // made between frames
    bool madeLate = false;
    main.onFixedUpdate = [&] {
        if (!std::exchange(madeLate, true)) Make("late");
    };
    main.onUpdate = [&] { scene.Destroy(doomed.gameObject()); };
    main.onLateUpdate = [&] { target.transform().SetPosition({7, 0, 0}); };
    main.StartRoutine(0.01f, [&] { journal.push_back("routine"); });
    main.Invoke("named", 0.01f, [&] { journal.push_back("named call"); });
    scene.GetSystem<TweenManager>()->Float(0.0f, 1.0f, 10.0f, [&](float) { journal.push_back("tween"); });

    scene.Frame(0.05f);  // two fixed steps fit; 0.01 s is carried over

    const Journal expected{
        // Pending Starts first, so nothing gets a FixedUpdate before its Start.
        "Start:early",
        // Each fixed step: FixedUpdate, the physics step, its trigger callbacks.
        "FixedUpdate:main", "FixedUpdate:doomed", "FixedUpdate:early", "physics step", "trigger:main",
        "FixedUpdate:main", "FixedUpdate:doomed", "FixedUpdate:early", "physics step", "trigger:main",
        // Starts of what the fixed steps made, before its first Update in this same frame.
        "Start:late",
        // Update (doomed was destroyed by main's Update and updates no more).
        "Update:main", "Update:early", "Update:late",
        // Delay routines and named calls that are due, in the order they were scheduled.
        "routine", "named call",
        "tween",
        "LateUpdate:main", "LateUpdate:early", "LateUpdate:late",
        // The rig places the camera after LateUpdate moved its target, and the frame is drawn from there.
        "camera rig", "render camera x=7",
        // Destroys are settled last, after the frame was drawn.
        "destroy:doomed",
    };
    EXPECT_EQ(journal, expected);
}

}  // namespace
}  // namespace engine
