// The kitchen in the state document, played through --control by pointer input alone: where the
// pin, the dough and the selectors show, what is left to place, and when the way out shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <nlohmann/json.hpp>

#include "support/control_client.h"
#include "support/pointer_pilot.h"
#include "support/temp_dir.h"

namespace {

// True for a pair of numbers strictly between 0 and 1, so a point on the very edge does not count
// as visible. The type and size are tested first, and && stops there, so a null or a short array
// gives false instead of a throw from get().
bool InViewport(const nlohmann::json& point) {
    return point.is_array() && point.size() == 2 && point[0].get<float>() > 0.0f && point[0].get<float>() < 1.0f &&
           point[1].get<float>() > 0.0f && point[1].get<float>() < 1.0f;
}

class KitchenByControl : public ::testing::Test {
protected:
    testing_support::TempDir data;

    // Puts the game at the start of a stage without playing the earlier ones. With
    // stageIsInitialized false, the stage is still to be set up when the game loads it.
    void WriteSaveAtStage(int stageIndex) {
        const nlohmann::json store{{"stageIndex", stageIndex}, {"stageIsInitialized", false}};
        std::ofstream(data.Path() / "prefs.json") << nlohmann::json{{"PermanentStore", store.dump()}}.dump();
    }

    // The shipped content copied into `content` with the given ad provider in the publisher's settings.
    static void WriteContentWithProvider(const testing_support::TempDir& content, const std::string& provider) {
        const auto shipped = std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources";
        std::filesystem::copy(shipped, content.Path(), std::filesystem::copy_options::recursive);
        const auto file = content.Path() / "VandrelPublishing" / "VandrelPublishingSettings.json";
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(file));
        settings["adProvider"] = provider;
        std::ofstream(file) << settings.dump(2);
    }

    // Passes of the pin right across the dough, each from where the pin rests, until the toppings' step.
    static void RollUntilTheToppings(testing_support::PointerPilot& pilot) {
        const float dy = pilot.State()["makePizza"]["dough"][1].get<float>();
        for (int pass = 0; pass < 20 && pilot.State()["makePizza"]["step"] == 0; ++pass) {
            const auto& pin = pilot.State()["makePizza"]["pin"];
            const float x = pin[0].get<float>();
            const float y = pin[1].get<float>();
            pilot.KitchenDrag(x, y, x, 2 * dy - y);
        }
    }
};

TEST_F(KitchenByControl, TheStateTellsEnoughToPlayTheKitchenByPointer) {
    WriteSaveAtStage(2);  // tomatoes and cheese
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt");
    testing_support::PointerPilot pilot(link);
    pilot.Step(30);
    // Asserted before anything is read from it, since every check below needs the kitchen to be
    // open.
    ASSERT_TRUE(pilot.State().contains("makePizza")) << pilot.State().dump();
    const nlohmann::json opening = pilot.State()["makePizza"];
    EXPECT_EQ(opening["step"], 0);
    EXPECT_EQ(opening["passes"], 0);
    EXPECT_TRUE(InViewport(opening["pin"])) << opening.dump();
    EXPECT_TRUE(InViewport(opening["dough"])) << opening.dump();
    EXPECT_EQ(opening["nextButton"], false);
    ASSERT_EQ(opening["selectors"].size(), 2u);
    EXPECT_EQ(opening["selectors"][0]["slot"], 1);
    // The 4 and 5 pieces offered here come back at the end as the sizes of topping1 and topping2
    // in the stored pizza.
    EXPECT_EQ(opening["selectors"][0]["remaining"], 4);
    EXPECT_EQ(opening["selectors"][0]["label"], "4");
    EXPECT_EQ(opening["selectors"][1]["remaining"], 5);

    ASSERT_TRUE(pilot.PlayKitchen()) << pilot.State()["makePizza"].dump();
    const nlohmann::json baked = pilot.State()["makePizza"];
    EXPECT_EQ(baked["step"], 3);
    EXPECT_GE(baked["passes"].get<int>(), 5);
    // The counters have to reach zero both as numbers and as shown labels.
    for (const auto& selector : baked["selectors"]) {
        EXPECT_EQ(selector["remaining"], 0);
        EXPECT_EQ(selector["label"], "0");
    }
    // Baking does not close the panel by itself; it stays open until ClosePanels().
    EXPECT_TRUE(pilot.State()["panels"]["makePizza"].get<bool>());

    ASSERT_TRUE(pilot.ClosePanels());
    EXPECT_FALSE(pilot.State()["panels"]["makePizza"].get<bool>());
    EXPECT_TRUE(pilot.State()["panels"]["gameStart"].get<bool>());
    EXPECT_FALSE(pilot.State().contains("makePizza")) << "the kitchen closed with its panel";
    const auto& created = pilot.Store()["createdPizzaList"][2];
    EXPECT_EQ(created["topping1"].size(), 4u);
    EXPECT_EQ(created["topping2"].size(), 5u);
    EXPECT_EQ(link.Quit(), 0);
}

// Through the whole bake (the peel's trip to the oven, the bake, the way back) the pizza lies whole
// inside the screen, whichever of the bake's cameras shows it. The oven's close camera used to cut
// half of it off at the left edge. Stage 5's three kinds give the piled pizza the bake carries.
class KitchenBakeFraming : public KitchenByControl, public ::testing::WithParamInterface<int> {};

TEST_P(KitchenBakeFraming, ThePizzaStaysWholeOnScreenThroughTheBake) {
    WriteSaveAtStage(GetParam());
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt");
    testing_support::PointerPilot pilot(link);
    pilot.Step(30);
    const auto left = [&pilot] {
        int n = 0;
        for (const auto& selector : pilot.State()["makePizza"]["selectors"]) n += selector["remaining"].get<int>();
        return n;
    };
    for (int tries = 0; tries < 60 && (pilot.State()["makePizza"]["step"] == 0 || left() > 0); ++tries) {
        pilot.PlayKitchen(0.25);
    }
    ASSERT_EQ(left(), 0) << pilot.State()["makePizza"].dump();
    int seen = 0;
    for (int frame = 0; frame < 60 * 12 && !pilot.State()["makePizza"]["nextButton"].get<bool>(); frame += 3) {
        pilot.Step(3);
        const nlohmann::json& rect = pilot.State()["makePizza"]["doughRect"];
        ASSERT_TRUE(rect.is_array()) << "at " << pilot.State()["time"] << ": " << pilot.State()["makePizza"].dump();
        EXPECT_TRUE(rect[0].get<float>() >= 0.0f && rect[1].get<float>() >= 0.0f && rect[2].get<float>() <= 1.0f &&
                    rect[3].get<float>() <= 1.0f)
            << "the pizza leaves the screen at " << pilot.State()["time"] << ": " << rect.dump();
        ++seen;
    }
    EXPECT_TRUE(pilot.State()["makePizza"]["nextButton"].get<bool>());
    EXPECT_GT(seen, 100) << "the bake takes about 8 s";
    EXPECT_EQ(link.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, KitchenBakeFraming, ::testing::Values(1, 4));

// What the screen says: the shown keyed texts of the state document.
bool Shows(const nlohmann::json& state, const std::string& key, std::string* text = nullptr) {
    for (const auto& shown : state["texts"]) {
        if (shown["key"] != key) continue;
        if (text) *text = shown["text"].get<std::string>();
        return true;
    }
    return false;
}

// With the house ads' banner along the bottom: the dishes stand above it (a press on the banner is
// the banner's), and the hint says what to do at each step, the passes of the pin counted.
TEST_F(KitchenByControl, TheDishesStandAboveTheBannerAndTheHintFollowsTheStep) {
    testing_support::TempDir content;
    WriteContentWithProvider(content, "house");
    WriteSaveAtStage(2);
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt",
                                        {"--resources", content.Str()});
    testing_support::PointerPilot pilot(link);
    pilot.Step(30);
    ASSERT_EQ(pilot.State()["publishing"]["provider"], "house");
    std::string hint;
    ASSERT_TRUE(Shows(pilot.State(), "kitchen.hintRollPasses", &hint));
    EXPECT_NE(hint.find("0 of 5"), std::string::npos) << hint;

    // One pass of the pin right across the dough is counted, and the hint says so.
    const nlohmann::json opening = pilot.State()["makePizza"];
    const float px = opening["pin"][0].get<float>();
    const float py = opening["pin"][1].get<float>();
    const float dy = opening["dough"][1].get<float>();
    pilot.KitchenDrag(px, py, px, 2 * dy - py);
    ASSERT_EQ(pilot.State()["makePizza"]["passes"], 1);
    ASSERT_TRUE(Shows(pilot.State(), "kitchen.hintRollPasses", &hint));
    EXPECT_NE(hint.find("1 of 5"), std::string::npos) << hint;
    RollUntilTheToppings(pilot);
    ASSERT_NE(pilot.State()["makePizza"]["step"], 0);
    pilot.Step(40);  // the selectors slide in
    const nlohmann::json& state = pilot.State();
    EXPECT_TRUE(Shows(state, "kitchen.hintToppings"));
    EXPECT_FALSE(Shows(state, "kitchen.hintRollPasses"));
    // The banner is 150 of the layout's 1920 units tall; a dish reaches a little under its middle.
    constexpr float BANNER_TOP = 150.0f / 1920.0f;
    constexpr float DISH_REACH = 0.075f;
    for (const auto& selector : state["makePizza"]["selectors"]) {
        EXPECT_GT(selector["position"][1].get<float>() - DISH_REACH, BANNER_TOP) << selector.dump();
    }
    // Presses on the dishes reach the kitchen: every piece is placed, and the bake says so.
    const auto left = [&pilot] {
        int n = 0;
        for (const auto& selector : pilot.State()["makePizza"]["selectors"]) n += selector["remaining"].get<int>();
        return n;
    };
    for (int tries = 0; tries < 40 && left() > 0; ++tries) pilot.PlayKitchen(0.5);
    ASSERT_EQ(left(), 0) << pilot.State()["makePizza"].dump();
    pilot.Step(90);
    EXPECT_TRUE(Shows(pilot.State(), "kitchen.hintBaking"));
    EXPECT_FALSE(Shows(pilot.State(), "kitchen.hintToppings"));
    ASSERT_TRUE(pilot.PlayKitchen()) << pilot.State()["makePizza"].dump();
    EXPECT_TRUE(Shows(pilot.State(), "kitchen.hintReady"));
    EXPECT_FALSE(Shows(pilot.State(), "kitchen.hintBaking"));
    EXPECT_EQ(link.Quit(), 0);
}

// No save is written first, so the game begins at its first stage, with the start panel showing
// instead of a kitchen.
TEST_F(KitchenByControl, TheFirstStageHasNoKitchen) {
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt");
    testing_support::PointerPilot pilot(link);
    pilot.Step(10);
    EXPECT_FALSE(pilot.State().contains("makePizza"));
    EXPECT_TRUE(pilot.State()["panels"]["gameStart"].get<bool>());
}

// The dishes' near rims stand a margin above what lies along the screen's foot: the house banner,
// or without one the screen's own edge, which the three dishes of a later stage used to touch.
class KitchenDishesFloor : public KitchenByControl, public ::testing::WithParamInterface<const char*> {};

TEST_P(KitchenDishesFloor, TheDishesStandAMarginAboveTheScreensFoot) {
    testing_support::TempDir content;
    WriteContentWithProvider(content, GetParam());
    WriteSaveAtStage(3);  // three dishes
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt",
                                        {"--resources", content.Str()});
    testing_support::PointerPilot pilot(link);
    pilot.Step(30);
    ASSERT_EQ(pilot.State()["publishing"]["provider"], GetParam());
    RollUntilTheToppings(pilot);
    ASSERT_NE(pilot.State()["makePizza"]["step"], 0);
    pilot.Step(40);  // the selectors slide in
    const bool banner = std::string(GetParam()) == "house";
    const float foot = banner ? 150.0f / 1920.0f : 0.0f;
    // As above: a dish reaches a little under 0.075 of the screen below its middle; the margin is
    // 12 of the screen's 960 pixels, half of it asked here for the reach's rounding.
    constexpr float DISH_REACH = 0.075f;
    constexpr float HALF_MARGIN = 6.0f / 960.0f;
    const auto& selectors = pilot.State()["makePizza"]["selectors"];
    ASSERT_EQ(selectors.size(), 3u);
    for (const auto& selector : selectors) {
        EXPECT_GT(selector["position"][1].get<float>() - DISH_REACH, foot + HALF_MARGIN) << selector.dump();
        EXPECT_LT(selector["position"][1].get<float>(), 0.3f) << "lifted no further than the foot asks";
    }
    EXPECT_EQ(link.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Providers, KitchenDishesFloor, ::testing::Values("none", "house"));

// The state document's screen rectangle of the element with this owner; null when none is listed.
nlohmann::json RectOf(const nlohmann::json& state, const std::string& owner) {
    if (!state.contains("screen")) return nullptr;
    for (const auto& element : state["screen"]["elements"]) {
        if (element["owner"] == owner) return element["rect"];
    }
    return nullptr;
}

bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
    return a[0].get<float>() < b[2].get<float>() && b[0].get<float>() < a[2].get<float>() &&
           a[1].get<float>() < b[3].get<float>() && b[1].get<float>() < a[3].get<float>();
}

// A development build's DEBUG button takes no press meant for the game: with the house banner and
// three dishes (stage 4 on) it used to lie over the first dish, whose topping then could not be
// dragged. Each dish is pressed and dragged onto the dough; and the button keeps off the game's
// other screen elements.
TEST_F(KitchenByControl, TheDebugButtonTakesNoPressMeantForADish) {
    testing_support::TempDir content;
    WriteContentWithProvider(content, "house");
    WriteSaveAtStage(3);  // three dishes
    testing_support::ControlClient link("headless", data.Path(), data.Path() / "log.txt",
                                        {"--resources", content.Str()});
    testing_support::PointerPilot pilot(link);
    pilot.Step(30);
    RollUntilTheToppings(pilot);
    ASSERT_NE(pilot.State()["makePizza"]["step"], 0);
    pilot.Step(40);  // the selectors slide in
    const nlohmann::json state = pilot.State();
    const nlohmann::json button = RectOf(state, "debug");
    if (button.is_null()) GTEST_SKIP() << "a release build has no debug button";
    for (const auto& element : state["screen"]["elements"]) {
        if (element["owner"] == "debug" || !element["visible"].get<bool>()) continue;
        EXPECT_FALSE(Overlap(button, element["rect"])) << element.dump() << " under " << button.dump();
    }
    const auto& dough = state["makePizza"]["dough"];
    const auto& selectors = state["makePizza"]["selectors"];
    ASSERT_EQ(selectors.size(), 3u);
    for (size_t i = 0; i < selectors.size(); ++i) {
        const auto& at = selectors[i]["position"];
        const int before = selectors[i]["remaining"].get<int>();
        pilot.KitchenDrag(at[0].get<float>(), at[1].get<float>(), dough[0].get<float>(), dough[1].get<float>());
        EXPECT_EQ(pilot.State()["makePizza"]["selectors"][i]["remaining"].get<int>(), before - 1)
            << "dish " << i + 1 << " at " << at.dump() << ", the debug button at " << button.dump();
        EXPECT_FALSE(pilot.State()["debugMenu"]["open"].get<bool>());
    }
    EXPECT_EQ(link.Quit(), 0);
}

}  // namespace
