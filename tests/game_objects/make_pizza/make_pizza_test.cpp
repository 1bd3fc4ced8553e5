// The make-pizza kitchen on the real scene, played by injected pointer input: rolling, placing the
// toppings slot by slot, drops that miss, baking to the end, the record saved and worn by the
// field's pizzas after a restart; and the faults that used to stop or spoil the game.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "core/scene_names.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/make_pizza/make_pizza.h"
#include "scene/layout.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace lay = scene::layout;

// Shipped stages: index 1 asks for 4 tomatoes; index 2 for 4 tomatoes and 5 cheeses.
constexpr int ONE_TOPPING_STAGE = 1;
constexpr int TWO_TOPPING_STAGE = 2;

class Kitchen : public testing_support::FactorySceneFixture {
protected:
    void Open(int stageIndex) {
        LoadAtStage(stageIndex);
        AdvanceFrames(2);
        ASSERT_NE(kitchen(), nullptr);
    }
    MakePizza* kitchen() { return GetScene().FindObjectOfType<MakePizza>(); }
    engine::GameObject& Object(const char* name) { return *GetScene().Find(name); }
    Vector2 Dough() { return ViewportOfWorld(kitchen()->DoughPosition()); }
    Vector2 Pin() { return ViewportOfWorld(kitchen()->PinPosition()); }
    Vector2 Selector(int slot) { return ViewportOfWorld(kitchen()->Selectors().at(slot - 1).position); }
    int Remaining(int slot) { return kitchen()->Selectors().at(slot - 1).remaining; }
    std::string Label(int slot) { return kitchen()->Selectors().at(slot - 1).label; }

    // One drag of the pin to the far side of the dough.
    void Pass() { KitchenDrag(Pin(), Dough() + (Dough() - Pin()), 0.3); }
    void Roll(int passes) {
        for (int i = 0; i < passes; ++i) Pass();
        AdvanceSeconds(0.6);  // the selectors slide in
    }
    void PlaceOn(int slot, Vector2 offset) { KitchenDrag(Selector(slot), Dough() + offset, 0.3); }
    // The pieces lying in a slot's container.
    size_t PiecesIn(int slot) {
        engine::Transform* container = kitchen()->transform().Find("Topping Slot " + std::to_string(slot));
        return container ? container->ChildCount() : 0;
    }
    const Store::CreatedPizza& Saved(int stageIndex) {
        return Store::PermanentStore::Instance().createdPizzaList.at(static_cast<size_t>(stageIndex));
    }
};

TEST_F(Kitchen, OpensRollingWithTheButtonToTheFactoryHidden) {
    Open(ONE_TOPPING_STAGE);
    EXPECT_TRUE(GetGame().makePizzaPanel->IsOpen());
    EXPECT_EQ(kitchen()->Step(), 0);
    EXPECT_FALSE(kitchen()->NextButtonShown());
    // A tap where the button will be does nothing yet.
    Tap({0.5f, 0.22f});
    AdvanceFrames(2);
    EXPECT_TRUE(GetGame().makePizzaPanel->IsOpen());
    EXPECT_FALSE(GetGame().gameStartPanel->IsOpen());
}

TEST_F(Kitchen, FivePassesRollTheDoughAndBringTheSelectors) {
    Open(ONE_TOPPING_STAGE);
    engine::Transform& dough = kitchen()->dougTransform->transform();
    const Vector3 start = dough.LocalScale();
    for (int pass = 1; pass <= 4; ++pass) {
        Pass();
        EXPECT_EQ(kitchen()->Passes(), pass);
    }
    EXPECT_EQ(kitchen()->Step(), 0) << "four passes do not finish the rolling";
    Pass();
    AdvanceSeconds(0.6);
    EXPECT_EQ(kitchen()->Passes(), 5);
    EXPECT_EQ(kitchen()->Step(), 1);
    EXPECT_FLOAT_EQ(dough.LocalScale().x, std::min(start.x + 5.0f, 8.0f));
    EXPECT_FLOAT_EQ(dough.LocalScale().y, start.y / 32.0f);
    // The drop area takes drops now; the pin is out of reach.
    EXPECT_EQ(kitchen()->toppingRange->Layer(), 0);
    EXPECT_EQ(kitchen()->rollingTransform->Layer(), engine::IGNORE_RAYCAST_LAYER);
    // One slot in use: its selector stops in the middle of the row.
    const Vector3 local = GetScene().FindWithTag(Tags::TOPPING_SELECT_1)->transform().LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 10.0f, 1e-4f);
    EXPECT_NEAR(local.z, -9.0f, 1e-4f);
    EXPECT_EQ(Label(1), "4");

    // The pin no longer moves with a drag, and more passes would not advance the game again.
    const Vector3 pinAt = kitchen()->PinPosition();
    KitchenDrag(Pin(), Dough(), 0.3);
    EXPECT_NEAR((kitchen()->PinPosition() - pinAt).Magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(kitchen()->Step(), 1);
}

// The pin's collider reaches the dough at every thickness the passes leave: each pass halves it,
// and a pin that rode over a thin dough would leave the rolling unfinishable.
TEST_F(Kitchen, EveryPassCountsHoweverThinTheDough) {
    Open(ONE_TOPPING_STAGE);
    const auto* pin = kitchen()->rollingTransform->GetComponent<engine::BoxCollider>();
    const auto* dough = kitchen()->dougTransform->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(pin && dough);
    const float base = dough->Bounds().Min().y;
    const float thickness = dough->Bounds().Size().y;
    for (int pass = 1; pass <= 5; ++pass) {
        Pass();
        AdvanceSeconds(0.3);  // the dough has thinned
        EXPECT_EQ(kitchen()->Passes(), pass);
    }
    // From the first thickness down to none at all: the pin's collider spans the dough's base.
    EXPECT_LT(pin->Bounds().Min().y, base);
    EXPECT_GT(pin->Bounds().Max().y, base + thickness);
}

// A pin swept across the dough within one frame is never seen inside it by the physics, which
// looks once per fixed step.
TEST_F(Kitchen, APinFlungAcrossTheDoughInOneFrameStillCountsAPass) {
    Open(ONE_TOPPING_STAGE);
    const Vector2 pin = Pin();
    const Vector2 far = Dough() + (Dough() - pin);
    Press(pin);
    AdvanceFrames(1);
    MoveTo(far);
    AdvanceFrames(3);
    Release();
    AdvanceFrames(2);
    EXPECT_GT(std::abs(kitchen()->PinPosition().z - lay::KITCHEN.z - lay::KITCHEN_PIN_START_Z), 9.0f)
        << "the pin went to the far end";
    EXPECT_EQ(kitchen()->Passes(), 1);
    // And back, just as fast.
    Press(far);
    AdvanceFrames(1);
    MoveTo(pin);
    AdvanceFrames(3);
    Release();
    AdvanceFrames(2);
    EXPECT_EQ(kitchen()->Passes(), 2);
}

// A finger that is already moving on the frame after it pressed the pin still takes hold of it.
TEST_F(Kitchen, AQuickFingerTakesHoldOfThePin) {
    Open(ONE_TOPPING_STAGE);
    const Vector2 pin = Pin();
    Press(pin);
    for (int i = 1; i <= 24; ++i) MoveTo(pin + Vector2{0.0f, 0.025f * i});
    Release();
    AdvanceFrames(2);
    EXPECT_EQ(kitchen()->Passes(), 1);
}

TEST_F(Kitchen, APressShorterThanAFramePicksNothing) {
    Open(ONE_TOPPING_STAGE);
    Roll(5);
    // Down and up between two frames.
    GetInput().BeginFrame();
    GetInput().PointerDown({Selector(1).x * GetInput().ScreenWidth(), Selector(1).y * GetInput().ScreenHeight()});
    GetInput().PointerUp();
    GetScene().Frame(FRAME);
    AdvanceFrames(2);
    EXPECT_EQ(PiecesIn(1), 0u);
    EXPECT_EQ(Remaining(1), 4);
}

// Slots can be finished in any order; each label counts down and the slot's record fills entry by
// entry with where the piece lies on the dough.
TEST_F(Kitchen, PlacesEachSlotInAnyOrderAndRecordsEveryPiece) {
    Open(TWO_TOPPING_STAGE);
    Roll(5);
    ASSERT_EQ(kitchen()->Selectors().size(), 2u);
    EXPECT_EQ(Label(1), "4");
    EXPECT_EQ(Label(2), "5");

    const Vector2 offsets[] = {{-0.15f, 0.1f}, {0.15f, 0.1f}, {0.0f, -0.1f}, {-0.1f, -0.1f}, {0.1f, 0.0f}};
    for (int i = 0; i < 5; ++i) {
        PlaceOn(2, offsets[i]);
        EXPECT_EQ(Remaining(2), 4 - i);
        EXPECT_EQ(Label(2), std::to_string(4 - i));
    }
    AdvanceSeconds(0.6);
    EXPECT_EQ(kitchen()->Step(), 2) << "slot 2 finished first";
    for (int i = 0; i < 4; ++i) PlaceOn(1, offsets[i] * 0.5f);
    EXPECT_EQ(Label(1), "0");
    EXPECT_EQ(PiecesIn(1), 4u);
    EXPECT_EQ(PiecesIn(2), 5u);

    const Store::CreatedPizza& record = kitchen()->Record();
    ASSERT_EQ(record.topping1.size(), 4u);
    ASSERT_EQ(record.topping2.size(), 5u);
    EXPECT_TRUE(record.topping3.empty());
    // A piece is recorded where it lies in its container, on the dough and at its slot's height.
    const std::vector<Store::CreatedTopping>* slots[] = {&record.topping1, &record.topping2};
    for (int s = 0; s < 2; ++s) {
        for (const Store::CreatedTopping& piece : *slots[s]) {
            EXPECT_LT(std::hypot(piece.posX, piece.posZ), lay::KITCHEN_DROP_RADIUS);
            EXPECT_NEAR(piece.posY + lay::KITCHEN_DOUGH.y, 0.5f + 0.1f * s, 1e-3f);
        }
    }
    // The pieces differ: each drop landed where the pointer let go.
    EXPECT_NE(record.topping2[0], record.topping2[1]);
    EXPECT_LT(record.topping2[0].posX, record.topping2[1].posX);
}

TEST_F(Kitchen, ADropOutsideTheDoughDiscardsThePieceAndKeepsTheCount) {
    Open(ONE_TOPPING_STAGE);
    Roll(5);
    // On the worktop, beside the dough.
    KitchenDrag(Selector(1), {0.03f, 0.5f}, 0.3);
    AdvanceFrames(2);
    EXPECT_EQ(PiecesIn(1), 0u);
    EXPECT_EQ(Remaining(1), 4);
    EXPECT_EQ(Label(1), "4");
    PlaceOn(1, {0.1f, 0.05f});
    EXPECT_EQ(Remaining(1), 3);
    EXPECT_NE(kitchen()->Record().topping1[0], Store::CreatedTopping{}) << "the next piece fills the first entry";
}

// The dough's trigger stands over the drop area; pointer rays hit triggers, so on the default layer
// it would take every drop and turn it into a discard.
TEST_F(Kitchen, ADropOverTheDoughLandsWhereThePointerIs) {
    Open(ONE_TOPPING_STAGE);
    Roll(5);
    EXPECT_EQ(kitchen()->dougTransform->Layer(), engine::IGNORE_RAYCAST_LAYER);
    const Vector2 target = Dough() + Vector2{0.12f, -0.08f};
    PlaceOn(1, {0.12f, -0.08f});
    ASSERT_EQ(Remaining(1), 3);
    const Store::CreatedTopping& piece = kitchen()->Record().topping1[0];
    const Vector3 world = kitchen()->DoughPosition() + Vector3{piece.posX, piece.posY, piece.posZ};
    const Vector2 shown = ViewportOfWorld(world);
    EXPECT_NEAR(shown.x, target.x, 0.005f);
    EXPECT_NEAR(shown.y, target.y, 0.005f);
}

// A finished slot's selector slides away over 0.5 s; a piece taken from it meanwhile had no entry
// left in the slot's record.
TEST_F(Kitchen, AFinishedSelectorCannotBeUsedWhileItSlidesAway) {
    Open(TWO_TOPPING_STAGE);
    Roll(5);
    for (int i = 0; i < 3; ++i) PlaceOn(1, {-0.1f + 0.1f * i, 0.1f});
    const Vector2 selector = Selector(1);
    PlaceOn(1, {0.0f, -0.1f});
    EXPECT_EQ(GetScene().FindWithTag(Tags::TOPPING_SELECT_1)->Layer(), engine::IGNORE_RAYCAST_LAYER)
        << "out of reach at once";
    // Straight back to where the selector was, before it has gone.
    KitchenDrag(selector, Dough() + Vector2{0.1f, -0.1f}, 0.1);
    EXPECT_EQ(PiecesIn(1), 4u);
    EXPECT_EQ(kitchen()->Record().topping1.size(), 4u);
    EXPECT_EQ(Remaining(1), 0);
}

TEST_F(Kitchen, BakesToTheEndThenTheButtonLeadsToTheStartPanel) {
    Open(ONE_TOPPING_STAGE);
    Roll(5);
    for (int i = 0; i < 4; ++i) PlaceOn(1, {-0.15f + 0.1f * i, 0.05f});
    // The last selector slides out in 0.5 s; the bake takes 8.5 s more.
    AdvanceSeconds(8.5);
    EXPECT_FALSE(kitchen()->NextButtonShown());
    AdvanceSeconds(1.0);
    ASSERT_TRUE(kitchen()->NextButtonShown());
    EXPECT_EQ(GetGame().makePizzaCamera->priority, Game::CAMERA_PRIORITY_LIVE);
    EXPECT_TRUE(kitchen()->completeDougTransform->ActiveSelf());
    EXPECT_FALSE(kitchen()->dougTransform->ActiveSelf());
    EXPECT_EQ(Saved(ONE_TOPPING_STAGE), kitchen()->Record()) << "handed to the controller";

    Tap(ViewportOf(*kitchen()->nextButton));
    AdvanceFrames(2);
    EXPECT_FALSE(GetGame().makePizzaPanel->IsOpen());
    EXPECT_TRUE(GetGame().gameStartPanel->IsOpen());
    EXPECT_EQ(kitchen(), nullptr) << "the kitchen closes with its panel";
}

// The record reaches the save within a second, and after a restart the field's pizzas of the stage
// wear the same pieces in the same places.
TEST_F(Kitchen, TheFieldsPizzasWearThePlacedPiecesAfterARestart) {
    Open(ONE_TOPPING_STAGE);
    ASSERT_TRUE(PlayKitchen());
    const Store::CreatedPizza made = kitchen()->Record();
    ASSERT_EQ(made.topping1.size(), 4u);
    AdvanceSeconds(1.0);
    const auto saved = nlohmann::json::parse(engine::PlayerPrefs::GetString("PermanentStore", "{}"));
    ASSERT_EQ(saved["createdPizzaList"][ONE_TOPPING_STAGE]["topping1"].size(), 4u) << saved.dump();

    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(DataDir().string());
    Load();
    ASSERT_EQ(Saved(ONE_TOPPING_STAGE), made);
    int pizzaIndex = -1;
    for (const auto& definition : MasterData::PizzasOfStage()[ONE_TOPPING_STAGE]) {
        if (definition.appearanceIndex == ONE_TOPPING_STAGE) pizzaIndex = definition.pizzasIndex;
    }
    ASSERT_GE(pizzaIndex, 0);
    engine::GameObject& pizza = GetGame().InstantiatePizza(pizzaIndex, nullptr, false);
    engine::Transform* slot1 = pizza.transform().Find("Topping Slot 1");
    ASSERT_NE(slot1, nullptr);
    ASSERT_EQ(slot1->ChildCount(), made.topping1.size());
    for (size_t i = 0; i < made.topping1.size(); ++i) {
        const Vector3 at = slot1->GetChild(i).LocalPosition();
        EXPECT_NEAR(at.x, made.topping1[i].posX, 1e-4f);
        EXPECT_NEAR(at.z, made.topping1[i].posZ, 1e-4f);
    }
}

}  // namespace
