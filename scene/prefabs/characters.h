#pragma once
// Models of who and what moves: the baker on each of the player's grades, customers and the
// helpers' vehicles. Each function builds under `parent` and returns the model's root object,
// facing +z.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace scene::models {

// grade 0: on foot, 1: on a kick scooter, 2: on a bike. A rider's person hangs under "Rider".
engine::GameObject& Baker(engine::Scene& scene, engine::Transform& parent, int grade);
// A customer of the shop, animated: it swings its limbs while "Is Walking" and gestures while
// "Is Talking" (the PizzasShopCustomer flags), and breathes otherwise.
engine::GameObject& Customer(engine::Scene& scene, engine::Transform& parent, engine::Color shirt);
// The shop's cook behind the counter, who gestures back while "Is Talking".
engine::GameObject& Shopkeeper(engine::Scene& scene, engine::Transform& parent);
// Gives a person model its walk, run and idle clips and the HumanAnimation that drives them.
// `prefix` is the path from `model` to the person's parts ("Rider/" for riders): "Body", "LegL",
// "LegR", "Body/ArmL", "Body/ArmR".
void AnimateHuman(engine::GameObject& model, const std::string& prefix);

// The worker who carries flour, animated as the baker on foot (HumanAnimation on the root).
engine::GameObject& Worker(engine::Scene& scene, engine::Transform& parent);

engine::GameObject& Minecart(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& Tractor(engine::Scene& scene, engine::Transform& parent);

}  // namespace scene::models
