#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include "engine/platform/number_format.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/stage_title.h"
#include "support/scene_fixture.h"
#include "support/log_capture.h"

namespace {

using GameObjects::StageTitle;

// Collects what is logged while it lives.
using testing_support::LogCapture;

class Panels : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        scene.AddSystem<engine::TweenManager>();
        scene.Load();
    }

    StageTitle& MakeTitle(int stages) {
        auto& title = scene.CreateGameObject("title").AddComponent<StageTitle>();
        for (int i = 0; i < stages; ++i) title.stageNames.emplace_back(&scene.CreateGameObject("name"));
        title.salesGoalHeader = &scene.CreateGameObject("header");
        for (int p = 0; p < 10; ++p) {
            title.salesGoalFrames.emplace_back(&scene.CreateGameObject("frame"));
            title.salesGoalTexts.emplace_back(&scene.CreateGameObject("count").AddComponent<engine::Text>());
            title.salesGoalNames.emplace_back(&scene.CreateGameObject("name").AddComponent<engine::Text>());
        }
        title.names = {"Plain", "Tomato", "Margherita"};
        return title;
    }
    static std::vector<bool> Shown(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        std::vector<bool> shown;
        for (const auto& o : objects) shown.push_back(o->ActiveSelf());
        return shown;
    }
};

TEST_F(Panels, StageTitleShowsTheStageOrTheLastTitleBeyondTheList) {
    StageTitle& title = MakeTitle(3);
    title.SetStage(1);
    EXPECT_EQ(Shown(title.stageNames), (std::vector<bool>{false, true, false}));
    title.SetStage(7);
    EXPECT_EQ(Shown(title.stageNames), (std::vector<bool>{false, false, true}));
}

TEST_F(Panels, SalesGoalShowsOnlyItsFramesWithGroupedCountsAndNames) {
    engine::NumberFormat::Set(",", ".");
    StageTitle& title = MakeTitle(1);
    title.SetSalesGoals({{2, 1500}});
    std::vector<bool> expected(10, false);
    expected[2] = true;
    EXPECT_EQ(Shown(title.salesGoalFrames), expected);
    EXPECT_TRUE(title.salesGoalHeader->ActiveSelf());
    EXPECT_EQ(title.salesGoalTexts[2]->text, "1,500");
    EXPECT_EQ(title.salesGoalNames[2]->text, "Margherita");

    title.SetSalesGoals({{5, 3}});
    EXPECT_EQ(title.salesGoalNames[5]->text, "") << "a kind without a display name";
    EXPECT_FALSE(title.salesGoalFrames[2]->ActiveSelf());

    title.SetSalesGoals({});
    EXPECT_FALSE(title.salesGoalHeader->ActiveSelf());
}

TEST_F(Panels, OpeningTheStartPanelTwiceWarnsOnceAndKeepsTheSecondCallback) {
    auto& go = scene.CreateGameObject("start");
    go.SetActive(false);
    auto& panel = go.AddComponent<GameObjects::GameStartPanel>();
    int first = 0;
    int second = 0;
    LogCapture log;
    panel.Open(0, {}, [&] { ++first; });
    panel.Open(0, {}, [&] { ++second; });
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("すでに開かれている GameStartPanel をさらに Open しました"), std::string::npos) << lines[0];
    go.SetActive(false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    go.SetActive(true);
    go.SetActive(false);
    EXPECT_EQ(second, 1) << "a callback is used once";
}

TEST_F(Panels, APanelTornDownWithItsSceneDoesNotCallBack) {
    auto& go = scene.CreateGameObject("kitchen");
    go.SetActive(false);
    auto& panel = go.AddComponent<GameObjects::MakePizzaPanel>();
    int closed = 0;
    panel.Open(1, {}, [&] { ++closed; });
    scene.Destroy(go);
    AdvanceFrames(1);
    EXPECT_EQ(closed, 0);
}

}  // namespace
