#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "support/scene_fixture.h"

namespace {

using testing_support::SceneFixture;

// Records every hook it receives into a shared journal as "<name>.<Hook>".
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    std::function<void()> onStart;
    std::function<void()> onUpdate;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart();
    }
    void Update() override {
        // Logged before the callback runs, so whatever the callback causes appears after this
        // entry, as "late.Awake" does after "a.Update".
        Log("Update");
        // A callback that was not set is an empty std::function, and calling one throws, hence the
        // test.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { _journal.push_back(_name + "." + hook); }
    std::vector<std::string>& _journal;
    std::string _name;
};

class Lifecycle : public SceneFixture {
protected:
    std::vector<std::string> journal;

    // Without a parent the object becomes a root. Once the scene is loaded, Awake and OnEnable
    // have already been journaled when this returns; inside a builder they wait until the builder
    // is done.
    Recorder& Make(const std::string& name, engine::Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent).AddComponent<Recorder>(journal, name);
    }
    // Returns the entries and leaves the journal empty, so the next expectation covers just the
    // hooks since this call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

TEST_F(Lifecycle, LoadAwakensInCreationOrderAndStartsEverythingBeforeTheFirstUpdate) {
    scene.SetBuilder([&](engine::Scene&) {
        Make("a");
        Make("b");
    });
    scene.Load();
    // Awake and OnEnable run as a pair per object, not all Awakes first. No Start is logged yet,
    // because Start belongs to the first frame.
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    AdvanceFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(Lifecycle, ObjectMadeDuringPlayIsAwakenedAtOnceAndStartedBeforeItsFirstUpdate) {
    scene.Load();
    Recorder& a = Make("a");
    a.onUpdate = [&] {
        // The frame check limits this to one object; without it each later frame would make
        // another "late".
        if (scene.GetTime().frameCount == 1) Make("late");
    };
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    AdvanceFrames(1);
    // The new object is awakened inside a's Update, but gets neither Start nor Update in this
    // frame, although it was made before the frame ended.
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "late.Awake", "late.OnEnable"}));
    AdvanceFrames(1);
    // The pending Start comes before the Updates of older objects too, so late.Start precedes
    // a.Update.
    EXPECT_EQ(Take(), (Journal{"late.Start", "a.Update", "late.Update"}));
}

TEST_F(Lifecycle, InactiveObjectIsNotAwakenedUntilActivated) {
    scene.SetBuilder([&](engine::Scene&) {
        Recorder& r = Make("hidden");
        // Switched off while the builder is still running, before the held-back Awake, so the
        // object reaches play without any hook called.
        r.gameObject().SetActive(false);
    });
    scene.Load();
    AdvanceFrames(2);
    EXPECT_TRUE(Take().empty());
    scene.Find("hidden");  // inactive objects are not found by name
    EXPECT_EQ(scene.Find("hidden"), nullptr);
    // The object has to be reached through the root list, as a search by name passes over it while
    // it is inactive.
    scene.Roots().front()->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"hidden.Awake", "hidden.OnEnable"}));
    AdvanceFrames(1);
    EXPECT_EQ(Take(), (Journal{"hidden.Start", "hidden.Update"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
    scene.Load();
    Recorder& parent = Make("p");
    Make("c", &parent.transform());
    AdvanceFrames(1);
    Take();
    parent.gameObject().SetActive(false);
    // The hooks run inside SetActive, without a frame in between, and the parent's comes before
    // the child's.
    EXPECT_EQ(Take(), (Journal{"p.OnDisable", "c.OnDisable"}));
    AdvanceFrames(1);
    EXPECT_TRUE(Take().empty());
    parent.gameObject().SetActive(true);
    // Coming back brings OnEnable alone; Awake is not repeated.
    EXPECT_EQ(Take(), (Journal{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNullAfterwards) {
    scene.Load();
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    engine::Ref<Recorder> parentRef(parent);
    engine::Ref<Recorder> childRef(child);
    engine::Ref<engine::GameObject> objectRef(parent.gameObject());
    // One frame gets the Starts out of the way, so the journal checked below holds just the frame
    // of the destroy.
    AdvanceFrames(1);
    Take();
    parent.onUpdate = [&] {
        scene.Destroy(parent.gameObject());
        EXPECT_TRUE(parentRef) << "still there until the frame ends";
    };
    AdvanceFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(objectRef);
    // Once destroyed, the subtree gets no more updates, even later in the same frame.
    EXPECT_EQ(Take(), (Journal{"p.Update", "p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    // The child was never destroyed by name; it went with its parent, which leaves 0 objects.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyHooksRunOnceWhenAPartAndItsWholeAreBothDestroyed) {
    scene.Load();
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    AdvanceFrames(1);
    Take();
    scene.Destroy(child.gameObject());
    scene.Destroy(parent.gameObject());
    // Three requests now overlap: the child by itself, the child through its parent, and the
    // parent's component both directly and through its object. Each hook may still run just once.
    scene.Destroy(parent);  // the component as well as its object
    AdvanceFrames(1);
    const Journal j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.OnDisable"), 1);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(Lifecycle, ADestroyedComponentLeavesItsObjectWhichKeepsTheRest) {
    scene.Load();
    Recorder& gone = Make("a");
    // Taken now because the component is gone after the next frames, while the object it sat on
    // stays and is checked through this reference.
    engine::GameObject& object = gone.gameObject();
    object.AddComponent<Recorder>(journal, "b");
    engine::Ref<Recorder> goneRef(gone);
    AdvanceFrames(1);
    Take();
    scene.Destroy(gone);
    AdvanceFrames(1);
    EXPECT_FALSE(goneRef);
    // The component was destroyed between frames, so it misses this frame's Update, yet its
    // closing hooks wait until the frame's Updates are over.
    EXPECT_EQ(Take(), (Journal{"b.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene.ComponentCount(), 1u);
    EXPECT_EQ(object.Components().size(), 1u);
    AdvanceFrames(1);
    EXPECT_EQ(Take(), (Journal{"b.Update"}));
}

TEST_F(Lifecycle, ObjectsMovedAcrossADestroyedParentBeforeTheFrameEndsAreSettledSafely) {
    scene.Load();
    Recorder& doomed = Make("doomed");
    Recorder& leaving = Make("leaving", &doomed.transform());
    Recorder& keeper = Make("keeper");
    Recorder& joining = Make("joining");
    engine::Ref<Recorder> leavingRef(leaving);
    engine::Ref<Recorder> joiningRef(joining);
    AdvanceFrames(1);
    // This marks the subtree as it stands now, with "leaving" in it and "joining" outside; removal
    // waits for the frame, so both moves below happen in between.
    scene.Destroy(doomed.gameObject());
    // Moved out after the destroy: it was doomed with its parent and still goes, leaving its new
    // parent without a dangling child.
    leaving.transform().SetParent(&keeper.transform());
    // Moved in after the destroy: it goes with the parent it joined.
    joining.transform().SetParent(&doomed.transform());
    AdvanceFrames(1);
    EXPECT_FALSE(leavingRef);
    EXPECT_FALSE(joiningRef);
    EXPECT_EQ(keeper.transform().ChildCount(), 0u);
    // Of the four objects just "keeper" is left.
    EXPECT_EQ(scene.ObjectCount(), 1u);
    // Runs a frame on the settled scene, which would touch any entry still pointing to a removed
    // object.
    AdvanceFrames(1);
}

TEST_F(Lifecycle, ReloadKeepsObjectsMarkedToSurvive) {
    int builds = 0;
    scene.SetBuilder([&](engine::Scene&) {
        ++builds;
        Make("stage");
    });
    scene.Load();
    Recorder& keeper = Make("keeper");
    scene.DontDestroyOnLoad(keeper.gameObject());
    engine::Ref<Recorder> keeperRef(keeper);
    // Held by Ref because after the reload a search for "stage" finds the new object of the same
    // name, which says nothing about the old one.
    engine::Ref<engine::GameObject> oldStage(*scene.Find("stage"));
    AdvanceFrames(1);
    Take();
    scene.RequestReload();
    AdvanceFrames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(oldStage);
    ASSERT_NE(scene.Find("stage"), nullptr);
    // The rebuilt stage and the kept object: 2. A keeper lost would give 1, an old stage left
    // behind 3.
    EXPECT_EQ(scene.ObjectCount(), 2u);
    const Journal j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "stage.OnDestroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "keeper.OnDestroy"), j.end());
}

TEST_F(Lifecycle, PrefabTreeIsAwakenedAfterItsBuilderSetEveryField) {
    scene.Load();
    struct Configured : engine::Component {
        // The two defaults tell the outcomes apart: seenInAwake stays -1 if Awake never ran, is 0
        // if it ran before the builder set the field, and 7 if it ran afterwards.
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    const engine::Prefab prefab{"thing", [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                                    auto& go = s.CreateGameObject("thing", parent);
                                    // The field is set after AddComponent returns, so Awake must
                                    // be held back until the whole prefab is built, unlike for a
                                    // component added directly during play.
                                    go.AddComponent<Configured>().value = 7;
                                    return go;
                                }};
    auto& go = scene.Instantiate(prefab);
    EXPECT_EQ(go.GetComponent<Configured>()->seenInAwake, 7);
}

// Components without a per-frame hook drop out of the frame's calls; those with one, their own or
// inherited, keep being called every frame in creation order, whatever drops out between them.
class Quiet : public engine::Component {};
// Declares no hook itself, so its Update is found through its base. Being a type of its own, it
// also lets the search test tell derived from base.
class LateRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

TEST_F(Lifecycle, UpdatesKeepCreationOrderWhileComponentsWithoutHooksDropOut) {
    scene.Load();
    Make("a");
    scene.CreateGameObject("quiet").AddComponent<Quiet>();
    auto& b = scene.CreateGameObject("b").AddComponent<LateRecorder>(journal, "b");
    scene.CreateGameObject("quiet 2").AddComponent<Quiet>();
    Make("c");
    (void)b;
    AdvanceFrames(1);
    Take();
    // Repeated, since a component may drop out after any of these frames and the order must hold
    // each time.
    for (int frame = 0; frame < 3; ++frame) {
        AdvanceFrames(1);
        EXPECT_EQ(Take(), (Journal{"a.Update", "b.Update", "c.Update"})) << "frame " << frame;
    }
    scene.CreateGameObject("quiet 3").AddComponent<Quiet>();
    Make("d");
    AdvanceFrames(1);
    // d was made after the last Take, so its Awake and OnEnable lead the list, and it updates last
    // as the newest.
    EXPECT_EQ(Take(), (Journal{"d.Awake", "d.OnEnable", "d.Start", "a.Update", "b.Update", "c.Update", "d.Update"}));
}

// The update list holds only what runs: components whose class has the hook, enabled, on active
// objects. Switching them on and off during the walk behaves as a walk over every component
// would: one switched on ahead of the walk runs this frame, one behind it waits for the next, and
// one made during the walk waits too.
TEST_F(Lifecycle, ComponentsSwitchedOnAndOffDuringTheUpdateWalkKeepCreationOrder) {
    scene.Load();
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Recorder& c = Make("c");
    scene.CreateGameObject("quiet").AddComponent<Quiet>();
    Recorder& d = Make("d");
    engine::GameObject& hidden = scene.CreateGameObject("hidden");
    hidden.AddComponent<Quiet>();
    hidden.SetActive(false);
    Make("under hidden", &hidden.transform());
    AdvanceFrames(1);
    EXPECT_EQ(scene.LiveHooks().update, 4u) << "the quiet ones and the inactive one are not walked";
    b.SetEnabled(false);
    a.SetEnabled(false);
    Take();

    c.onUpdate = [&] {
        b.SetEnabled(true);  // behind the walk: waits
        d.SetEnabled(false);
        d.SetEnabled(true);  // ahead of it: still runs
        Make("e");           // made now: waits
        c.onUpdate = nullptr;
    };
    d.onUpdate = [&] {
        a.SetEnabled(true);  // behind the walk: waits
        d.onUpdate = nullptr;
    };
    AdvanceFrames(1);
    EXPECT_EQ(Take(), (Journal{"c.Update", "b.OnEnable", "d.OnDisable", "d.OnEnable", "e.Awake", "e.OnEnable",
                               "d.Update", "a.OnEnable"}));
    AdvanceFrames(1);
    EXPECT_EQ(Take(), (Journal{"e.Start", "a.Update", "b.Update", "c.Update", "d.Update", "e.Update"}));
    hidden.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"under hidden.Awake", "under hidden.OnEnable"}));
    AdvanceFrames(1);
    EXPECT_EQ(Take(), (Journal{"under hidden.Start", "a.Update", "b.Update", "c.Update", "d.Update",
                               "under hidden.Update", "e.Update"}));
    scene.Destroy(c.gameObject());
    EXPECT_EQ(scene.LiveHooks().update, 5u) << "a destroyed component stops at once";
}

// Destroying leaves holes in the scene's lists that close now and then: counts, searches by name
// and tag and the order of updates must read as if the destroyed had never been there.
TEST_F(Lifecycle, ManyDestroysLeaveCountsSearchesAndOrderAsIfTheGoneWereNeverThere) {
    scene.Load();
    std::vector<Recorder*> made;
    for (int i = 0; i < 300; ++i) {
        made.push_back(&Make("n" + std::to_string(i)));
        made.back()->gameObject().SetTag(i % 3 == 0 ? "three" : "other");
    }
    AdvanceFrames(1);
    for (int round = 0; round < 3; ++round) {
        for (int i = round; i < 300; i += 4) {
            if (made[static_cast<size_t>(i)]) scene.Destroy(made[static_cast<size_t>(i)]->gameObject());
            made[static_cast<size_t>(i)] = nullptr;
        }
        AdvanceFrames(1);
    }
    std::vector<std::string> left;
    for (const Recorder* r : made) {
        if (r) left.push_back(r->gameObject().Name() + ".Update");
    }
    ASSERT_EQ(left.size(), 75u);
    EXPECT_EQ(scene.ObjectCount(), 75u);
    EXPECT_EQ(scene.ComponentCount(), 75u);
    Take();
    AdvanceFrames(1);
    EXPECT_EQ(Take(), left);
    EXPECT_EQ(scene.Find("n1"), nullptr);
    ASSERT_NE(scene.Find("n3"), nullptr);
    EXPECT_EQ(scene.FindWithTag("three")->Name(), "n3") << "the first left in creation order";
    EXPECT_EQ(scene.FindGameObjectsWithTag("three").size(), 25u);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 75u);
}

// A search by type is remembered between calls; every change to the set of components must show in
// the next answer, and a destroyed component must never be handed out again.
TEST_F(Lifecycle, SearchesByTypeFollowAdditionsDestroysActivityAndReloads) {
    const auto names = [](const std::vector<LateRecorder*>& found) {
        std::vector<std::string> out;
        for (const Recorder* r : found) out.push_back(r->gameObject().Name());
        return out;
    };
    scene.SetBuilder([&](engine::Scene& s) { s.CreateGameObject("built").AddComponent<LateRecorder>(journal, "built"); });
    scene.Load();
    EXPECT_EQ(names(scene.FindObjectsOfType<LateRecorder>()), (std::vector<std::string>{"built"}));
    Make("plain");  // a Recorder, not a LateRecorder: not found as one
    auto& late = scene.CreateGameObject("late").AddComponent<LateRecorder>(journal, "late");
    EXPECT_EQ(names(scene.FindObjectsOfType<LateRecorder>()), (std::vector<std::string>{"built", "late"}));
    // Counts "built", "plain" and "late".
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 3u) << "a search for the base finds the derived too";

    // Each change from here on follows a search that has just been answered, so an answer
    // remembered from before it would show up as a wrong list.
    late.gameObject().SetActive(false);
    EXPECT_EQ(names(scene.FindObjectsOfType<LateRecorder>()), (std::vector<std::string>{"built"}));
    EXPECT_EQ(names(scene.FindObjectsOfType<LateRecorder>(true)), (std::vector<std::string>{"built", "late"}));
    late.gameObject().SetActive(true);

    // Destroyed, a component is gone from the answers at once, though it lives until the frame ends.
    scene.Destroy(*scene.FindObjectOfType<LateRecorder>());
    // Passing true admits inactive components but not destroyed ones, so "built" is missing even
    // here.
    EXPECT_EQ(names(scene.FindObjectsOfType<LateRecorder>(true)), (std::vector<std::string>{"late"}));
    // Destroying the object has to hide its component from searches just as destroying the
    // component does.
    scene.Destroy(late.gameObject());
    EXPECT_EQ(scene.FindObjectOfType<LateRecorder>(), nullptr);
    AdvanceFrames(1);
    EXPECT_TRUE(scene.FindObjectsOfType<LateRecorder>(true).empty());

    scene.RequestReload();
    AdvanceFrames(1);
    // The builder ran again, so this is a new component under the old name.
    EXPECT_EQ(names(scene.FindObjectsOfType<LateRecorder>()), (std::vector<std::string>{"built"}));
}

}  // namespace
