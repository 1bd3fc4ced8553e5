// The guide on the real scene: from a game situation (a save as a player leaves it, then the
// opening), the step it points to and the place, as the state document shows them.
#include "game_objects/guide/guide.h"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "facility_scene_fixture.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/hud/game_start_panel.h"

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

class GuideFixture : public FacilitySceneFixture {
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
};

class GuideSituations : public GuideFixture, public testing::WithParamInterface<GuideCase> {
protected:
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

// The ground under a building's solid boxes, as a test of a point.
struct Footprint {
    std::vector<const engine::BoxCollider*> boxes;

    explicit Footprint(engine::GameObject& building) {
        std::vector<engine::BoxCollider*> found;
        building.GetComponentsInChildren<engine::BoxCollider>(found, true);
        for (const engine::BoxCollider* box : found) {
            if (!box->isTrigger) boxes.push_back(box);
        }
    }
    bool Contains(engine::Vector3 p) const {
        for (const engine::BoxCollider* box : boxes) {
            const engine::Vector3 local =
                box->transform().InverseTransformPoint({p.x, box->transform().Position().y, p.z}) - box->center;
            if (std::abs(local.x) < box->size.x * 0.5f && std::abs(local.z) < box->size.z * 0.5f) return true;
        }
        return false;
    }
    bool Crosses(engine::Vector3 a, engine::Vector3 b) const {
        for (int i = 0; i <= 50; ++i) {
            if (Contains(engine::Vector3::Lerp(a, b, static_cast<float>(i) / 50.0f))) return true;
        }
        return false;
    }
    engine::Vector3 Centre() const { return boxes.front()->transform().TransformPoint(boxes.front()->center); }
    float Radius() const {
        const engine::Vector3 size = boxes.front()->size;
        return 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
    }
};

engine::Vector3 PointOf(const nlohmann::json& p) {
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

class GuideOnTheGround : public GuideFixture {
protected:
    // Walks the mesh's way to `target`, as a player who knows the field would.
    void WalkAround(engine::Vector3 target) {
        std::array<engine::Vector3, 32> corners{};
        auto* nav = GetScene().GetSystem<engine::NavMeshSystem>();
        ASSERT_NE(nav, nullptr);
        const size_t count = nav->FindPath(PlayerPosition(), target, corners);
        ASSERT_GE(count, 2u);
        for (size_t i = 1; i < count; ++i) ASSERT_TRUE(WalkTo(corners[i], 20.0, 0.3f)) << "corner " << i;
    }
};

// The mill stands between the baker, behind it, and the flour on its far side: the arrow goes
// round it, and not one chevron lies on its roof.
TEST_F(GuideOnTheGround, TheArrowBendsRoundABuildingBetweenTheBakerAndThePlace) {
    StartSave(Stage(0, {{"mill", {{"stock", {{"distributions", 3}}}}}}));
    AdvanceSeconds(0.5);
    nlohmann::json guide = Guide().DumpState();
    ASSERT_EQ(guide["step"], "collectFlour") << guide.dump();
    const engine::Vector3 flour = PointOf(guide["position"]);
    const Footprint mill(Mill().gameObject());
    ASSERT_FALSE(mill.boxes.empty());
    ASSERT_FALSE(mill.Contains(flour));
    // Behind the mill, on the line from the flour through its middle.
    engine::Vector3 away = mill.Centre() - flour;
    away.y = 0.0f;
    const engine::Vector3 behind = mill.Centre() + away.Normalized() * (mill.Radius() + 1.2f);
    WalkAround(behind);
    AdvanceSeconds(0.3);
    guide = Guide().DumpState();
    ASSERT_EQ(guide["step"], "collectFlour") << guide.dump();
    const engine::Vector3 baker = PlayerPosition();
    ASSERT_TRUE(mill.Crosses(baker, flour)) << "the straight line runs through the mill";

    const nlohmann::json& path = guide["path"];
    const auto& points = path["points"];
    ASSERT_GE(points.size(), 3u) << path.dump();
    EXPECT_LT(engine::Vector3::Distance(PointOf(points.front()), {baker.x, 0.0f, baker.z}), 0.05f) << path.dump();
    EXPECT_LT(engine::Vector3::Distance(PointOf(points.back()), {flour.x, 0.0f, flour.z}), 0.05f) << path.dump();
    const float straight = engine::Vector3::Distance({baker.x, 0.0f, baker.z}, {flour.x, 0.0f, flour.z});
    EXPECT_GT(path["length"].get<float>(), straight + 0.5f) << path.dump();
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_FALSE(mill.Crosses(PointOf(points[i - 1]), PointOf(points[i]))) << "segment " << i << " " << path.dump();
    }
    int shown = 0;
    for (const auto& chevron : Guide().chevrons) {
        if (!chevron->ActiveInHierarchy()) continue;
        ++shown;
        EXPECT_FALSE(mill.Contains(chevron->transform().Position())) << "chevron " << shown << " " << path.dump();
    }
    EXPECT_GE(shown, 3);
}

// The way is searched again once the baker has walked a fair way, not in every frame.
TEST_F(GuideOnTheGround, TheWayIsSearchedAgainOnlyAfterAWalk) {
    StartStage(0);
    AdvanceSeconds(0.5);
    ASSERT_EQ(Guide().DumpState()["step"], "harvest");
    const int before = Guide().DumpState()["path"]["searches"].get<int>();
    AdvanceSeconds(1.0);
    EXPECT_EQ(Guide().DumpState()["path"]["searches"].get<int>(), before) << "standing still";
    const double time = GetScene().GetTime().time;
    ASSERT_TRUE(WalkTo(PlayerPosition() + engine::Vector3{4.0f, 0.0f, 0.0f}, 10.0, 0.3f));
    const double frames = (GetScene().GetTime().time - time) * 60.0;
    const int searches = Guide().DumpState()["path"]["searches"].get<int>() - before;
    EXPECT_GE(searches, 2) << "over 4 m";
    EXPECT_LE(searches * 5, frames) << searches << " searches over 4 m in " << frames << " frames";
}

// Standing at the place, the marker over it would stand over the baker and the stack on their
// back: it has shrunk away there, and is full size from a few steps off.
TEST_F(GuideOnTheGround, TheMarkerShrinksAwayOverTheBakerAtThePlace) {
    StartSave(Stage(1, {{"pizzasFactories",
                         {{{"isActive", true}, {"stock", {{"distributions", 3}}}},
                          {{"isActive", true}, {"stock", {{"distributions", 5}}}}}}}));
    for (int factory = 0; factory < 2; ++factory) Collect(Factory(factory), FactoryPlaces(factory));
    AdvanceSeconds(0.3);
    nlohmann::json guide = Guide().DumpState();
    ASSERT_EQ(guide["step"], "sell") << guide.dump();
    const engine::Vector3 counter = PointOf(guide["position"]);
    ASSERT_GT(engine::Vector3::Distance(PlayerPosition(), counter), GameObjects::Guide::MARKER_FADE_FROM);
    EXPECT_EQ(guide["marker"]["shown"], true) << guide.dump();
    EXPECT_FLOAT_EQ(guide["marker"]["scale"].get<float>(), 1.0f) << guide.dump();
    WalkAround(counter);
    AdvanceFrames(2);
    guide = Guide().DumpState();
    ASSERT_EQ(guide["step"], "sell") << "pizzas are still on the back " << guide.dump();
    EXPECT_EQ(guide["marker"]["shown"], false) << guide.dump();
    EXPECT_EQ(guide["marker"]["scale"].get<float>(), 0.0f) << guide.dump();
    EXPECT_FALSE(Guide().marker->ActiveInHierarchy());
    EXPECT_TRUE(Guide().ring->ActiveInHierarchy()) << "the ring lies flat under the baker";
}

}  // namespace
