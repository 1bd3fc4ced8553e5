// The shop's customers on the real scene: nobody comes before a pizza is sold, one customer per
// pizza walks in, buys, talks and leaves, the line stands along the shop's front, and a customer
// sent on a new move while still walking keeps walking. A one-character queue is built on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/animator.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "scene/layout.h"
#include "scene/prefabs/characters.h"
#include "scene/shop_scene_fixture.h"
#include "support/scene_fixture.h"

namespace {

using engine::Vector3;
using GameObjects::PizzasShopCustomer;
using GameObjects::PizzasShopCustomers;
namespace lay = scene::layout;

constexpr float NEAR = 0.05f;
// Durations are whole frames of 1/60 s; a few frames of slack for where a move began.
constexpr double SLACK = 0.1;

float FlatDistance(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    d.y = 0.0f;
    return d.Magnitude();
}

class CustomerQueue : public testing_support::ShopSceneFixture {
protected:
    bool ShopTalking() { return queue().animator && queue().animator->GetBool(PizzasShopCustomers::IS_TALKING); }
    // Sells `count` pizzas at the counter; the baker stays in the area.
    void SellPizzas(int count) {
        ASSERT_TRUE(WalkTo(Counter()));
        const int waiting = queue().loopCount + count;
        Give(ItemType::Pizza0, count);
        ASSERT_GE(AdvanceUntil([&] { return queue().loopCount == waiting; }, 2.0), 0.0);
    }
};

TEST_F(CustomerQueue, NobodyComesBeforeAPizzaIsSold) {
    StartStage(0);
    Carry(ItemType::Flour, 1);
    Carry(ItemType::Wheat, 1);
    ASSERT_TRUE(WalkTo(Counter()));
    AdvanceSeconds(6.0);
    EXPECT_EQ(player().CarriedTotal(), 0) << "both sold";
    EXPECT_EQ(ActiveCustomers(), 0);
    EXPECT_EQ(queue().PresentCount(), 0);
    EXPECT_EQ(queue().loopCount, 0);
}

TEST_F(CustomerQueue, OnePizzaBringsOneCustomerWhoBuysTalksAndLeaves) {
    StartStage(0);
    SellPizzas(1);
    PizzasShopCustomer& buyer = customer(0);
    ASSERT_GE(AdvanceUntil([&] { return buyer.gameObject().ActiveInHierarchy(); }, 0.5), 0.0);
    EXPECT_TRUE(buyer.IsWalking());
    EXPECT_LT(FlatDistance(buyer.transform().Position(), lay::CUSTOMER_STAND_BY), 0.2f) << "comes from stand-by";

    EXPECT_NEAR(AdvanceUntil([&] { return buyer.IsTalking(); }, 6.0), PizzasShopCustomers::CUSTOMER_WALK_SECONDS,
                SLACK);
    EXPECT_LT(FlatDistance(buyer.transform().Position(), lay::CUSTOMER_COUNTER), NEAR);
    EXPECT_FALSE(buyer.IsWalking());
    EXPECT_TRUE(ShopTalking()) << "the shop talks back";

    EXPECT_NEAR(AdvanceUntil([&] { return !buyer.IsTalking(); }, 7.0), PizzasShopCustomers::TALK_SECONDS, SLACK);
    EXPECT_FALSE(ShopTalking());
    EXPECT_TRUE(buyer.IsWalking());

    EXPECT_NEAR(AdvanceUntil([&] { return !queue().IsBuying(); }, 3.0), PizzasShopCustomers::CUSTOMER_MOVING_SPEED,
                SLACK);
    EXPECT_LT(FlatDistance(buyer.transform().Position(), lay::CUSTOMER_AFTER_BUY), NEAR);
    EXPECT_EQ(queue().loopCount, 1) << "still counted until it is gone";

    EXPECT_NEAR(AdvanceUntil([&] { return !buyer.gameObject().ActiveInHierarchy(); }, 6.0),
                PizzasShopCustomers::CUSTOMER_WALK_SECONDS, SLACK);
    EXPECT_LT(FlatDistance(buyer.transform().Position(), lay::CUSTOMER_EXIT), NEAR);
    EXPECT_EQ(queue().loopCount, 0);
    EXPECT_EQ(queue().PresentCount(), 0);
    AdvanceSeconds(3.0);
    EXPECT_EQ(ActiveCustomers(), 0) << "nobody else comes";
}

TEST_F(CustomerQueue, ManySalesLineUpAlongTheShopFrontAndReuseTheCharacters) {
    StartStage(0);
    const int characters = static_cast<int>(queue().customers.size());
    const int sales = characters + 4;
    ASSERT_LE(sales, 10) << "one backpack load";
    SellPizzas(sales);
    int mostPresent = 0;
    int mostInLine = 0;
    int purchases = 0;
    std::vector<bool> talking(queue().customers.size(), false);
    int misplaced = 0;
    const double took = AdvanceUntil(
        [&] {
            mostPresent = std::max(mostPresent, queue().PresentCount());
            mostInLine = std::max(mostInLine, queue().LineUpCount());
            EXPECT_LE(ActiveCustomers(), characters);
            for (size_t i = 0; i < talking.size(); ++i) {
                const bool now = customer(i).IsTalking();
                purchases += now && !talking[i] ? 1 : 0;
                talking[i] = now;
            }
            // Everyone standing in line stands on the layout's place for it, in front of the shop
            // (between a buyer stepping aside and the next purchase the line has not moved up yet).
            const auto& nums = queue().StandByCustomerNums();
            for (size_t place = 1;
                 queue().IsBuying() && place < nums.size() && static_cast<int>(place) <= queue().LineUpCount();
                 ++place) {
                PizzasShopCustomer& c = customer(static_cast<size_t>(nums[place]));
                if (c.IsWalking() || !c.gameObject().ActiveInHierarchy()) continue;
                const Vector3 at = c.transform().Position();
                const bool onPlace = FlatDistance(at, lay::CUSTOMER_LINE.at(place - 1)) < NEAR;
                misplaced += onPlace && at.z < lay::PIZZA_SHOP.z - 1.5f ? 0 : 1;
            }
            return queue().loopCount == 0;
        },
        200.0);
    ASSERT_GE(took, 0.0) << "every sale served";
    EXPECT_EQ(purchases, sales);
    EXPECT_EQ(mostPresent, characters);
    EXPECT_EQ(mostInLine, characters / 2);
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(queue().PresentCount(), 0);
    EXPECT_EQ(ActiveCustomers(), 0);
}

// A pizza sold while the buyer talks sends the next customer walking to the line; the buyer leaves
// before that walk ends, so the same customer is sent on to the counter mid-walk. It must walk on
// without a stop until it gets there, not stop where the line walk would have ended.
TEST_F(CustomerQueue, ACustomerSentOnWhileWalkingWalksStraightOnToTheCounter) {
    StartStage(0);
    SellPizzas(1);
    ASSERT_GE(AdvanceUntil([&] { return customer(0).IsTalking(); }, 6.0), 0.0);
    AdvanceSeconds(PizzasShopCustomers::TALK_SECONDS - 1.0);
    SellPizzas(1);
    PizzasShopCustomer& next = customer(1);
    ASSERT_GE(AdvanceUntil([&] { return next.IsWalking(); }, 1.0), 0.0) << "lines up at once";
    ASSERT_GE(AdvanceUntil([&] { return queue().StandByCustomerNums().front() == 1 && queue().IsBuying(); }, 4.0), 0.0)
        << "sent to the counter";
    ASSERT_TRUE(next.IsWalking()) << "still on its way to the line";
    float distance = FlatDistance(next.transform().Position(), lay::CUSTOMER_COUNTER);
    int stops = 0;
    int stepsBack = 0;
    const double took = AdvanceUntil(
        [&] {
            if (next.IsTalking()) return true;
            stops += next.IsWalking() ? 0 : 1;
            const float now = FlatDistance(next.transform().Position(), lay::CUSTOMER_COUNTER);
            stepsBack += now > distance + 1e-4f ? 1 : 0;
            distance = now;
            return false;
        },
        6.0);
    EXPECT_NEAR(took, PizzasShopCustomers::CUSTOMER_WALK_SECONDS, SLACK);
    EXPECT_EQ(stops, 0) << "frames standing on the way";
    EXPECT_EQ(stepsBack, 0) << "frames walking away from the counter";
    EXPECT_LT(FlatDistance(next.transform().Position(), lay::CUSTOMER_COUNTER), NEAR);
}

// The queue with a single character and its four points, nothing else of the factory.
class SingleCustomerQueue : public testing_support::SceneFixture {
protected:
    PizzasShopCustomers* queue = nullptr;

    void SetUp() override {
        scene.AddSystem<engine::TweenManager>();
        scene.SetBuilder([this](engine::Scene& s) {
            engine::GameObject& root = s.CreateGameObject("Customers");
            queue = &root.AddComponent<PizzasShopCustomers>();
            for (Vector3 at :
                 {lay::CUSTOMER_STAND_BY, lay::CUSTOMER_COUNTER, lay::CUSTOMER_AFTER_BUY, lay::CUSTOMER_EXIT}) {
                engine::GameObject& step = s.CreateGameObject("Step", &root.transform());
                step.transform().SetPosition(at);
                queue->steps.emplace_back(&step);
            }
            engine::GameObject& one = scene::models::Customer(s, root.transform(), engine::Color::Hex(0x5DA9E9));
            one.SetActive(false);
            queue->customers.emplace_back(one.GetComponent<PizzasShopCustomer>());
        });
        scene.Load();
    }
};

TEST_F(SingleCustomerQueue, ServesEverySaleOneAfterAnotherWithNoLine) {
    PizzasShopCustomer& only = *queue->customers.front().Get();
    queue->loopCount = 3;
    int purchases = 0;
    bool wasTalking = false;
    double seconds = 0.0;
    while (queue->loopCount > 0 && seconds < 60.0) {
        AdvanceFrames(1);
        seconds += FRAME;
        EXPECT_LE(queue->PresentCount(), 1);
        EXPECT_EQ(queue->LineUpCount(), 0);
        purchases += only.IsTalking() && !wasTalking ? 1 : 0;
        wasTalking = only.IsTalking();
    }
    EXPECT_EQ(queue->loopCount, 0);
    EXPECT_EQ(purchases, 3);
    // Each customer takes 4 + 5 + 1.5 s to free the counter and 4 s more to leave, and the next
    // comes only when the character is free again.
    EXPECT_NEAR(seconds, 3 * 14.5, 0.5);
}

}  // namespace
