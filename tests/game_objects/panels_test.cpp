/*
 * Checks what HUD panels show and when they call back, on scenes built by hand. The first fixture
 * reads active flags and texts of the stage title, and opens and closes panels to count how often
 * their callbacks run. The second draws the clear panel through the UI system into a recording
 * renderer and measures the stamp's quad frame by frame. In both, the systems must be added before
 * the scene loads, and panel objects are switched off before their component is added, so that
 * Open is what brings them up.
 */
#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include <vector>

#include "engine/platform/number_format.h"
#include "engine/render/recording_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game_objects/hud/game_clear_panel.h"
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

    // `stages` sets only the number of title objects. The ten goal frames, counts and names are
    // indexed by pizza kind and are always created in full.
    StageTitle& MakeTitle(int stages) {
        auto& title = scene.CreateGameObject("title").AddComponent<StageTitle>();
        for (int i = 0; i < stages; ++i) title.stageNames.emplace_back(&scene.CreateGameObject("name"));
        title.salesGoalHeader = &scene.CreateGameObject("header");
        for (int p = 0; p < 10; ++p) {
            title.salesGoalFrames.emplace_back(&scene.CreateGameObject("frame"));
            title.salesGoalTexts.emplace_back(&scene.CreateGameObject("count").AddComponent<engine::Text>());
            title.salesGoalNames.emplace_back(&scene.CreateGameObject("name").AddComponent<engine::Text>());
        }
        // Only kinds 0 to 2 get a display name, although there are ten frames. Each kind's
        // argument fills its text, so kind 2 with "3" reads "Pizza 3".
        title.names = {"stageTitle.defaultPizza", "stageTitle.defaultPizza", "stageTitle.defaultPizza"};
        title.nameArgs = {{"1"}, {"2"}, {"3"}};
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
    // With three titles the last valid index is 2, so stage 7 shows that one instead of reading
    // past the list.
    title.SetStage(7);
    EXPECT_EQ(Shown(title.stageNames), (std::vector<bool>{false, false, true}));
}

TEST_F(Panels, SalesGoalShowsOnlyItsFramesWithGroupedCountsAndNames) {
    // This fixture's SetUp does not set the separators, so the test that expects "1,500" has to do
    // it.
    engine::NumberFormat::Set(",", ".");
    StageTitle& title = MakeTitle(1);
    title.SetSalesGoals({{2, 1500}});
    std::vector<bool> expected(10, false);
    expected[2] = true;
    EXPECT_EQ(Shown(title.salesGoalFrames), expected);
    EXPECT_TRUE(title.salesGoalHeader->ActiveSelf());
    EXPECT_EQ(title.salesGoalTexts[2]->text, "1,500");
    EXPECT_EQ(title.salesGoalNames[2]->text, "Pizza 3");

    // Kind 5 has a frame but no entry in the names, which must give an empty text. The second call
    // also has to hide frame 2 from the first.
    title.SetSalesGoals({{5, 3}});
    EXPECT_EQ(title.salesGoalNames[5]->text, "") << "a kind without a display name";
    EXPECT_FALSE(title.salesGoalFrames[2]->ActiveSelf());

    // With no goals there is nothing to head, so the header goes too.
    title.SetSalesGoals({});
    EXPECT_FALSE(title.salesGoalHeader->ActiveSelf());
}

// Opening a panel that is already open is allowed: it logs one warning, and the later callback
// replaces the earlier one, which then never runs.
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
    // The text is searched for word for word, so rewording the panel's warning means changing this
    // string as well.
    EXPECT_NE(lines[0].find("すでに開かれている GameStartPanel をさらに Open しました"), std::string::npos) << lines[0];
    // Switching the object off is what closes the panel and runs the callback.
    go.SetActive(false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A second round of showing and hiding without Open must stay silent, because the callback was
    // used up by the first closing.
    go.SetActive(true);
    go.SetActive(false);
    EXPECT_EQ(second, 1) << "a callback is used once";
}

// Destroying the panel is not the same as closing it. The callback must not run then, since what
// it refers to may be going away with the scene.
TEST_F(Panels, APanelTornDownWithItsSceneDoesNotCallBack) {
    auto& go = scene.CreateGameObject("kitchen");
    go.SetActive(false);
    auto& panel = go.AddComponent<GameObjects::MakePizzaPanel>();
    int closed = 0;
    panel.Open(1, {}, [&] { ++closed; });
    scene.Destroy(go);
    // Gives the destruction a frame to run through before the counter is checked.
    AdvanceFrames(1);
    EXPECT_EQ(closed, 0);
}

// The clear panel on a screen canvas: a card with the stamp placed on its bottom edge, as built.
class ClearPanel : public testing_support::SceneFixture {
protected:
    engine::testing::RecordingRenderer renderer;
    engine::GameObject* panel = nullptr;
    engine::GameObject* stamp = nullptr;

    void SetUp() override {
        scene.AddSystem<engine::TweenManager>();
        scene.AddSystem<engine::UiSystem>();
        scene.Load();
        auto& canvas = scene.CreateGameObject("canvas");
        canvas.AddComponent<engine::Canvas>();
        panel = &scene.CreateGameObject("clear", &canvas.transform());
        panel->AddComponent<engine::RectTransform>().Stretch();
        panel->SetActive(false);
        auto& card = scene.CreateGameObject("card", &panel->transform());
        card.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {900, 1040}, {0, 200});
        stamp = &scene.CreateGameObject("stamp", &card.transform());
        stamp->AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {520, 170}, {0, 120});
        stamp->AddComponent<engine::Image>();
        // The stamp is assigned while the panel is off, so it is known before Open starts the
        // animation.
        panel->AddComponent<GameObjects::GameClearPanel>().stamp = stamp;
    }
    // The stamp's quad on screen, in pixels; none while it is hidden.
    std::vector<engine::UiQuad> Drawn() {
        // The recorder keeps what it was given, so without clearing it quads of earlier frames
        // would add up and the check for exactly one would fail.
        renderer.Clear();
        scene.GetSystem<engine::UiSystem>()->Contribute(renderer, engine::CameraView{}, 540, 960);
        return renderer.screenQuads;
    }
    static engine::Vector2 Centre(const engine::UiQuad& q) { return {(q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f}; }
};

TEST_F(ClearPanel, TheStampLandsOnItsCentreAndEndsInItsPlace) {
    // Where the layout puts it, in pixels (half a canvas unit each on a 540 x 960 screen).
    const engine::UiRect placed = stamp->GetComponent<engine::RectTransform>()->CanvasRect();
    // The rectangle was read before Open, so the animation's scale cannot affect it. The factor
    // 0.5 turns canvas units into pixels.
    const engine::Vector2 centre = placed.Center() * 0.5f;
    panel->GetComponent<GameObjects::GameClearPanel>()->Open(0, {});
    EXPECT_TRUE(Drawn().empty()) << "the stamp waits";

    bool sawItLarge = false;
    // Follows the landing through 60 frames. The centre is checked on each frame that draws the
    // stamp, so it has to scale around its own middle and not around an edge or its anchor.
    for (int frame = 0; frame < 60; ++frame) {
        AdvanceFrames(1);
        const std::vector<engine::UiQuad> quads = Drawn();
        // Frames in which the stamp is still waiting draw nothing and are skipped.
        if (quads.empty()) continue;
        ASSERT_EQ(quads.size(), 1u);
        // The drawn height divided by the height at rest: 1 means the final size, and above 2
        // counts as large.
        const float scale = (quads[0].y1 - quads[0].y0) / (placed.Height() * 0.5f);
        sawItLarge = sawItLarge || scale > 2.0f;
        EXPECT_NEAR(Centre(quads[0]).x, centre.x, 1e-2f);
        EXPECT_NEAR(Centre(quads[0]).y, centre.y, 1e-2f) << "at scale " << scale;
    }
    // Without this check a stamp that simply appeared at its final size would pass, since its
    // centre is right all along.
    EXPECT_TRUE(sawItLarge) << "the stamp starts large";
    // Using at(0) makes a stamp that has vanished by the end throw and fail the test, where plain
    // indexing would read past an empty vector.
    const engine::UiQuad rest = Drawn().at(0);
    EXPECT_NEAR(rest.x0, placed.xMin * 0.5f, 1e-3f);
    EXPECT_NEAR(rest.y0, placed.yMin * 0.5f, 1e-3f);
    EXPECT_NEAR(rest.x1, placed.xMax * 0.5f, 1e-3f);
    EXPECT_NEAR(rest.y1, placed.yMax * 0.5f, 1e-3f);
}

}  // namespace
