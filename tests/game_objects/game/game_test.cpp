/*
 * Runs the stage controller in a small hand-built scene and checks how a stage is set up, opened,
 * cleared, saved and carried across a reload. StartAtStage writes a save where one is needed,
 * installs Build as the scene's builder, loads the scene and advances a frame; a test then changes
 * the store or the panels and advances time for the controller to react. Preferences and resource
 * root are reached through static calls, so SetUp points them at a temporary folder and the
 * fixture content before the scene loads. EditStages has to come before StartAtStage, because the
 * stage rows are read during start-up.
 */
#include "game_objects/game/game.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/player/player_move.h"
#include "store/permanent_store.h"
#include "support/scene_fixture.h"
#include "support/temp_dir.h"

namespace {

using GameObjects::PizzasFactory;

// The least of a factory scene the controller needs: its references, as plain objects.
class GameControllerTest : public testing_support::SceneFixture {
protected:
    testing_support::TempDir data;
    // Build fills these pointers and the scene holds the objects, so after a reload read them from
    // the fixture again instead of using a copy taken earlier.
    Game* game = nullptr;
    std::vector<engine::GameObject*> floors;
    std::vector<engine::GameObject*> toppingGardens;
    std::vector<PizzasFactory*> factories;
    engine::GameObject* balloon = nullptr;
    GameObjects::GameStartPanel* startPanel = nullptr;
    GameObjects::MakePizzaPanel* makePizzaPanel = nullptr;
    GameObjects::GameClearPanel* clearPanel = nullptr;
    GameObjects::PlayerMove* move = nullptr;
    engine::VirtualCamera* mainCamera = nullptr;
    engine::VirtualCamera* focusCamera = nullptr;
    engine::VirtualCamera* kitchenCamera = nullptr;

    void SetUp() override {
        engine::Resources::SetRoot(std::string(CRUSTLINE_TEST_DIR) + "/core/fixtures/three_stages");
        engine::PlayerPrefs::Open(data.Str());
        scene.AddSystem<engine::Input>();
        scene.AddSystem<engine::TweenManager>();
        scene.AddSystem<engine::CameraRig>();
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    // Starts the scene at `stageIndex` as a fresh stage.
    void StartAtStage(int stageIndex, int floorCount = 3) {
        // Stage 0 writes nothing, so that start runs without a save, as on a first launch. A later
        // stage gets a save of just two fields, with the stage marked as still to be set up.
        if (stageIndex > 0) {
            engine::PlayerPrefs::SetString(
                "PermanentStore", nlohmann::json{{"stageIndex", stageIndex}, {"stageIsInitialized", false}}.dump());
        }
        // floorCount is captured by value because the scene keeps the builder after this call has
        // returned and can run it again on a reload.
        scene.SetBuilder([this, floorCount](engine::Scene& s) { Build(s, floorCount); });
        scene.Load();
        // Just one frame: work left for the frame after start, such as hiding the unused
        // factories, needs another AdvanceFrames(1) in the test.
        AdvanceFrames(1);
    }

    engine::VirtualCamera* Camera(engine::Scene& s, const char* name) {
        return &s.CreateGameObject(name).AddComponent<engine::VirtualCamera>();
    }

    // The object is switched off before its component is added, so a panel starts closed and is
    // open only once the controller has opened it. Tests close it by deactivating the object
    // again.
    template <class T>
    T* Panel(engine::Scene& s, const char* name) {
        auto& go = s.CreateGameObject(name);
        go.SetActive(false);
        return &go.AddComponent<T>();
    }

    // The controller's references are filled in after AddComponent, so code that runs inside that
    // call cannot rely on them; they are complete when this function returns.
    void Build(engine::Scene& s, int floorCount) {
        auto& controller = s.CreateGameObject("Game");
        controller.SetTag("GameController");
        game = &controller.AddComponent<Game>();
        game->carryTopingPrefabs.resize(9);
        mainCamera = Camera(s, "Main CM vcam");
        focusCamera = Camera(s, "focus");
        kitchenCamera = Camera(s, "kitchen");
        game->mainCamera = mainCamera;
        game->facilityFocusCamera = focusCamera;
        game->makePizzaCamera = kitchenCamera;
        game->makePizzaCamera2 = Camera(s, "kitchen2");
        game->makePizzaCamera3 = Camera(s, "kitchen3");
        move = &s.CreateGameObject("player").AddComponent<GameObjects::PlayerMove>();
        game->playerMove = move;
        startPanel = Panel<GameObjects::GameStartPanel>(s, "start");
        makePizzaPanel = Panel<GameObjects::MakePizzaPanel>(s, "makePizza");
        clearPanel = Panel<GameObjects::GameClearPanel>(s, "clear");
        game->gameStartPanel = startPanel;
        game->makePizzaPanel = makePizzaPanel;
        game->gameClearPanel = clearPanel;
        // Emptied first, because a second run of the builder would otherwise leave pointers to the
        // former scene's objects at the front of the list.
        floors.clear();
        for (int i = 0; i < floorCount; ++i) {
            floors.push_back(&s.CreateGameObject("floor"));
            game->stageFloors.emplace_back(floors.back());
        }
        toppingGardens.clear();
        for (int i = 0; i < 3; ++i) {
            toppingGardens.push_back(&s.CreateGameObject("toppings"));
            game->ToppingGardens.emplace_back(toppingGardens.back());
        }
        balloon = &s.CreateGameObject("salesGoalBalloon");
        game->salesGoalBalloon = balloon;
        factories.clear();
        for (int i = 0; i < 4; ++i) {
            factories.push_back(&s.CreateGameObject("factory").AddComponent<PizzasFactory>());
            game->pizzaFactories.emplace_back(factories.back());
        }
    }

    // Points the resources at a copy of the fixture content whose stage rows `edit` has changed.
    void EditStages(const std::function<void(nlohmann::json&)>& edit) {
        namespace fs = std::filesystem;
        const fs::path root = data.Path() / "content";
        fs::copy(fs::path(CRUSTLINE_TEST_DIR) / "core/fixtures/three_stages", root, fs::copy_options::recursive);
        const fs::path stages = root / "TextAssets/Master/stages.json";
        std::ifstream in(stages);
        auto doc = nlohmann::json::parse(in);
        in.close();
        edit(doc["payload"]);
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before the resource root moves to the copy.
        std::ofstream(stages) << doc.dump();
        engine::Resources::SetRoot(root.string());
    }

    Store::PermanentStore& store() { return Store::PermanentStore::Instance(); }
    // prefs.json as a process killed now would leave it: what is on disk, not what is in memory.
    nlohmann::json FileOnDisk() const {
        // A missing file counts as an empty object, so callers can ask contains() without a
        // special case.
        std::ifstream in(data.Path() / engine::PlayerPrefs::FILE_NAME);
        if (!in) return nlohmann::json::object();
        return nlohmann::json::parse(in);
    }
    // The save is JSON text held as a string inside the prefs JSON, hence the second parse. A
    // missing save gives -1, which cannot be mistaken for a stock of 0 wheat.
    static int SavedWheat(const nlohmann::json& file) {
        if (!file.contains("PermanentStore")) return -1;
        return nlohmann::json::parse(file["PermanentStore"].get<std::string>())["player"]["stock"]["wheat"].get<int>();
    }
    // Books the sale in the store, then has the controller refresh its counts. The clear itself is
    // noticed on a later frame, so tests advance one before they ask StageIsCleared.
    void Sell(int pizzaIndex, int count) {
        store().player.soldPizzas[pizzaIndex] += count;
        game->UpdateDisplayCounts();
    }
};

// The goal is 3 flour. Selling 2 leaves 1, so the stage stays open; 2 more would make 3 - 4 = -1,
// which is held at 0. The next frame clears the stage and moves the store to index 1, while the
// clear panel follows within 0.8 s.
TEST_F(GameControllerTest, FirstStageOpensTheStartPanelAtOnceAndClearsOnTheThirdFlour) {
    StartAtStage(0);
    EXPECT_FALSE(makePizzaPanel->IsOpen());
    EXPECT_TRUE(startPanel->IsOpen());
    EXPECT_EQ(mainCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_FALSE(move->IsMovementEnabled());
    EXPECT_EQ(game->AggregateRemainingRequiredItemCounts(), (RequiredItemCounts{{ItemType::Flour, 3}}));

    startPanel->gameObject().SetActive(false);  // the tap that closes it
    EXPECT_TRUE(move->IsMovementEnabled());
    EXPECT_FALSE(balloon->ActiveSelf()) << "the first stage shows its goal only when the tutorial unlocks it";
    game->OnUnlockSalesGoal();
    EXPECT_TRUE(balloon->ActiveSelf());

    game->SellFlourToPizzasShop(2);
    AdvanceFrames(1);
    EXPECT_FALSE(game->StageIsCleared());
    game->SellFlourToPizzasShop(2);  // one more than needed: the remaining count stays at 0
    EXPECT_EQ(game->AggregateRemainingRequiredItemCounts(), (RequiredItemCounts{{ItemType::Flour, 0}}));
    AdvanceFrames(1);
    EXPECT_TRUE(game->StageIsCleared());
    EXPECT_EQ(store().stageIndex, 1);
    EXPECT_FALSE(store().stageIsInitialized);
    EXPECT_FALSE(clearPanel->IsOpen());
    AdvanceSeconds(0.8);
    EXPECT_TRUE(clearPanel->IsOpen());
    EXPECT_FALSE(move->IsMovementEnabled());
    const auto saved = nlohmann::json::parse(engine::PlayerPrefs::GetString("PermanentStore"));
    EXPECT_EQ(saved["stageIndex"], 1);
}

TEST_F(GameControllerTest, LaterStageOpensWithTheMakePizzaPanelThenTheStartPanel) {
    StartAtStage(1);
    EXPECT_TRUE(balloon->ActiveSelf());
    EXPECT_TRUE(makePizzaPanel->IsOpen());
    EXPECT_FALSE(startPanel->IsOpen());
    EXPECT_EQ(kitchenCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    makePizzaPanel->gameObject().SetActive(false);
    EXPECT_TRUE(startPanel->IsOpen());
    EXPECT_EQ(mainCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_EQ(kitchenCamera->priority, 0);
}

TEST_F(GameControllerTest, StageClearsOnTheFrameBothGoalsAreMet) {
    StartAtStage(1);
    EXPECT_EQ(game->AggregateRemainingRequiredItemCounts(),
              (RequiredItemCounts{{ItemType::Pizza0, 5}, {ItemType::Pizza2, 3}}));
    Sell(0, 5);
    AdvanceFrames(1);
    EXPECT_FALSE(game->StageIsCleared());
    EXPECT_EQ(game->GetRemainingRequiredCountOfPizza(2), 3);
    EXPECT_EQ(game->GetRemainingRequiredCountOfPizza(1), 0) << "not in the goal";
    Sell(2, 3);
    AdvanceFrames(1);
    EXPECT_TRUE(game->StageIsCleared());
    EXPECT_EQ(store().stageIndex, 2);
}

// The fixture has three stages, so index 2 is the last: clearing it leaves the index at 2 instead
// of moving to 3, and the flag turned false asks for a new set-up of that stage.
TEST_F(GameControllerTest, ClearingTheLastStageReplaysItFromAFreshSetUp) {
    StartAtStage(2);
    Sell(1, 4);
    AdvanceFrames(1);
    EXPECT_EQ(store().stageIndex, 2);
    EXPECT_FALSE(store().stageIsInitialized);
}

TEST_F(GameControllerTest, StageSetUpConfiguresFactoriesGardensAndFloors) {
    StartAtStage(1, /*floorCount=*/2);
    // Definitions: pizza 0 and pizza 2; each factory takes the topping slots of its pizza's row.
    EXPECT_EQ(factories[0]->PizzaIndex, 0);
    EXPECT_EQ(factories[0]->ToppingTypeList,
              (std::vector<ItemType>{ItemType::Topping1, ItemType::Topping0, ItemType::Topping0}));
    EXPECT_EQ(factories[1]->FactoryIndex, 1);
    EXPECT_EQ(factories[1]->PizzaIndex, 2);
    EXPECT_EQ(factories[1]->ToppingTypeList,
              (std::vector<ItemType>{ItemType::Topping2, ItemType::Topping5, ItemType::Topping6}));
    EXPECT_EQ(game->ToppingTypeList(),
              (std::vector<ItemType>{ItemType::Topping3, ItemType::Topping4, ItemType::Topping0}));
    // Counts run parallel to the topping types: Topping3 has 4, Topping4 has 2, and the last slot
    // pairs Topping0 with 0, which means no topping.
    EXPECT_EQ(game->ToppingCountList(), (std::vector<int>{4, 2, 0}));
    EXPECT_TRUE(toppingGardens[0]->ActiveSelf());
    EXPECT_FALSE(toppingGardens[2]->ActiveSelf()) << "a no-topping slot hides its gardens";
    EXPECT_FALSE(floors[0]->ActiveSelf());
    EXPECT_TRUE(floors[1]->ActiveSelf());
    // The unused factories go on the frame after start.
    AdvanceFrames(1);
    EXPECT_TRUE(factories[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(factories[2]->gameObject().ActiveSelf());
    EXPECT_FALSE(factories[3]->gameObject().ActiveSelf());
}

// For a focus of 2 s the callback comes at 1.5 s and the target object is still there at 1.6 s. By
// 2.05 s the main camera and movement are back, and by 2.15 s the target object is gone.
TEST_F(GameControllerTest, FocusOnAPointCallsBackReturnsAndCleansUp) {
    StartAtStage(0);
    startPanel->gameObject().SetActive(false);
    double focusedAt = -1;
    const double start = scene.GetTime().time;
    game->TemporarilyFocusTo(engine::Vector3{3, 0, 4}, 2.0f, [&] { focusedAt = scene.GetTime().time - start; });
    EXPECT_EQ(focusCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_FALSE(move->IsMovementEnabled());
    AdvanceSeconds(1.6);
    EXPECT_NEAR(focusedAt, 1.5, FRAME);
    EXPECT_NE(scene.Find("Temporary Focus Target"), nullptr);
    AdvanceSeconds(0.45);
    EXPECT_EQ(mainCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_TRUE(move->IsMovementEnabled());
    AdvanceSeconds(0.1);
    EXPECT_EQ(scene.Find("Temporary Focus Target"), nullptr);
}

// A fault in a stage the player has not reached yet stops a fresh start too, rather than every start
// once the player gets there.
TEST_F(GameControllerTest, ContentFaultInALaterStageStopsAFreshStartNamingTheRow) {
    EditStages([](nlohmann::json& rows) { rows[2]["pizzasNumber01"] = 9; });  // only three rows define toppings
    try {
        StartAtStage(0);
        FAIL() << "start-up went on";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("TextAssets/Master/stages"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("stageNumber 3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pizzasNumber01 9"), std::string::npos) << e.what();
    }
}

TEST_F(GameControllerTest, AnEmptyPizzaSlotBetweenUsedOnesIsPlayedWithoutIt) {
    // Slots: pizza 1, nothing (with a stray goal), pizza 3.
    EditStages([](nlohmann::json& rows) {
        rows[1]["pizzasNumber02"] = 0;
        rows[1]["salesGoalPizzas02"] = 2;
        rows[1]["pizzasNumber03"] = 3;
        rows[1]["appearanceNumber03"] = 3;
        rows[1]["salesGoalPizzas03"] = 3;
    });
    StartAtStage(1);
    // Row numbers start at 1 and 0 marks an empty slot, so number 3 becomes Pizza2 and the stray
    // goal of 2 is left out.
    EXPECT_EQ(game->AggregateRemainingRequiredItemCounts(),
              (RequiredItemCounts{{ItemType::Pizza0, 5}, {ItemType::Pizza2, 3}}));
    EXPECT_EQ(game->GetRemainingRequiredCountOfPizza(-1), 0);
    AdvanceFrames(1);
    // Used slots close up: the third slot's pizza goes to factory 1, and factory 2 is hidden as
    // unused.
    EXPECT_EQ(factories[1]->PizzaIndex, 2);
    EXPECT_TRUE(factories[1]->gameObject().ActiveSelf()) << "the factory of the third slot makes its pizza";
    EXPECT_FALSE(factories[2]->gameObject().ActiveSelf());
    Sell(0, 5);
    Sell(2, 3);
    AdvanceFrames(1);
    EXPECT_TRUE(game->StageIsCleared());
}

// Both goals are met just after a 2 s focus begins. At 2.5 s the focus is over and the clear panel
// is open, so two holds on movement have overlapped, and the end of one must leave the other in
// force.
TEST_F(GameControllerTest, AGoalMetDuringAFocusKeepsThePlayerHeldUnderTheClearPanel) {
    StartAtStage(1);
    makePizzaPanel->gameObject().SetActive(false);
    startPanel->gameObject().SetActive(false);
    ASSERT_TRUE(move->IsMovementEnabled());
    game->TemporarilyFocusTo(engine::Vector3{3, 0, 4}, 2.0f, nullptr);
    Sell(0, 5);
    Sell(2, 3);
    AdvanceSeconds(2.5);
    EXPECT_TRUE(clearPanel->IsOpen());
    EXPECT_EQ(mainCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_FALSE(move->IsMovementEnabled()) << "the end of the focus must not free the player under the clear panel";
}

TEST_F(GameControllerTest, PausingSavesAtOnce) {
    StartAtStage(0);
    // With the key removed and no frame run in between, its presence afterwards can come only from
    // the pause.
    engine::PlayerPrefs::DeleteKey("PermanentStore");
    scene.ApplicationPause(true);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("PermanentStore"));
}

// The game saves each second of game time; a kill between two saves must cost no more than that
// second, so every save is on disk before the next frame moves game time on, with no separate
// flush lagging behind it.
TEST_F(GameControllerTest, EverySaveIsOnDiskWithThePlayedTimeAtOnce) {
    StartAtStage(0);
    store().player.stock.wheat = 7;
    AdvanceSeconds(1.1);
    nlohmann::json file = FileOnDisk();
    EXPECT_EQ(SavedWheat(file), 7) << file.dump();
    ASSERT_TRUE(file.contains(Game::PLAYED_SECONDS_PREFS_KEY)) << file.dump();
    // At 1.1 s the latest save is the one made at 1.0 s. The tolerance of 0.05 is narrower than
    // the 0.1 s played since, so the two cannot be confused.
    EXPECT_NEAR(file[Game::PLAYED_SECONDS_PREFS_KEY].get<double>(), 1.0, 0.05);

    store().player.stock.wheat = 9;
    AdvanceSeconds(1.0);
    file = FileOnDisk();
    EXPECT_EQ(SavedWheat(file), 9) << file.dump();
    EXPECT_NEAR(file[Game::PLAYED_SECONDS_PREFS_KEY].get<double>(), 2.0, 0.05);
}

TEST_F(GameControllerTest, PlayedTimeCarriesOnAcrossAReloadAndANewRun) {
    StartAtStage(0);
    AdvanceSeconds(2.5);
    EXPECT_NEAR(game->PlayedSeconds(), 2.5, 0.05);
    // A reload between saves must not drop the half second since the last one.
    scene.RequestReload();
    AdvanceFrames(1);
    // The periodic saves have reached only 2.0 s here, so a reload that resumed from them would
    // fall outside the tolerance.
    EXPECT_NEAR(game->PlayedSeconds(), 2.5, 0.05);
    EXPECT_NEAR(game->DumpState()["playedSeconds"].get<double>(), game->PlayedSeconds(), 1e-9);

    // A new run in the same folder starts from what was saved.
    game->SavePermanentStore();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(data.Str());
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(Game::PLAYED_SECONDS_PREFS_KEY), 2.5, 0.05);
    scene.RequestReload();
    AdvanceSeconds(1.0);
    EXPECT_NEAR(game->PlayedSeconds(), 3.5, 0.05);
}

}  // namespace
