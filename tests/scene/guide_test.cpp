// The guide on the real scene: from a game situation (a save as a player leaves it, then the
// opening), the step it points to and the place, as the state document shows them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/master_data.h"
#include "facility_scene_fixture.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/guide.h"

namespace {

using testing_support::FacilitySceneFixture;

// What the baker picks up by walking before the guide is read (a new stage starts with an empty
// backpack): wheat mown in the first gardens, everything lying at the mill or at the factories.
struct Carry {
    int wheat = 0;
    bool flour = false;
    bool pizzas = false;
};

struct GuideCase {
    const char* name;
    nlohmann::json save;  // null: a fresh save
    Carry carry;
    const char* step;
    const char* role;
    int index;
    bool atTheArea;  // the position is the area's middle; else a thing to take inside it
};

nlohmann::json Stage(int stageIndex, nlohmann::json changes = nlohmann::json::object()) {
    nlohmann::json save = {{"stageIndex", stageIndex},
                           {"stageIsInitialized", true},
                           {"mill", {{"isActive", true}}},
                           {"pizzasFactories",
                            nlohmann::json::array({{{"isActive", true}}, {{"isActive", true}}, {{"isActive", true}},
                                                   {{"isActive", true}}})}};
    // The second stage's shop sold out: the goal is what is left.
    if (stageIndex == 1) save["factoryShop"] = {{"grade", 6}};
    save.merge_patch(changes);
    return save;
}

class GuideSituations : public FacilitySceneFixture, public testing::WithParamInterface<GuideCase> {
protected:
    const GameObjects::Guide& Guide() { return *GetScene().FindObjectOfType<GameObjects::Guide>(); }
    const GameObjects::InteractionArea* Area(std::string_view role, int index) {
        for (const auto* area : GetScene().FindObjectsOfType<GameObjects::InteractionArea>()) {
            // The guide pays only at the factory shop's area.
            const bool shop = area->role != GameObjects::AreaRole::Contribution ||
                              area->target == GameObjects::ContributionTarget::FactoryShop;
            if (GameObjects::NameOf(area->role) == role && area->index == index && shop) return area;
        }
        return nullptr;
    }
    // Mows the stage's first wheat gardens row by row until `wheat` packages are on the back.
    void Harvest(int wheat) {
        for (int index = 0; index < 2; ++index) Mow(index, wheat);
        ASSERT_GE(Baker().CountOf(ItemType::Wheat), wheat);
    }
    void Mow(int index, int wheat) {
        const GameObjects::InteractionArea* garden = Area("wheatGarden", index);
        if (!garden || !garden->gameObject().ActiveInHierarchy()) return;
        const engine::Vector3 c = garden->transform().Position();
        const float halfX = garden->size.x * 0.5f - 0.2f;
        for (int row = 0; row < 8 && Baker().CountOf(ItemType::Wheat) < wheat; ++row) {
            const float z = c.z - garden->size.y * 0.5f + (static_cast<float>(row) + 0.5f) * garden->size.y / 8.0f;
            const float side = row % 2 ? 1.0f : -1.0f;
            WalkTo({c.x - side * halfX, 0.0f, z}, 10.0, 0.3);
            WalkTo({c.x + side * halfX, 0.0f, z}, 10.0, 0.3);
            AdvanceSeconds(0.5);
        }
    }
    // Walks over every item lying on the facility's places.
    void Collect(GameObjects::BaseFactory& facility, engine::GameObject& places) {
        for (int guard = 0; guard < 40; ++guard) {
            const auto items = ItemsToPickUp(facility, places);
            if (items.empty()) break;
            WalkTo(items.back()->transform().Position(), 10.0, 0.2f);
            AdvanceSeconds(0.3);
        }
        AdvanceSeconds(0.5);
        EXPECT_TRUE(ItemsToPickUp(facility, places).empty());
    }
    void PickUp(const Carry& carry) {
        if (carry.wheat > 0) Harvest(carry.wheat);
        if (carry.flour) Collect(Mill(), MillPlaces());
        for (int factory = 0; carry.pizzas && factory < 2; ++factory) Collect(Factory(factory), FactoryPlaces(factory));
    }
};

TEST_P(GuideSituations, PointsToTheNextUsefulStep) {
    const GuideCase& c = GetParam();
    if (c.save.is_null()) {
        StartStage(0);
    } else {
        StartSave(c.save);
    }
    PickUp(c.carry);
    AdvanceSeconds(0.5);
    const nlohmann::ordered_json guide = Guide().DumpState();
    ASSERT_TRUE(guide.is_object()) << "the field is open, so the guide shows";
    EXPECT_EQ(guide["step"], c.step) << guide.dump();
    EXPECT_EQ(guide["role"], c.role) << guide.dump();
    EXPECT_EQ(guide["index"], c.index) << guide.dump();
    const GameObjects::InteractionArea* area = Area(c.role, c.index);
    ASSERT_NE(area, nullptr) << c.role << " " << c.index;
    const engine::Vector3 middle = area->transform().Position();
    const float x = guide["position"][0].get<float>();
    const float z = guide["position"][2].get<float>();
    if (c.atTheArea) {
        EXPECT_NEAR(x, middle.x, 1e-3f) << guide.dump();
        EXPECT_NEAR(z, middle.z, 1e-3f) << guide.dump();
    } else {
        // A ripe plant or an item lying there: inside the area, with a little room for the model.
        EXPECT_LE(std::abs(x - middle.x), area->size.x * 0.5f + 0.5f) << guide.dump();
        EXPECT_LE(std::abs(z - middle.z), area->size.y * 0.5f + 0.5f) << guide.dump();
    }
}

const int MILL_FULL = 12;

INSTANTIATE_TEST_SUITE_P(
    Table, GuideSituations,
    testing::Values(
        // The nearer of the first stage's two fields.
        GuideCase{"FreshStage", nullptr, {}, "harvest", "wheatGarden", 1, false},
        GuideCase{"EnoughWheatToPayForTheMill", nullptr, {.wheat = 5}, "pay", "contribution", 0, true},
        GuideCase{"SomeWheatForTheMill", nullptr, {.wheat = 1}, "harvest", "wheatGarden", 0, false},
        GuideCase{"CarryingWheat", Stage(0), {.wheat = 3}, "feedMill", "millReceive", 0, true},
        GuideCase{"MillFull", Stage(0, {{"mill", {{"stock", {{"sources", MILL_FULL}}}}}}), {}, "collectFlour",
                  "millPickup", 0, true},
        GuideCase{"FlourWaiting", Stage(0, {{"mill", {{"stock", {{"distributions", 3}}}}}}), {}, "collectFlour",
                  "millPickup", 0, false},
        GuideCase{"FlourForTheGoal", Stage(0, {{"mill", {{"stock", {{"distributions", 3}}}}}}), {.flour = true},
                  "sell", "shopCounter", 0, true},
        GuideCase{"PizzasReady", Stage(1, {{"pizzasFactories", {{{"isActive", true}, {"stock", {{"distributions", 3}}}}}}}),
                  {}, "collectPizzas", "factoryPickup", 0, false},
        // The tomato pizzas are furthest behind (5 to sell, against 3 plain).
        GuideCase{"DoughForAFactory", Stage(1, {{"mill", {{"stock", {{"distributions", 2}}}}}}), {.flour = true},
                  "feedFactory", "factoryReceive", 1, true},
        GuideCase{"PizzasForTheGoal",
                  Stage(1, {{"pizzasFactories",
                             {{{"isActive", true}, {"stock", {{"distributions", 3}}}},
                              {{"isActive", true}, {"stock", {{"distributions", 5}}}}}}}),
                  {.pizzas = true}, "sell", "shopCounter", 0, true},
        GuideCase{"EnoughToPayTheNextStep",
                  Stage(1, {{"factoryShop", {{"grade", 2}}},
                            {"pizzasFactories", {{{"isActive", true}}, {{"isActive", false}}}}}),
                  {.wheat = 6}, "pay", "contribution", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacilitySceneFixture, TheGuideHidesWhileAPanelIsOpen) {
    LoadAtStage(0);
    AdvanceSeconds(1.0);
    const auto& guide = *GetScene().FindObjectOfType<GameObjects::Guide>();
    ASSERT_TRUE(GetGame().gameStartPanel->IsOpen());
    EXPECT_TRUE(guide.DumpState().is_null()) << "the start panel is open";
    PassOpening();
    EXPECT_FALSE(guide.DumpState().is_null()) << "the field is open";
}

}  // namespace
