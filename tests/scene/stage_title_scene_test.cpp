// The stage titles the factory scene builds from its content: a card list shorter than the master
// data's stages still gives every stage a title of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/master_data.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/stage_title.h"
#include "support/factory_scene_harness.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The text of a title's label, e.g. "Name" or "Line".
std::string LabelOf(engine::GameObject& title, const char* label) {
    // A missing label comes back as readable text, so the comparison fails with the label's name
    // in its output instead of following a null pointer.
    engine::Transform* t = title.transform().Find(label);
    return t ? t->gameObject().GetComponent<engine::Text>()->text : "<no " + std::string(label) + ">";
}

TEST(StageTitleScene, AStageWithoutACardOpensWithAPlainTitleOfItsOwn) {
    testing_support::TempDir content;
    fs::copy(testing_support::FactorySceneHarness::ShippedResources(), content.Path(), fs::copy_options::recursive);
    // Replaces the card list in the temporary copy, leaving the shipped one untouched. The stream
    // is a temporary that closes at the end of this statement, so the file is complete before the
    // factory reads it.
    std::ofstream(content.Path() / "TextAssets/StageCards.json") << R"({"payload": [
        {"stageNumber": 1, "name": "First", "line": "The first line."},
        {"stageNumber": 2, "name": "Second", "line": "The second line."}]})";

    testing_support::FactorySceneHarness factory(testing_support::FactorySceneHarness::FRAME, content.Path());
    const int lastStage = 6;
    // The save must be in place before Load, which opens the game at the stage it names.
    engine::PlayerPrefs::SetString("PermanentStore",
                                   nlohmann::json{{"stageIndex", lastStage}, {"stageIsInitialized", true}}.dump());
    factory.Load();
    // Ties the fixed index 6 to the master data: seven stages. Adding or removing a stage stops
    // the test here, and lastStage and the "Stage 7" below must change with it.
    ASSERT_EQ(MasterData::TotalStageCount(), lastStage + 1);
    Game& game = factory.GetGame();
    ASSERT_TRUE(game.makePizzaPanel->IsOpen());
    // This stage opens with the pizza-making panel, so the kitchen has to be played and left
    // before the start panel opens.
    ASSERT_TRUE(factory.PlayKitchen());
    factory.Tap(factory.ViewportOf(*factory.GetScene().Find("To the factory")));
    factory.AdvanceFrames(1);
    ASSERT_TRUE(game.gameStartPanel->IsOpen());

    const auto& titles = game.gameStartPanel->stageTitle->stageNames;
    ASSERT_EQ(titles.size(), static_cast<size_t>(MasterData::TotalStageCount()));
    for (size_t stage = 0; stage < titles.size(); ++stage) {
        // Exactly one title is active, the one whose index equals the current stage.
        EXPECT_EQ(titles[stage]->ActiveSelf(), stage == lastStage) << "stage index " << stage;
    }
    EXPECT_EQ(LabelOf(*titles[lastStage], "Name"), "Stage 7");
    // An empty string means the label exists and is blank; a missing label would read "<no Line>".
    EXPECT_EQ(LabelOf(*titles[lastStage], "Line"), "");
    // Inactive titles are built too. Index 1 carries the card with stageNumber 2.
    EXPECT_EQ(LabelOf(*titles[1], "Name"), "Second");
    EXPECT_EQ(LabelOf(*titles[1], "Line"), "The second line.");
}

}  // namespace
