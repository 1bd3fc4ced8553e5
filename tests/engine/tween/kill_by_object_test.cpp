// Finding one object's tweens: kill by target, and the kill that follows the object's
// destruction, whichever way the object goes and whatever else runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::INFINITE_LOOPS;
using engine::TweenHandle;

class KillByObject : public tween_test::TweenFixture {
protected:
    GameObject& other = scene.CreateGameObject("other");
    std::vector<std::string> journal;

    // The closure owns its copy of the name but points back at the fixture, so it may outlive the
    // caller's string and not the test.
    std::function<void()> Note(std::string name) {
        return [this, name = std::move(name)] { journal.push_back(name); };
    }
    // Has no object of its own, since it animates a bare float with an empty setter. SetLink is
    // therefore the one thing that can tie it to an object.
    TweenHandle Idle(const char* name) {
        return tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete(Note(name));
    }
};

// ---------------------------------------------------------------------------------------------
// ways an object goes

// Each case leaves `box` going at the end of this frame with a tween `victim` that needs it, made
// or tied some way; the victim must die silently at the next update, and a tween of another
// object must play on.
class ObjectGoes;
struct GoingCase {
    const char* name;
    // Runs in the test body and returns the victim, which must still be active at that point: the
    // object's end may be requested or even carried out, but no update may have followed it.
    std::function<TweenHandle(ObjectGoes&)> arrange;
};

class ObjectGoes : public KillByObject, public ::testing::WithParamInterface<GoingCase> {
public:
    // Gives the fixture's protected members to the table's lambdas.
    engine::Scene& Scene() { return scene; }
    engine::TweenManager& Manager() { return tweens; }
    GameObject& Box() { return box; }
    TweenHandle Named(const char* name) { return Idle(name); }
    std::function<void()> Noted(const char* name) { return Note(name); }
    void Run(int frames) { Frames(frames); }
};

// The single entry expected in the journal covers two things: the victim's completion never ran,
// and neither did that of a step inside it.
TEST_P(ObjectGoes, KillsWhatStillNeedsItAtTheNextUpdateWithNoCallbacks) {
    auto bystander = tweens.LocalMoveX(other.transform(), 4.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("bystander"));
    Frames(1);
    const TweenHandle victim = GetParam().arrange(*this);
    ASSERT_TRUE(victim.IsActive());
    // One frame is all the victim gets; it must be gone after the very next update.
    Frames(1);
    EXPECT_FALSE(victim.IsActive());
    Frames(10);
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, 4.0f);
    EXPECT_FALSE(bystander.IsActive());
    EXPECT_EQ(journal, std::vector<std::string>{"bystander"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ObjectGoes,
    ::testing::Values(
        GoingCase{"ItsParentIsDestroyed",
                  [](ObjectGoes& self) {
                      auto& parent = self.Scene().CreateGameObject("parent");
                      self.Box().transform().SetParent(&parent.transform());
                      auto t = self.Manager().LocalMoveY(self.Box().transform(), 3.0f, 1.0f).OnComplete(self.Noted("victim"));
                      // Two frames, so the tween has started and moved before its object is lost.
                      self.Run(2);
                      self.Scene().Destroy(parent);
                      return t;
                  }},
        // The end of the frame takes an object moved under a doomed parent after Destroy.
        GoingCase{"ItIsMovedUnderADoomedParent",
                  [](ObjectGoes& self) {
                      auto& parent = self.Scene().CreateGameObject("parent");
                      auto t = self.Manager().LocalMoveY(self.Box().transform(), 3.0f, 1.0f).OnComplete(self.Noted("victim"));
                      self.Run(2);
                      self.Scene().Destroy(parent);
                      self.Box().transform().SetParent(&parent.transform());
                      // Runs the end of the frame that takes the box along with its new parent.
                      // The tween is still active when this returns, because that frame's update
                      // came before the box went.
                      self.Run(1);
                      return t;
                  }},
        GoingCase{"APlayingTweenIsLinkedToItAfterItWasDestroyed",
                  [](ObjectGoes& self) {
                      auto t = self.Named("victim");
                      self.Run(2);
                      self.Scene().Destroy(self.Box());
                      // The link is accepted although the object is already on its way out; the
                      // tween then dies at the update like the others.
                      return t.SetLink(self.Box());
                  }},
        GoingCase{"ATweenIsMadeOnItAfterItWasDestroyed",
                  [](ObjectGoes& self) {
                      self.Scene().Destroy(self.Box());
                      return self.Manager().LocalMoveY(self.Box().transform(), 3.0f, 1.0f).OnComplete(self.Noted("victim"));
                  }},
        GoingCase{"ALinkedStepOfAPlayingSequenceStillHasToPlay",
                  [](ObjectGoes& self) {
                      // The step starts at 0.5 s and the sequence has played for only 0.125 s when
                      // the box goes. A step that can no longer play takes the whole sequence with
                      // it.
                      TweenHandle seq = self.Manager()
                                            .Sequence()
                                            .AppendInterval(0.5f)
                                            .Append(self.Named("step").SetLink(self.Box()))
                                            .OnComplete(self.Noted("victim"));
                      self.Run(2);
                      self.Scene().Destroy(self.Box());
                      return seq;
                  }},
        GoingCase{"ItIsDestroyedByACallbackOfTheUpdate",
                  [](ObjectGoes& self) {
                      auto t = self.Manager().LocalMoveY(self.Box().transform(), 3.0f, 1.0f).OnComplete(self.Noted("victim"));
                      // Frames last an eighth of a second and the first one only starts a tween,
                      // so this completes in the third frame and the box is destroyed while the
                      // tween update is still under way.
                      self.Manager().Float(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&self] {
                          self.Scene().Destroy(self.Box());
                      });
                      self.Run(3);
                      return t;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// kill by target

TEST_F(KillByObject, AReusedObjectSlotDoesNotReachTheTweensOfTheObjectThatHadIt) {
    auto& gone = scene.CreateGameObject("gone");
    const engine::ObjectId goneId = gone.Id();
    // In its last loop the sequence is done with `gone`, so it outlives it.
    auto survivor = tweens.Sequence()
                        .Append(tweens.LocalMoveX(gone.transform(), 1.0f, 0.25f))
                        .Append(tweens.LocalMoveX(other.transform(), 2.0f, 1.0f))
                        .OnComplete(Note("survivor"));
    // The first frame starts the sequence and the next two play 0.25 s, which finishes the step on
    // `gone`.
    Frames(3);
    scene.Destroy(gone);
    Frames(1);
    ASSERT_TRUE(survivor.IsActive());
    GameObject& heir = scene.CreateGameObject("heir");
    // The rest of the test means nothing unless `heir` sits in the old slot, so this stops it
    // early if slots are handed out in another way.
    ASSERT_EQ(heir.Id().index, goneId.index) << "the object table no longer hands out the freed slot first";
    auto own = tweens.LocalMoveY(heir.transform(), 1.0f, 0.5f);

    // Counts only the heir's own tween. A lookup by slot index alone would also find the sequence
    // through its finished step and return 2.
    EXPECT_EQ(tweens.Kill(heir), 1);
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    scene.Destroy(heir);
    Frames(10);
    EXPECT_EQ(journal, std::vector<std::string>{"survivor"});
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, 2.0f);
}

// A tween has one link at a time. The second SetLink must also remove the tween from what is
// recorded for the first object, or killing or destroying the box would still reach it.
TEST_F(KillByObject, ALinkMovedToAnotherObjectLeavesTheFirst) {
    auto t = Idle("t").SetLink(box).SetLink(other);
    EXPECT_EQ(tweens.Kill(box), 0);
    EXPECT_TRUE(t.IsActive());
    scene.Destroy(box);
    Frames(2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(tweens.Kill(other), 1);
    EXPECT_FALSE(t.IsActive());
}

// The box is reached four ways here: as the target of two steps, through a step's link and through
// the sequence's own link. They all lead to one root tween, so the kill reports 1 and the steps go
// with it.
TEST_F(KillByObject, ATweenThatAnimatesAndIsLinkedToTheObjectCountsOnce) {
    tweens.Sequence()
        .Append(tweens.LocalMoveX(tr, 1.0f, 0.5f).SetLink(box))
        .Join(tweens.LocalMoveY(tr, 1.0f, 0.5f))
        .SetLink(box);
    Frames(1);
    EXPECT_EQ(tweens.Kill(box), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(KillByObject, CompletionsComeInTheOrderTheTweensWereMadeWhateverOrderTheyWereTied) {
    auto first = Idle("first");
    auto second = Idle("second");
    // Tied to the box as soon as it is made, so it comes before the two linked below in the order
    // of tying, yet last in the order of making.
    tweens.LocalMoveX(tr, 1.0f, 1.0f).OnComplete(Note("third"));
    first.SetLink(box);
    second.SetLink(box);
    Frames(1);
    EXPECT_EQ(tweens.Kill(box, true), 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
}

// Three kills are nested: completing the box's tween kills those of `other`, and one of their
// completions kills those of `third`. Each kill must keep its own list of what to end and return
// its own count, even though callbacks add and remove tweens meanwhile.
TEST_F(KillByObject, ACompletionMayKillAnotherObjectsTweens) {
    auto& third = scene.CreateGameObject("third");
    tweens.LocalMoveX(tr, 1.0f, 1.0f).OnComplete([&] {
        journal.push_back("box");
        EXPECT_EQ(tweens.Kill(other, true), 2);
        tweens.LocalMoveX(tr, 5.0f, 0.5f);  // made by the callback: not part of either kill
    });
    tweens.LocalMoveX(other.transform(), 2.0f, 1.0f).OnComplete([&] {
        journal.push_back("other");
        // A kill without completion, so `untouched` ends silently; it loops forever and would
        // otherwise stay in the active count.
        tweens.Kill(third);
    });
    Idle("linked").SetLink(other);
    auto untouched = tweens.LocalMoveX(third.transform(), 1.0f, 0.5f).SetLoops(INFINITE_LOOPS);
    Frames(1);
    EXPECT_EQ(tweens.Kill(box, true), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"box", "other", "linked"}));
    EXPECT_FALSE(untouched.IsActive());
    // What is left is the tween made inside the box's callback, which then plays its 0.5 s in the
    // five frames below: one to start and four of 0.125 s.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Frames(5);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 5.0f);
}

// ---------------------------------------------------------------------------------------------
// nothing piles up

TEST_F(KillByObject, RecordsAreReusedAcrossManyKillsAndDestroys) {
    std::vector<GameObject*> items;
    for (int i = 0; i < 8; ++i) items.push_back(&scene.CreateGameObject("item"));
    for (int frame = 0; frame < 2000; ++frame) {
        // A reference to the vector's entry, so replacing a destroyed object below also updates
        // the list. As there are eight entries, those at even positions are always killed and
        // those at odd ones always destroyed.
        GameObject*& item = items[static_cast<size_t>(frame) % items.size()];
        if (frame % 2 == 0) {
            tweens.Kill(*item);
        } else {
            scene.Destroy(*item);
            item = &scene.CreateGameObject("item");
        }
        tweens.Sequence()
            .Append(tweens.LocalMoveX(item->transform(), 1.0f, 0.5f))
            .Join(tweens.Float(0.0f, 1.0f, 0.5f, [](float) {}).SetLink(*item))
            .SetLoops(INFINITE_LOOPS);
        Frames(1);
    }
    // One looping sequence per item: each visit ends the previous one before or during the frame.
    // Without reuse, 2000 rounds of three records would need 6000.
    EXPECT_EQ(tweens.ActiveCount(), items.size());
    // Three records a sequence, a few of them waiting out the frame: well inside one block.
    EXPECT_LE(tweens.RecordCapacity(), 64u);
}

TEST_F(KillByObject, ManyKillsBetweenUpdatesNeitherPileUpRecordsNorPlayAReusedOneTwice) {
    // These keep playing throughout, so the kills that follow happen among live records and not in
    // an empty manager.
    for (int i = 0; i < 100; ++i) tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).SetLoops(INFINITE_LOOPS);
    Frames(1);
    // No update runs between these, so a manager that freed records only during an update would
    // grow past 1000.
    for (int i = 0; i < 1000; ++i) tweens.Float(0.0f, 1.0f, 1.0f, [](float) {}).Kill();
    EXPECT_LE(tweens.RecordCapacity(), 256u);
    // Very likely on a record freed by those kills; a stale root entry would advance it twice a frame.
    tweens.LocalMoveX(tr, 4.0f, 1.0f).SetEase(Ease::Linear);
    // One frame to start and four of 0.125 s cover half of the 1 s move, so x is 2. Advanced twice
    // a frame, it would already be at 4.
    Frames(1 + 4);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 2.0f);
    EXPECT_EQ(tweens.ActiveCount(), 101u);
}

}  // namespace
