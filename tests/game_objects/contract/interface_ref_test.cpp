// The folders below the controller hold it by a narrow interface: the reference finds the component
// that implements it on the controller's object, and turns null once that component is destroyed,
// as a reference to the component itself would (a delayed callback must not call into a dead one).
#include "game_objects/contract/interface_ref.h"

#include <gtest/gtest.h>

#include "core/scene_names.h"
#include "game_objects/contract/sales_board.h"
#include "game_objects/contract/stage_map.h"
#include "support/scene_fixture.h"

namespace {

using GameObjects::InterfaceRef;
using GameObjects::SalesBoard;
using GameObjects::StageMap;

class Board : public engine::Component, public SalesBoard {
public:
    int refreshes = 0;
    void UpdateDisplayCounts() override { ++refreshes; }
    void SellFlourToPizzasShop(int) override {}
    int GetRemainingRequiredCountOfPizza(int) const override { return 0; }
    void OnUnlockSalesGoal() override {}
};

class InterfaceRefTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        scene.Load();
        controller = &scene.CreateGameObject("controller");
        controller->SetTag(Tags::GAME_CONTROLLER);
        controller->AddComponent<engine::Component>();  // one that implements nothing comes first
        board = &controller->AddComponent<Board>();
    }
    engine::GameObject* controller = nullptr;
    Board* board = nullptr;
};

TEST_F(InterfaceRefTest, FindsTheComponentOnTheControllerThatImplementsTheInterface) {
    const auto sales = InterfaceRef<SalesBoard>::OnController(scene);
    ASSERT_TRUE(sales);
    sales->UpdateDisplayCounts();
    EXPECT_EQ(board->refreshes, 1);
    EXPECT_FALSE(InterfaceRef<StageMap>::OnController(scene)) << "nothing on the controller implements it";
    EXPECT_FALSE(InterfaceRef<SalesBoard>::On(nullptr));
}

TEST_F(InterfaceRefTest, IsNullInASceneWithoutController) {
    controller->SetTag("Untagged");
    EXPECT_FALSE(InterfaceRef<SalesBoard>::OnController(scene));
}

TEST_F(InterfaceRefTest, TurnsNullOnceTheComponentIsDestroyed) {
    const auto sales = InterfaceRef<SalesBoard>::OnController(scene);
    const InterfaceRef<SalesBoard> fromComponent(board);
    scene.Destroy(*board);
    AdvanceFrames(1);
    EXPECT_FALSE(sales);
    EXPECT_EQ(sales.Get(), nullptr);
    EXPECT_FALSE(fromComponent);
}

}  // namespace
