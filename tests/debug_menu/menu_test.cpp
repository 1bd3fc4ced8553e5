// The debug menu through injected input: pause, speed, stock, stages, reset; and its absence in
// release builds.
#include <gtest/gtest.h>

#include "core/master_data.h"
#include "debug_menu_fixture.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"

namespace debug_menu_tests {
namespace {

class DebugMenuControls : public DebugMenuScene {};

TEST_F(DebugMenuControls, OpeningPausesAndClosingRunsAtTheChosenSpeed) {
    Load();
    OpenMenu();
    EXPECT_EQ(Scene().GetTime().timeScale, 0.0f);
    const double frozen = Scene().GetTime().time;
    const double timerFrozen = Timer().Total();
    harness.AdvanceSeconds(1.0);
    EXPECT_EQ(Scene().GetTime().time, frozen);
    EXPECT_EQ(Timer().Total(), timerFrozen);
    // ImGui refuses a frame of no length; the overlay must not hand it one.
    harness.GetInput().BeginFrame();
    Scene().Frame(0.0f);
    EXPECT_EQ(app::DumpRunState(Scene())["debugMenu"]["open"], true);

    Slide("Speed", 0.5f);  // the middle of 0.1 .. 5
    const float chosen = Menu().timeScale;
    EXPECT_NEAR(chosen, (DebugMenu::Menu::MIN_SPEED + DebugMenu::Menu::MAX_SPEED) / 2, 0.1f);
    EXPECT_EQ(Scene().GetTime().timeScale, 0.0f);  // not before the menu closes
    Press("Close");
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_EQ(Scene().GetTime().timeScale, chosen);
    const double before = Scene().GetTime().time;
    harness.AdvanceSeconds(1.0);
    EXPECT_NEAR(Scene().GetTime().time - before, chosen, 0.1);
    const auto state = app::DumpRunState(Scene())["debugMenu"];
    EXPECT_EQ(state["open"], false);
    EXPECT_NEAR(state["speed"].get<double>(), chosen, 1e-6);
}

TEST_F(DebugMenuControls, SpeedTextHasOneDecimal) {
    Load();
    Menu().OnChangeTimeScale(2.0f);
    EXPECT_EQ(Menu().TimeScaleText(), "Speed: 2.0");
}

// A press on the menu is the menu's, and a press on the debug button is the UI's: neither
// reaches the game (no joystick drag, no panel behind).
TEST_F(DebugMenuControls, PressesOnTheOverlayNeverReachTheGame) {
    StartStage(0);
    engine::Input& input = harness.GetInput();
    const engine::Vector3 start = harness.PlayerPosition();
    harness.Hold(harness.ViewportOf(Button().gameObject()), {0.9f, 0.9f});
    EXPECT_FALSE(input.GetMouseButton(0));
    harness.AdvanceSeconds(0.5);
    harness.Release();
    harness.AdvanceSeconds(0.5);
    EXPECT_NEAR((harness.PlayerPosition() - start).Magnitude(), 0.0f, 1e-4f);
    EXPECT_FALSE(Menu().IsOpen());  // let go elsewhere: no click either

    OpenMenu();

    harness.Press(Control("Wheat"));
    EXPECT_FALSE(input.GetMouseButton(0));
    harness.Release();
}

struct StockCase {
    const char* name;
    int maxTotalStock;
    int wheat, flour, pizzas, toppings;
    const char* slider;  // "wheat" or "flour"
    float value;
    int expected;
};

void PrintTo(const StockCase& c, std::ostream* os) { *os << c.name; }

class StockSliders : public DebugMenuScene, public ::testing::WithParamInterface<StockCase> {};

// The slider's value is the fraction of the room left for that item, with every carried kind
// (toppings too) taking room, and no count ever below 0.
TEST_P(StockSliders, SetTheCountToTheFractionOfTheRoomLeft) {
    const StockCase& c = GetParam();
    LoadAtStage(1);  // a stage that makes pizzas and grows a topping
    harness.AdvanceSeconds(1.0);
    Store().player.maxTotalStock = std::max(c.maxTotalStock, c.wheat + c.flour + c.pizzas + c.toppings);
    const int pizzaIndex = harness.GetGame().PizzasFactories()[0]->PizzaIndex;
    const int toppingIndex = ItemTypeExtension::GetToppingIndex(harness.GetGame().ToppingTypeList().front());
    ASSERT_TRUE(Player().AddFlour(c.flour));
    ASSERT_TRUE(Player().AddPizzas(c.pizzas, nullptr, pizzaIndex));
    ASSERT_TRUE(Player().AddToppings(c.toppings, nullptr, toppingIndex));
    ASSERT_TRUE(Player().AddWheat(c.wheat));
    harness.AdvanceSeconds(1.5);  // every wheat package lands
    Store().player.maxTotalStock = c.maxTotalStock;

    if (std::string(c.slider) == "wheat") Menu().OnChangeItem1Count(c.value);
    else Menu().OnChangeItem2Count(c.value);
    harness.AdvanceSeconds(1.5);
    const auto& stock = Store().player.stock;
    EXPECT_EQ(std::string(c.slider) == "wheat" ? stock.wheat : stock.flour, c.expected);
    EXPECT_GE(stock.wheat, 0);
    EXPECT_GE(stock.flour, 0);
    // The backpack shows what the counts say.
    EXPECT_EQ(static_cast<int>(Player().Backpack().size()), Player().CarriedTotal());
}

INSTANTIATE_TEST_SUITE_P(
    DebugMenu, StockSliders,
    ::testing::Values(StockCase{"half_the_room", 20, 5, 3, 2, 0, "wheat", 0.5f, 7},
                      StockCase{"toppings_take_room", 20, 5, 3, 2, 2, "wheat", 0.5f, 6},
                      StockCase{"all_the_room", 20, 5, 3, 2, 2, "flour", 1.0f, 11},
                      StockCase{"none", 20, 5, 3, 2, 0, "wheat", 0.0f, 0},
                      StockCase{"over_the_limit_gives_no_room", 5, 0, 8, 0, 0, "wheat", 0.7f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugMenuControls, TheWheatSliderFillsTheBackpackThroughThePlayer) {
    StartStage(0);
    OpenMenu();
    Slide("Wheat", 1.0f);  // all the room
    const int room = Store().player.maxTotalStock;
    EXPECT_EQ(static_cast<int>(Player().Backpack().size()), room);  // on their way while paused
    Press("Close");
    harness.AdvanceSeconds(1.5);
    EXPECT_EQ(Store().player.stock.wheat, room);
    EXPECT_EQ(Player().CountOf(ItemType::Wheat), room);
}

TEST_F(DebugMenuControls, PizzaSlidersOfFactoriesTheStageDoesNotUseAreDisabled) {
    LoadAtStage(1);
    harness.AdvanceSeconds(1.0);
    const size_t used = MasterData::PizzasOfStage()[1].size();
    ASSERT_LT(used, static_cast<size_t>(DebugMenu::Menu::PIZZA_SLIDERS));
    for (int factory = 0; factory < DebugMenu::Menu::PIZZA_SLIDERS; ++factory) {
        EXPECT_EQ(Menu().PizzasSliderEnabled(factory), static_cast<size_t>(factory) < used) << factory;
    }
    Store().player.maxTotalStock = 20;
    OpenMenu();
    Slide("Pizzas " + std::to_string(used + 1), 1.0f);
    EXPECT_TRUE(Player().Backpack().empty());
    Slide("Pizzas 1", 1.0f);
    EXPECT_EQ(static_cast<int>(Player().Backpack().size()), 20);
}

TEST_F(DebugMenuControls, StartStageJumpsToTheChosenStageFreshAndRunning) {
    Load();
    OpenMenu();
    Slide("Stage", 1.0f);  // the last stage
    const int last = MasterData::TotalStageCount() - 1;
    EXPECT_EQ(Menu().selectedStage, last);
    Press("Start stage");
    harness.AdvanceFrames(2);
    EXPECT_EQ(harness.GetGame().StageIndex(), last);
    EXPECT_EQ(Store().stageIndex, last);
    EXPECT_EQ(Scene().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(DebugMenuControls, ResetWipesProgressAndTheTimer) {
    LoadAtStage(2);
    harness.AdvanceSeconds(3.0);
    OpenMenu();
    Press("Reset progress");
    harness.AdvanceFrames(2);
    EXPECT_EQ(harness.GetGame().StageIndex(), 0);
    EXPECT_EQ(Store().stageIndex, 0);
    EXPECT_EQ(Scene().GetTime().timeScale, 1.0f);
    EXPECT_LT(Timer().Total(), 0.1);
}

// The clear panel's button reloads the scene; with the menu open that left the new stage frozen.
TEST_F(DebugMenuControls, AReloadWhileTheMenuIsOpenLeavesTheGameRunning) {
    Load();
    OpenMenu();
    Menu().OnChangeTimeScale(3.0f);
    ASSERT_EQ(Scene().GetTime().timeScale, 0.0f);
    Helper::Reload(Scene());
    harness.AdvanceFrames(2);
    EXPECT_EQ(Scene().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(Menu().IsOpen());
    const double before = Scene().GetTime().time;
    harness.AdvanceSeconds(1.0);
    EXPECT_NEAR(Scene().GetTime().time - before, 1.0, 0.05);
}

// A release build's button and timer switch themselves off at start: nothing to press, nothing
// on screen, nothing written.
TEST_F(DebugMenuControls, AReleaseBuildHasNoButtonNoTimerAndWritesNothing) {
    Load(false);
    harness.AdvanceSeconds(2.0);
    EXPECT_EQ(Scene().FindObjectOfType<DebugMenu::DebugButton>(), nullptr);
    EXPECT_EQ(Scene().FindObjectOfType<DebugMenu::DebugTimer>(), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(DebugMenu::DebugTimer::PLAYER_PREFS_KEY));
    EXPECT_FALSE(app::DumpRunState(Scene()).contains("debugMenu"));
    harness.Tap({0.2f, 0.143f});  // where the button would be
    EXPECT_EQ(Scene().GetTime().timeScale, 1.0f);
}

}  // namespace
}  // namespace debug_menu_tests
