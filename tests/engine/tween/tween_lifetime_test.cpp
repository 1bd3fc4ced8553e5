// Killing, linking, handles, and callbacks that change the tweens while they are being updated.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::INFINITE_LOOPS;
using engine::SequenceHandle;
using engine::TweenHandle;
using engine::Vector3;
using tween_test::Near;

// A tween made between frames shows its start on its first frame and gains 0.125 s on each frame
// after. A 0.25 s tween therefore ends on the third frame, which is why some counts below are
// written as 1 + 2.
class Lifetime : public tween_test::TweenFixture {
protected:
    int callbacks = 0;
    std::function<void()> Count() {
        return [this] { ++callbacks; };
    }
};

// ---------------------------------------------------------------------------------------------
// destroyed objects

TEST_F(Lifetime, DestroyingTheTargetKillsItsTweenSilently) {
    auto t = tweens.LocalMoveX(tr, 8.0f, 1.0f).OnComplete(Count());
    Frames(2);
    scene.Destroy(box);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Ten more frames cover 1.25 s, longer than the whole tween, so a completion that was only put
    // off would be counted.
    Frames(10);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Lifetime, AnObjectDestroyedInUpdateIsNoLongerAnimatedThatFrame) {
    auto& child = scene.CreateGameObject("child", &tr);
    auto& hooks = scene.CreateGameObject("hooks").AddComponent<tween_test::Hooks>();
    auto t = tweens.LocalMoveX(child.transform(), 8.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    float seen = -1.0f;
    hooks.onUpdate = [&] { scene.Destroy(box); };  // the parent: the child goes with it
    hooks.onLateUpdate = [&] { seen = child.transform().LocalPosition().x; };
    Frames(1);
    // At 8 units a second a step is 1 unit. Two frames make one step, giving 1; another step in
    // the frame of the destroy would give 2.
    EXPECT_FLOAT_EQ(seen, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Lifetime, DestroyingTheLinkKillsATweenThatAnimatesSomethingElse) {
    auto& owner = scene.CreateGameObject("owner");
    float value = 0.0f;
    auto t = tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLink(owner).OnComplete(Count());
    Frames(3);
    scene.Destroy(owner);
    Frames(1);
    const float frozen = value;
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_EQ(callbacks, 0);
}

// A sequence moves the box, then another object; the box is destroyed at `destroyAfterFrames`.
struct SequenceDestroyCase {
    const char* name;
    int loops;
    int destroyAfterFrames;
    bool survives;
};

class SequenceDestroy : public Lifetime, public ::testing::WithParamInterface<SequenceDestroyCase> {};

// The box is needed only in the first 0.25 s of each loop. Once that step is over in the last
// loop, the sequence can finish without it; with a loop left it would have to move the box again,
// so it is killed.
TEST_P(SequenceDestroy, KillsTheSequenceOnlyWhenAStepStillHasToAnimateTheObject) {
    const SequenceDestroyCase& c = GetParam();
    auto& other = scene.CreateGameObject("other");
    auto seq = tweens.Sequence()
                   .Append(tweens.LocalMoveX(tr, 1.0f, 0.25f))
                   .Append(tweens.LocalMoveX(other.transform(), 1.0f, 0.5f))
                   .SetLoops(c.loops)
                   .OnComplete(Count());
    Frames(c.destroyAfterFrames);
    scene.Destroy(box);
    Frames(1);
    EXPECT_EQ(seq.IsActive(), c.survives);
    const float afterDestroy = other.transform().LocalPosition().x;
    Frames(20);
    EXPECT_EQ(callbacks, c.survives ? 1 : 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, c.survives ? 1.0f : afterDestroy);
}

// Two frames bring a sequence to 0.125 s, inside the box's step, and four to 0.375 s, beyond its
// end at 0.25 s. The last two cases differ only in the loop count, and that alone turns survival
// into a kill.
INSTANTIATE_TEST_SUITE_P(Steps, SequenceDestroy,
                         ::testing::Values(SequenceDestroyCase{"DuringTheStep", 1, 2, false},
                                           SequenceDestroyCase{"BeforeTheStep", 1, 0, false},
                                           SequenceDestroyCase{"AfterTheStepInTheLastLoop", 1, 4, true},
                                           SequenceDestroyCase{"AfterTheStepWithALoopToGo", 2, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// kill

TEST_F(Lifetime, KillAllStopsEverythingWithNoCallbacks) {
    auto running = tweens.LocalMoveX(tr, 8.0f, 1.0f).OnComplete(Count());
    auto seq = tweens.Sequence()
                   .Append(tweens.LocalMoveY(tr, 2.0f, 0.5f).OnComplete(Count()))
                   .AppendCallback(Count())
                   .OnComplete(Count());
    auto delayed = tweens.Float(0.0f, 1.0f, 0.1f, [](float) {}).SetDelay(0.5f).OnComplete(Count());
    Frames(3);
    // Made after the frames ran, so it has not been updated once when KillAll arrives. The others
    // are a running tween, a running sequence and a tween still inside its 0.5 s delay.
    auto pending = tweens.LocalMoveZ(tr, 5.0f, 0.1f).OnComplete(Count());
    const Vector3 before = tr.LocalPosition();
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    for (TweenHandle h : {running, TweenHandle(seq), delayed, pending}) EXPECT_FALSE(h.IsActive());
    Frames(20);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Near(tr.LocalPosition(), before));
}

// A callback small enough to stay in the record and one that is not: both run once, and what they
// hold goes with their tween whether it completed or was killed.
template <size_t BYTES>
struct Padded {
    std::shared_ptr<int> held;
    char pad[BYTES] = {};
};

TEST_F(Lifetime, CallbacksOfAnySizeRunOnceAndLetGoOfWhatTheyHold) {
    // The lambda is a template over the size, so one body serves both captures. Each callback
    // copies the struct and with it a share in the counter, so the use count shows whether one is
    // still held.
    const auto run = [&]<size_t BYTES>(Padded<BYTES> capture) {
        const auto held = std::make_shared<int>(0);
        capture.held = held;
        tweens.LocalMoveX(tr, 1.0f, 0.25f).OnComplete([capture] { ++*capture.held; });
        tweens.Sequence().AppendCallback([capture] { ++*capture.held; }).Append(tweens.LocalMoveY(tr, 1.0f, 0.25f));
        auto killed = tweens.LocalMoveZ(tr, 1.0f, 5.0f).OnComplete([capture] { ++*capture.held; });
        capture.held.reset();
        // Four frames reach 0.375 s: both 0.25 s moves are over, while the 5 s one is still
        // running and has to be killed.
        Frames(4);
        killed.Kill();
        Frames(1);
        // One run comes from the completed tween and one from the sequence; the killed tween adds
        // none.
        EXPECT_EQ(*held, 2) << BYTES;
        EXPECT_EQ(held.use_count(), 1) << BYTES << ": a callback kept its capture";
    };
    run(Padded<8>{});
    run(Padded<200>{});
}

TEST_F(Lifetime, ReloadingTheSceneKillsTweensOfObjectsThatSurviveItWithNoCallbacks) {
    scene.DontDestroyOnLoad(box);
    auto t = tweens.LocalMoveX(tr, 8.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Count());
    Frames(3);
    scene.RequestReload();
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    // Surviving the reload saves the object but not its tween. The position is read after the
    // reload frame and must then hold still, as a tween left running would go on moving the box.
    const float x = tr.LocalPosition().x;
    Frames(20);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, x);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Lifetime, KillByTargetStopsWhatAnimatesOrIsLinkedToItAndNothingElse) {
    auto& other = scene.CreateGameObject("other");
    auto own = tweens.LocalMoveX(tr, 8.0f, 1.0f).OnComplete(Count());
    auto linked = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).SetLink(box);
    auto seq = tweens.Sequence()
                   .Append(tweens.LocalMoveX(other.transform(), 1.0f, 0.5f))
                   .Append(tweens.LocalMoveY(tr, 1.0f, 0.5f));
    auto unrelated = tweens.LocalMoveZ(other.transform(), 3.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    // The three are the box's own tween, the linked one and the sequence, which counts once. The
    // sequence is still moving the other object at this point; its coming step on the box is
    // enough to match.
    EXPECT_EQ(tweens.Kill(tr), 3);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().z, 3.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens.Kill(box), 0);
}

TEST_F(Lifetime, KillWithCompleteRunsToTheEndAndCallsBack) {
    auto& other = scene.CreateGameObject("other");
    auto t = tweens.LocalMoveX(tr, 8.0f, 1.0f).OnComplete(Count());
    tweens.Sequence()
        .Append(tweens.LocalMoveY(tr, 2.0f, 0.5f).OnComplete(Count()))
        .Append(tweens.LocalMoveX(other.transform(), 3.0f, 0.5f))
        .AppendCallback(Count())
        .OnComplete(Count());
    Frames(2);
    EXPECT_EQ(tweens.Kill(box, true), 2);
    // The four are the box tween, the sequence's first step, its appended callback and the
    // sequence itself. Completing takes the sequence through its later steps too, so the other
    // object ends at 3 although its step had not begun.
    EXPECT_EQ(callbacks, 4);
    EXPECT_TRUE(Near(tr.LocalPosition(), {8, 2, 0}));
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, 3.0f);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_EQ(callbacks, 4);
}

TEST_F(Lifetime, CompletingAnEndlessLoopEndsItsCurrentLoopWithoutCompleting) {
    auto t = tweens.LocalMoveX(tr, 4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(INFINITE_LOOPS).OnComplete(Count());
    Frames(7);  // in the second loop
    // Seven frames are 0.75 s, one and a half loops of 0.5 s. An endless loop has no end to
    // report, so Kill(true) takes the object to the end of the loop it is in, at 4, and skips
    // OnComplete.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 4.0f);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Lifetime, AStepCannotBeKilledApartFromItsSequence) {
    auto step = tweens.LocalMoveX(tr, 4.0f, 0.5f).SetEase(Ease::Linear);
    tweens.Sequence().Append(step).OnComplete(Count());
    Frames(2);
    // Once appended, a step belongs to its sequence, and Kill on its own handle is ignored. Two
    // frames and then three make 0.5 s, so the sequence completes on time and the step's handle
    // goes dead with it.
    step.Kill();
    EXPECT_TRUE(step.IsActive());
    Frames(3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(step.IsActive());
}

// ---------------------------------------------------------------------------------------------
// handles

TEST_F(Lifetime, NullAndStaleHandlesDoNothing) {
    TweenHandle none;
    SequenceHandle noSequence;
    EXPECT_FALSE(none.IsActive());
    // The setters can be chained even on a null handle. Count() is passed here and to the null
    // sequence so that the total at the end would reveal a callback that had been kept and run.
    none.SetEase(Ease::Linear).SetDelay(1.0f).OnComplete(Count()).Kill(true);
    noSequence.Append(tweens.LocalMoveX(tr, 1.0f, 0.0f)).AppendCallback(Count()).Kill();

    auto finished = tweens.LocalMoveY(tr, 1.0f, 0.0f);
    Frames(1);
    ASSERT_FALSE(finished.IsActive());
    // The freed record is handed out again; the old handle must not reach the new tween.
    auto next = tweens.LocalMoveZ(tr, 1.0f, 1.0f).OnComplete(Count());
    finished.Kill();
    finished.OnComplete([] { FAIL() << "a stale handle changed a live tween"; });
    EXPECT_TRUE(next.IsActive());
    Frames(9);
    EXPECT_EQ(callbacks, 1);
}

TEST(TweenHandles, OutliveTheirManager) {
    TweenHandle t;
    SequenceHandle s;
    {
        engine::Scene scene;
        auto& tweens = scene.AddSystem<engine::TweenManager>();
        auto& go = scene.CreateGameObject("go");
        scene.Load();
        t = tweens.LocalMoveX(go.transform(), 1.0f, 1.0f);
        s = tweens.Sequence();
        scene.Frame(0.1f);
        ASSERT_TRUE(t.IsActive());
    }
    // A new manager may take the old one's registry place; the handles must not reach it.
    engine::Scene scene;
    auto& tweens = scene.AddSystem<engine::TweenManager>();
    auto fresh = tweens.Float(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    t.SetEase(Ease::Linear).Kill(true);
    s.AppendInterval(1.0f).Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// A component of a scene with no TweenManager: what it asks of the tweens does nothing, and
// nothing is kept for it however often it asks.
TEST(TweenHandles, InASceneWithoutAManagerAreInertAndNothingPilesUp) {
    engine::Scene scene;
    auto& hooks = scene.CreateGameObject("hooks").AddComponent<tween_test::Hooks>();
    auto& box = scene.CreateGameObject("box");
    scene.Load();
    int calls = 0;
    hooks.onUpdate = [&] {
        // Tweens() gives back a usable manager even here, so components can call it without a
        // check; the handles it returns are inactive from the start.
        engine::TweenManager& tweens = engine::Tweens(hooks);
        for (int i = 0; i < 500; ++i) {
            auto t = tweens.LocalMoveX(box.transform(), 5.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
            auto s = tweens.Sequence().Append(t).AppendCallback([&] { ++calls; }).SetLoops(INFINITE_LOOPS);
            ASSERT_FALSE(t.IsActive());
            ASSERT_FALSE(s.IsActive());
        }
    };
    for (int i = 0; i < 10; ++i) scene.Frame(0.125f);
    engine::TweenManager& tweens = engine::Tweens(scene);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Ten frames with 500 tweens and 500 sequences each, 10,000 requests in all, must leave the
    // capacity at zero.
    EXPECT_EQ(tweens.RecordCapacity(), 0u);
    EXPECT_EQ(tweens.Kill(box, true), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(box.transform().LocalPosition().x, 0.0f);
}

TEST(TweenHandles, ComponentsReachTheirScenesManager) {
    engine::Scene scene;
    auto& tweens = scene.AddSystem<engine::TweenManager>();
    auto& hooks = scene.CreateGameObject("hooks").AddComponent<tween_test::Hooks>();
    EXPECT_EQ(&engine::Tweens(hooks), &tweens);
    EXPECT_EQ(&engine::Tweens(scene), &tweens);
}

// ---------------------------------------------------------------------------------------------
// callbacks that change the tweens

TEST_F(Lifetime, ACallbackMayKillOthersAndMakeManyNewTweensMidUpdate) {
    auto& other = scene.CreateGameObject("other");
    auto victim = tweens.LocalMoveX(other.transform(), 8.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Count());
    std::vector<engine::GameObject*> spawned;
    for (int i = 0; i < 200; ++i) spawned.push_back(&scene.CreateGameObject("spawned"));
    std::vector<TweenHandle> made;
    tweens.LocalMoveX(tr, 1.0f, 0.25f).OnComplete([&] {
        // The victim was made first and has taken its second step this frame before the callback
        // kills it. At 1 unit a step it stops at 2.
        victim.Kill();
        // Far more than the pool holds now, so it grows while the update walks it.
        for (engine::GameObject* go : spawned) {
            made.push_back(tweens.LocalMoveY(go->transform(), 2.0f, 0.5f).From(1.0f).SetEase(Ease::Linear));
        }
    });
    Frames(1 + 2);
    EXPECT_FALSE(victim.IsActive());
    const float frozen = other.transform().LocalPosition().x;
    EXPECT_FLOAT_EQ(frozen, 2.0f);
    // From(1) has each object at 1 in the frame its tween is made; four frames later, after 0.5 s,
    // they reach 2.
    for (engine::GameObject* go : spawned) ASSERT_FLOAT_EQ(go->transform().LocalPosition().y, 1.0f);
    Frames(4);
    for (engine::GameObject* go : spawned) ASSERT_FLOAT_EQ(go->transform().LocalPosition().y, 2.0f);
    for (const TweenHandle& h : made) ASSERT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, frozen);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Lifetime, ASequenceKilledByItsOwnCallbackStopsThere) {
    // Declared before it is filled because the callback captures it by reference and reads it when
    // it runs, by which time the finished handle has been assigned.
    SequenceHandle seq;
    seq = tweens.Sequence()
              .Append(tweens.LocalMoveX(tr, 1.0f, 0.25f))
              .AppendCallback([&] { seq.Kill(); })
              .AppendCallback(Count())
              .Append(tweens.LocalMoveY(tr, 1.0f, 0.25f))
              .OnComplete(Count());
    // Both callbacks sit at 0.25 s, so the kill has to stop the sequence within a single update
    // and not just before the next.
    Frames(1 + 6);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 0.0f);
}

TEST_F(Lifetime, ACallbackMayKillAllAndStartAfresh) {
    auto other = tweens.LocalMoveZ(tr, 5.0f, 1.0f).OnComplete(Count());
    TweenHandle fresh;
    tweens.Sequence()
        .AppendInterval(0.25f)
        .AppendCallback([&] {
            // This also kills the sequence whose callback is running, so the Count() step after it
            // does not run. The new tween is made after KillAll and lives on.
            tweens.KillAll();
            fresh = tweens.LocalMoveY(tr, 3.0f, 0.25f).OnComplete(Count());
        })
        .AppendCallback(Count());
    Frames(1 + 2);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 3.0f);
    EXPECT_EQ(callbacks, 1);  // only the fresh tween's
}

TEST_F(Lifetime, ACallbackMayCompleteAnotherTween) {
    auto& other = scene.CreateGameObject("other");
    std::vector<const char*> order;
    auto target = tweens.LocalMoveX(other.transform(), 6.0f, 1.0f).OnComplete([&] { order.push_back("target"); });
    tweens.LocalMoveX(tr, 1.0f, 0.25f).OnComplete([&] {
        order.push_back("trigger");
        // The target needs 1 s and is only 0.25 s in, so Kill(true) is what finishes it. Its own
        // callback fires too, after the trigger's entry, and the handle is already dead when Kill
        // returns.
        target.Kill(true);
        EXPECT_FALSE(target.IsActive());
    });
    Frames(1 + 2);
    EXPECT_EQ(order, (std::vector<const char*>{"trigger", "target"}));
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, 6.0f);
}

}  // namespace
