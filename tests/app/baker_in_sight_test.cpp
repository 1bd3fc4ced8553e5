// Whatever stands between the camera and the baker fades, not only the buildings: a tree, a
// customer, the shopkeeper and the helpers' models (tractor, minecart, worker) are put on the line
// from the follow camera to the baker where it stands, at two places of the field. In the first
// frame they hide part of the baker (player.visible counts them), a fraction of a second later they
// are see-through and the baker is in full sight; moved away, they come back. The real factory
// scene, headless, the baker walked there by a held drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/game/game.h"
#include "game_objects/shop/pizzas_shop_customer.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "support/factory_scene_harness.h"

namespace {

using engine::Vector3;
using nlohmann::ordered_json;

enum class Occluder { Tree, Customer, Shopkeeper, Tractor, Minecart, Worker };

struct Placement {
    std::string name;
    Occluder occluder;
    Vector3 baker;   // where the baker stands
    float distance;  // how far in front of the baker, toward the camera, the occluder stands
};
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

Vector3 Point(const ordered_json& p) {
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

class BakerInSight : public ::testing::TestWithParam<Placement> {
protected:
    testing_support::FactorySceneHarness h;

    // The model as the scene builds it, found by its name, switched off objects too; a helper's model is taken out of
    // its helper (not bought in the first stage) and stands on its own.
    static engine::GameObject* Named(engine::Transform& under, const std::string& name) {
        if (under.gameObject().Name() == name) return &under.gameObject();
        for (engine::Transform* child : under.Children()) {
            if (engine::GameObject* found = Named(*child, name)) return found;
        }
        return nullptr;
    }
    engine::GameObject* Model(Occluder occluder) {
        static const char* const NAMES[] = {"Tree",         "Customer",      "Shopkeeper",
                                            "TractorModel", "MinecartModel", "WorkerModel"};
        if (occluder == Occluder::Customer) {
            // The first stage's queue waits out of sight for something to sell: one steps out.
            const auto queue = h.GetScene().FindObjectsOfType<GameObjects::PizzasShopCustomer>(true);
            if (queue.empty()) return nullptr;
            queue.front()->gameObject().SetActive(true);
            return &queue.front()->gameObject();
        }
        // The tractor is made when it is bought.
        if (occluder == Occluder::Tractor) h.GetGame().tractorPrefab.build(h.GetScene(), nullptr);
        engine::GameObject* model = nullptr;
        for (engine::GameObject* root : h.GetScene().Roots()) {
            if (!model) model = Named(root->transform(), NAMES[static_cast<int>(occluder)]);
        }
        const bool helper =
            occluder == Occluder::Tractor || occluder == Occluder::Minecart || occluder == Occluder::Worker;
        if (model && helper) model->transform().SetParent(nullptr, true);
        return model;
    }

    // Puts `model` on the ground `distance` in front of the baker on the way to the camera, and
    // holds it there against whatever moves it (a customer walks the queue).
    void Stand(engine::GameObject& model, float distance) {
        const ordered_json state = app::DumpRunState(h.GetScene());
        const Vector3 eye = Point(state["camera"]["position"]);
        const Vector3 baker = Point(state["player"]["position"]);
        Vector3 toward = eye - baker;
        toward.y = 0.0f;
        engine::Tweens(h.GetScene()).Kill(model.transform());
        model.transform().SetPosition(baker + toward.Normalized() * distance);
    }
    float Visible() { return app::DumpRunState(h.GetScene())["player"]["visible"].get<float>(); }
    // The least opacity among the model's meshes.
    static float Opacity(engine::GameObject& model) {
        std::vector<engine::MeshRenderer*> meshes;
        model.GetComponentsInChildren(meshes);
        float least = 1.0f;
        for (const auto* mesh : meshes) least = std::min(least, mesh->material.color.a);
        return least;
    }
};

TEST_P(BakerInSight, WhatStandsInFrontOfTheBakerFadesAndComesBack) {
    const Placement& p = GetParam();
    h.StartStage(0);
    ASSERT_TRUE(h.WalkTo(p.baker, 30.0, 0.3f)) << p.name;
    h.AdvanceSeconds(0.8);  // the camera settles behind the baker
    ASSERT_GE(Visible(), 0.99f) << "in the open first";
    engine::GameObject* model = Model(p.occluder);
    ASSERT_NE(model, nullptr) << p.name;

    Stand(*model, p.distance);
    h.AdvanceFrames(1);
    EXPECT_LT(Visible(), 0.99f) << p.name << " hides part of the baker before it fades";
    for (int frame = 0; frame < 36; ++frame) {
        Stand(*model, p.distance);
        h.AdvanceFrames(1);
    }
    EXPECT_GE(Visible(), 0.99f) << p.name << " faded";
    EXPECT_LT(Opacity(*model), 0.5f) << p.name;

    // Away to the side again: opaque once more.
    const Vector3 aside = h.PlayerPosition() + Vector3{6.0f, 0.0f, 0.0f};
    for (int frame = 0; frame < 36; ++frame) {
        engine::Tweens(h.GetScene()).Kill(model->transform());
        model->transform().SetPosition(aside);
        h.AdvanceFrames(1);
    }
    EXPECT_NEAR(Opacity(*model), 1.0f, 1e-3f) << p.name;
}

// The baker's start, in the open, and the lane beside the wheat fields.
constexpr Vector3 OPEN{0.0f, 0.0f, -3.0f};
constexpr Vector3 LANE{-1.0f, 0.0f, -10.0f};

INSTANTIATE_TEST_SUITE_P(Placements, BakerInSight,
                         ::testing::Values(Placement{"TreeInTheOpen", Occluder::Tree, OPEN, 1.2f},
                                           Placement{"TreeOnTheLane", Occluder::Tree, LANE, 2.0f},
                                           Placement{"Customer", Occluder::Customer, OPEN, 0.9f},
                                           Placement{"Shopkeeper", Occluder::Shopkeeper, LANE, 0.9f},
                                           Placement{"Tractor", Occluder::Tractor, LANE, 1.4f},
                                           Placement{"Minecart", Occluder::Minecart, OPEN, 0.8f},
                                           Placement{"Worker", Occluder::Worker, LANE, 0.9f}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

// While the baker sells, the buyer at the counter stays in sight too: a tree put on the line from
// the camera to the buyer's place (not to the baker) fades while she stands in the counter's area,
// and comes back once she has walked off and the hold is over.
TEST(CustomersInSight, WhatHidesTheBuyerFadesWhileTheBakerSells) {
    testing_support::FactorySceneHarness h;
    h.StartStage(0);
    const auto dump = [&h] { return app::DumpRunState(h.GetScene()); };
    Vector3 counter{};
    const ordered_json start = dump();
    for (const auto& area : start["world"]["areas"]) {
        if (area["role"] == "shopCounter") counter = Point(area["position"]);
    }
    ASSERT_TRUE(h.WalkTo(counter, 30.0, 0.3f));
    h.AdvanceSeconds(0.8);
    EXPECT_GE(dump()["player"]["keptInSight"].get<int>(), 1) << "the counter's line is kept in sight";

    const auto* line = h.GetScene().FindObjectOfType<GameObjects::PizzasShopCustomers>();
    ASSERT_NE(line, nullptr);
    engine::GameObject* tree = nullptr;
    const auto find = [&tree](const auto& self, engine::Transform& under) -> void {
        if (tree) return;
        if (under.gameObject().Name() == "Tree") tree = &under.gameObject();
        for (engine::Transform* child : under.Children()) self(self, *child);
    };
    for (engine::GameObject* root : h.GetScene().Roots()) find(find, root->transform());
    ASSERT_NE(tree, nullptr);
    const auto standBeforeBuyer = [&] {
        const Vector3 eye = Point(dump()["camera"]["position"]);
        const Vector3 buyer = line->BuyerPlace() + Vector3{0.0f, 1.0f, 0.0f};
        Vector3 toward = eye - buyer;
        toward.y = 0.0f;
        tree->transform().SetPosition(Vector3{buyer.x, 0.0f, buyer.z} + toward.Normalized() * 1.5f);
    };
    const auto opacity = [&] {
        std::vector<engine::MeshRenderer*> meshes;
        tree->GetComponentsInChildren(meshes);
        float least = 1.0f;
        for (const auto* mesh : meshes) least = std::min(least, mesh->material.color.a);
        return least;
    };
    for (int frame = 0; frame < 36; ++frame) {
        standBeforeBuyer();
        h.AdvanceFrames(1);
    }
    EXPECT_LT(opacity(), 0.5f) << "a tree before the buyer fades while the baker sells";

    ASSERT_TRUE(h.WalkTo(counter + Vector3{0.0f, 0.0f, -7.0f}, 30.0, 0.5f));
    for (int frame = 0; frame < 48; ++frame) {
        standBeforeBuyer();
        h.AdvanceFrames(1);
    }
    EXPECT_EQ(dump()["player"]["keptInSight"].get<int>(), 0);
    EXPECT_NEAR(opacity(), 1.0f, 1e-3f) << "the baker gone from the counter, the tree is itself again";
}
