// The HUD's answers to play, on the real scene with the baker steered by a finger: "MAX" over a
// full stack and its shake when a harvest is turned away (walking over ripe wheat with a full
// backpack used to do nothing visible), the item list's count popping "+1", and coins flying from
// a sale to the progress bar. Checked through what the state document reports (player.backpackFull,
// player.refusedPickUps, feedback).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/run_state.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/hud/count_pop.h"
#include "game_objects/hud/sale_coins.h"
#include "scene/shop_scene_fixture.h"
#include "store/permanent_store.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class Feedback : public testing_support::ShopSceneFixture {
protected:
    nlohmann::ordered_json Document() { return app::DumpRunState(GetScene()); }
    // Dumps the scene again on each call and returns a copy, so a value kept from an earlier call
    // does not follow the game.
    nlohmann::ordered_json State() { return Document()["feedback"]; }

    // Holds a drag straight toward `target` until `done` holds after a frame; false when it never did.
    bool HeadFor(Vector3 target, const std::function<bool()>& done, double maxSeconds) {
        // The direction is worked out once, from where the baker stands now, and is not corrected
        // on the way. Height is dropped because steering happens on the ground.
        Vector3 way = target - PlayerPosition();
        way.y = 0.0f;
        Vector3 forward = GetMainCamera().transform().Forward();
        forward.y = 0.0f;
        forward = forward.Normalized();
        // Up cross forward, in that order, points to the right: for forward (0, 0, 1) it gives (1,
        // 0, 0). Swapping the two would mirror the steering.
        const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
        const float aspect =
            static_cast<float>(GetInput().ScreenHeight()) / static_cast<float>(GetInput().ScreenWidth());
        // The dot products express the way in the camera's right and forward, matching how a drag
        // looks on the screen. Normalizing first makes the drag exactly maxSwipeDistance long,
        // however near the target is.
        const Vector2 drag = Vector2{Vector3::Dot(way, right), Vector3::Dot(way, forward)}.Normalized() *
                             GetPlayerMove().maxSwipeDistance;
        const Vector2 origin{0.5f, 0.35f};
        // Screen points are fractions of width and height, while the drag is measured in heights,
        // so x is rescaled. On a 720x1280 screen a drag.x of 0.1 is 128 pixels, or 0.178 of the
        // width.
        Hold(origin, origin + Vector2{drag.x * aspect, drag.y});
        // A negative result means the time ran out. The finger is lifted either way, so the drag
        // does not carry over into the next part of a test.
        const bool held = AdvanceUntil(done, maxSeconds) >= 0.0;
        Release();
        return held;
    }

    GameObjects::Wheat& NearestRipeStalk() {
        GameObjects::Wheat* nearest = nullptr;
        for (GameObjects::Wheat* stalk : Active<GameObjects::Wheat>()) {
            if (!stalk->IsRipe()) continue;
            // Distances are taken from the baker's present position, so the answer can change once
            // he has moved.
            if (!nearest || (stalk->transform().Position() - PlayerPosition()).Magnitude() <
                                (nearest->transform().Position() - PlayerPosition()).Magnitude()) {
                nearest = stalk;
            }
        }
        EXPECT_NE(nearest, nullptr);
        return *nearest;
    }
};

TEST_F(Feedback, AFullBackpackShowsMaxAndAHarvestTurnedAwayShakesIt) {
    StartStage(0);
    EXPECT_FALSE(State()["maxSign"]);
    EXPECT_FALSE(Document()["player"]["backpackFull"]);
    // The limit is read from the store instead of being written here, so the test still fills the
    // backpack exactly if the starting capacity changes.
    const int limit = Store::PermanentStore::Instance().player.maxTotalStock;
    Carry(ItemType::Wheat, limit - 1);
    EXPECT_FALSE(State()["maxSign"]) << "room for one more";
    Carry(ItemType::Wheat, 1);
    EXPECT_TRUE(Document()["player"]["backpackFull"]);
    EXPECT_TRUE(State()["maxSign"]);
    EXPECT_FALSE(State()["maxShaking"]) << "nothing refused yet";

    GameObjects::Wheat& stalk = NearestRipeStalk();
    ASSERT_TRUE(HeadFor(
        stalk.transform().Position(), [&] { return player().RefusedPickUps() > 0; }, 10.0))
        << "the baker walked into ripe wheat";
    EXPECT_TRUE(State()["maxShaking"]) << "a refused harvest shakes the sign";
    EXPECT_TRUE(stalk.IsRipe()) << "the stalk is left standing";
    // Together with the stalk still being ripe, this shows that a refusal neither takes the wheat
    // nor loses it.
    EXPECT_EQ(player().CountOf(ItemType::Wheat), limit);
    AdvanceSeconds(0.5);
    EXPECT_FALSE(State()["maxShaking"]) << "the shake is short";
    EXPECT_TRUE(State()["maxSign"]);

    // A negative amount takes wheat off the back. The sign is checked after one more frame.
    ASSERT_TRUE(player().AddWheat(-1));
    AdvanceFrames(1);
    EXPECT_FALSE(State()["maxSign"]) << "gone with the first item handed away";
}

TEST_F(Feedback, AHarvestPopsTheWheatCountWithPlusOne) {
    StartStage(0);
    EXPECT_EQ(State()["pops"], 0);
    GameObjects::CountPop* wheatPop = nullptr;
    // There can be a pop for each kind of item, so the wheat one is picked by its kind, not by its
    // place in the list.
    for (GameObjects::CountPop* pop : Active<GameObjects::CountPop>()) {
        if (pop->kind == ItemType::Wheat) wheatPop = pop;
    }
    ASSERT_NE(wheatPop, nullptr) << "the item list's wheat row pops";
    // Through the field until the first package lands on the back.
    const Vector3 field = NearestRipeStalk().transform().Position();
    ASSERT_TRUE(HeadFor(
        field + (field - PlayerPosition()).Normalized() * 3.0f, [&] { return player().CountOf(ItemType::Wheat) > 0; },
        15.0));
    // HeadFor stops on the frame where the count rises, so the pop is seen before it has time to
    // end.
    EXPECT_EQ(State()["pops"], 1);
    ASSERT_TRUE(wheatPop->gainText);
    EXPECT_EQ(wheatPop->gainText->text, "+1");
    EXPECT_TRUE(wheatPop->gainText->gameObject().ActiveInHierarchy());
    AdvanceSeconds(1.0);
    EXPECT_EQ(State()["pops"], 0) << "a pop is over in well under a second";
    EXPECT_FALSE(wheatPop->gainText->gameObject().ActiveInHierarchy());
}

TEST_F(Feedback, ASaleFliesACoinToTheProgressBar) {
    StartStage(0);  // the first stage's goal is counted in flour sold
    Carry(ItemType::Flour, 3);
    auto* coins = GetScene().FindObjectOfType<GameObjects::SaleCoins>();
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->target);
    // Taken before the sale, while the bar is at rest, as the fixed point the distances below are
    // measured from.
    const Vector2 bar = coins->target->CanvasRect().Center();
    int most = 0;
    float swell = 1.0f;
    // -1 means no coin has been seen yet. If none ever flies, both distances stay at -1 and the
    // "toward the bar" check fails, since -1 is not less than -1.
    float firstDistance = -1.0f;
    float lastDistance = -1.0f;
    // Called repeatedly while the baker passes the counter, to catch peaks that would be gone by
    // the end: the most coins in flight and the bar's largest scale.
    RunThroughCounter([&] {
        const int flying = State()["coins"];
        most = std::max(most, flying);
        swell = std::max(swell, coins->target->transform().LocalScale().x);
        for (const auto& coin : coins->coins) {
            // Entries may be empty or inactive. The first active one is measured, then the loop
            // breaks, so one distance is recorded per call.
            if (!coin || !coin->gameObject().ActiveSelf()) continue;
            const float distance = (coin->CanvasRect().Center() - bar).Magnitude();
            if (firstDistance < 0.0f) firstDistance = distance;
            lastDistance = distance;
            break;
        }
    });
    EXPECT_GE(most, 1) << "a sale sends a coin up";
    EXPECT_LT(lastDistance, firstDistance) << "toward the bar";
    // One more second for the coins still in the air. The scale is sampled here too, because the
    // swelling may come after the counter run has ended.
    for (int frame = 0; frame < 60; ++frame) {
        AdvanceFrames(1);
        swell = std::max(swell, coins->target->transform().LocalScale().x);
    }
    EXPECT_EQ(State()["coins"], 0) << "every coin has landed";
    // A peak of more than 2% above the resting scale of 1.
    EXPECT_GT(swell, 1.02f) << "the bar swells as a coin lands";
    EXPECT_NEAR(coins->target->transform().LocalScale().x, 1.0f, 1e-4f) << "and settles back";
}

}  // namespace
