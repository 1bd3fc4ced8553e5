#include "scene/prefabs/items.h"

#include <functional>
#include <iterator>
#include <string>

#include "core/scene_names.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/model_builder.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/items/pizza_complete.h"
#include "game_objects/items/topping.h"
#include "game_objects/items/wheat_package.h"
#include "game_objects/make_pizza/pizza.h"
#include "scene/palette.h"

namespace scene::models {

using engine::Color;
using engine::GameObject;
using engine::ModelBuilder;
using engine::PrimitiveMesh;
using engine::Scene;
using engine::Transform;
namespace pal = scene::palette;

namespace {

// An item is named after its tag: the areas and the backpack recognise what lands in them by tag.
// The trigger sphere is what a receiving area sees.
constexpr float ITEM_TRIGGER_RADIUS = 0.35f;

// Every item carries its FactoryDistribution; `build` adds the model and the item's own parts.
engine::Prefab ItemPrefab(const char* tag, std::function<void(ModelBuilder&, GameObject&)> build) {
    // The tag is copied into a string and the callback captured by value, because the factory runs
    // later and possibly many times.
    return {tag, [name = std::string(tag), build](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateGameObject(name, parent);
                root.SetTag(name);
                ModelBuilder m(scene, root.transform());
                // Runs before the collider and FactoryDistribution exist, so a callback can't look
                // those up on the root; the name and tag are already set.
                build(m, root);
                auto& collider = root.AddComponent<engine::SphereCollider>();
                collider.radius = ITEM_TRIGGER_RADIUS;
                // Raised by half the radius, 0.175, so the sphere spans -0.175 to 0.525 in height
                // and surrounds a model that stands on the origin.
                collider.center = {0, ITEM_TRIGGER_RADIUS * 0.5f, 0};
                collider.isTrigger = true;
                root.AddComponent<GameObjects::FactoryDistribution>();
                return root;
            }};
}

}  // namespace

Color ToppingColor(int toppingIndex) {
    // The lower bound is tested first, so -1 gives white without touching the table; the cast
    // keeps the other comparison signed.
    return toppingIndex >= 0 && toppingIndex < static_cast<int>(std::size(pal::TOPPINGS)) ? pal::TOPPINGS[toppingIndex]
                                                                                          : Color::White();
}

engine::Prefab WheatPackagePrefab() {
    return ItemPrefab(Tags::WHEAT_PACKAGE, [](ModelBuilder& m, GameObject& root) {
        auto& package = root.AddComponent<WheatPackage>();
        GameObject& wheat = m.Group("Wheat");
        m.Push(wheat);
        m.Part(PrimitiveMesh::Box, {0, 0.09f, 0}, {0.5f, 0.18f, 0.36f}, pal::WHEAT);
        // The band is 0.02 taller and 0.02 deeper than the wheat box, so its faces stand proud
        // instead of coinciding with the box's and flickering.
        m.Part(PrimitiveMesh::Box, {0, 0.1f, 0}, {0.08f, 0.2f, 0.38f}, pal::WOOD_DARK);
        m.Pop();
        // Inside the mill the package turns into dough.
        GameObject& dough = m.Group("Doug");
        m.Push(dough);
        m.Part(PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {0.5f, 0.1f, 0.5f}, pal::DOUGH);
        m.Pop();
        // A new package shows its wheat alone. Both groups are stored on the component, so either
        // look can be switched as one object.
        dough.SetActive(false);
        package.Wheat = wheat;
        package.Doug = dough;
    });
}

engine::Prefab FlourPrefab() {
    return ItemPrefab(Tags::FLOUR, [](ModelBuilder& m, GameObject& root) {
        m.Part(PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {0.55f, 0.1f, 0.55f}, pal::DOUGH);
        root.AddComponent<Pizza>();
    });
}

namespace {

// A carried topping is the topping itself, as low as a dough so that a stack of them stays a
// stack of that topping: a tomato, a salami, a wedge of cheese.
void CarriedToppingModel(ModelBuilder& m, int toppingIndex) {
    const Color color = ToppingColor(toppingIndex);
    switch (toppingIndex) {
        case 0:  // salami: a short sausage lying across, its cut end showing
            m.Part(PrimitiveMesh::Capsule, {0, 0.08f, 0}, {0.16f, 0.2f, 0.16f}, color, {0, 0, 90});
            m.Part(PrimitiveMesh::Cylinder, {0.17f, 0.08f, 0}, {0.12f, 0.02f, 0.12f}, Color::Hex(0xE07A6A), {0, 0, 90});
            break;
        case 1:  // herb: a bunch of leaves
            m.Part(PrimitiveMesh::Sphere, {-0.1f, 0.07f, 0}, {0.2f, 0.13f, 0.16f}, color);
            m.Part(PrimitiveMesh::Sphere, {0.08f, 0.08f, 0.04f}, {0.2f, 0.15f, 0.16f}, color);
            m.Part(PrimitiveMesh::Sphere, {0.0f, 0.09f, -0.08f}, {0.18f, 0.14f, 0.16f}, pal::LEAF);
            break;
        case 2:  // cheese: a block with holes
            m.Part(PrimitiveMesh::Box, {0, 0.07f, 0}, {0.42f, 0.14f, 0.3f}, color);
            m.Part(PrimitiveMesh::Sphere, {0.12f, 0.14f, 0.05f}, {0.08f, 0.04f, 0.08f}, pal::CRUST);
            m.Part(PrimitiveMesh::Sphere, {-0.1f, 0.14f, -0.06f}, {0.06f, 0.04f, 0.06f}, pal::CRUST);
            break;
        case 3:  // tomato: round and red with a green top
            m.Part(PrimitiveMesh::Sphere, {0, 0.08f, 0}, {0.34f, 0.16f, 0.34f}, color);
            m.Part(PrimitiveMesh::Cylinder, {0, 0.16f, 0}, {0.1f, 0.02f, 0.1f}, pal::LEAF);
            break;
        case 4:  // onion: a pale bulb with a tip
            m.Part(PrimitiveMesh::Sphere, {0, 0.08f, 0}, {0.32f, 0.16f, 0.32f}, color);
            m.Part(PrimitiveMesh::Cone, {0, 0.15f, 0}, {0.08f, 0.06f, 0.08f}, Color::Hex(0xB8A6C9));
            break;
        case 5:  // paprika: a long pepper lying across, its stalk at one end
            m.Part(PrimitiveMesh::Capsule, {0, 0.08f, 0}, {0.18f, 0.19f, 0.18f}, color, {0, 0, 90});
            m.Part(PrimitiveMesh::Cylinder, {0.23f, 0.08f, 0}, {0.05f, 0.05f, 0.05f}, pal::LEAF, {0, 0, 90});
            break;
        default:
            m.Part(PrimitiveMesh::Sphere, {0, 0.08f, 0}, {0.32f, 0.16f, 0.32f}, color);
            break;
    }
}

}  // namespace

engine::Prefab CarryToppingPrefab(int toppingIndex) {
    return ItemPrefab(Tags::TOPPING, [toppingIndex](ModelBuilder& m, GameObject& root) {
        CarriedToppingModel(m, toppingIndex);
        root.AddComponent<GameObjects::Topping>().TypeIndex = toppingIndex;
    });
}

engine::Prefab PizzaPrefab() {
    return ItemPrefab(Tags::PIZZA, [](ModelBuilder& m, GameObject& root) {
        // Each layer is narrower than the one below and ends slightly higher, at 0.08, 0.09 and
        // 0.105, which leaves a ring of crust and of sauce in view.
        m.Part(PrimitiveMesh::Cylinder, {0, 0.04f, 0}, {0.6f, 0.08f, 0.6f}, pal::CRUST);
        m.Part(PrimitiveMesh::Cylinder, {0, 0.07f, 0}, {0.5f, 0.04f, 0.5f}, pal::SAUCE);
        m.Part(PrimitiveMesh::Cylinder, {0, 0.09f, 0}, {0.44f, 0.03f, 0.44f}, pal::CHEESE);
        root.AddComponent<GameObjects::PizzaComplete>();
    });
}

engine::Prefab ToppingPiecePrefab(int toppingIndex) {
    return {"ToppingPiece", [toppingIndex](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateGameObject("ToppingPiece", parent);
                ModelBuilder m(scene, root.transform());
                // Centred on the origin, reaching 0.15 above and below it, unlike the carried
                // items, which stand on theirs. Its diameter of 1 makes the object's scale its
                // width.
                m.CastShadows(false).Part(PrimitiveMesh::Cylinder, {0, 0, 0}, {1.0f, 0.3f, 1.0f},
                                          ToppingColor(toppingIndex));
                return root;
            }};
}

}  // namespace scene::models
