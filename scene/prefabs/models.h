#pragma once
// The factory's model templates, built from coloured primitive parts. Each function builds under
// `parent` and returns the model's root object, facing +z.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"

namespace scene::models {

engine::GameObject& Mill(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& PizzaFactory(engine::Scene& scene, engine::Transform& parent, engine::Color roof);
engine::GameObject& FactoryShop(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& PizzaShop(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& WheatGarden(engine::Scene& scene, engine::Transform& parent, float size, int stalksPerSide);
engine::GameObject& ToppingGarden(engine::Scene& scene, engine::Transform& parent, float size);
// A flat pad marking an area where the player stands; `label` says what happens there.
engine::GameObject& AreaPad(engine::Scene& scene, engine::Transform& parent, engine::Vector3 size, engine::Color color);
engine::GameObject& Floor(engine::Scene& scene, engine::Transform& parent, engine::Color grass);
engine::GameObject& Fence(engine::Scene& scene, engine::Transform& parent, float halfWidth, float halfDepth);
engine::GameObject& MinecartTrack(engine::Scene& scene, engine::Transform& parent, engine::Vector3 min, engine::Vector3 max);
engine::GameObject& Minecart(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& Tractor(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& Kitchen(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& Tree(engine::Scene& scene, engine::Transform& parent, float height);

// grade 0: on foot, 1: on a kick scooter, 2: on a bike. Parts that the animator moves are named
// "Body", "LegL", "LegR", "ArmL", "ArmR", "Wheels".
engine::GameObject& Baker(engine::Scene& scene, engine::Transform& parent, int grade);
engine::GameObject& Customer(engine::Scene& scene, engine::Transform& parent, engine::Color shirt);

// Item templates: what a player carries and a facility lays out.
engine::Prefab WheatPackagePrefab();
engine::Prefab FlourPrefab();
engine::Prefab CarryToppingPrefab(int toppingIndex);
engine::Prefab PizzaPrefab();
engine::Prefab ToppingPiecePrefab(int toppingIndex);
engine::Color ToppingColor(int toppingIndex);

}  // namespace scene::models
