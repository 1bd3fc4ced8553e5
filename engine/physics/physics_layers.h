#pragma once
// Layers are GameObject::Layer() values 0..31; a layer mask has bit n set for layer n.
#include <cstdint>

namespace engine {

constexpr int LAYER_COUNT = 32;
// Objects on this layer are not hit by pointer rays (the default ray mask leaves it out).
constexpr int IGNORE_RAYCAST_LAYER = 2;
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ALL_LAYERS & ~(1u << IGNORE_RAYCAST_LAYER);

constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < LAYER_COUNT ? 1u << layer : 0u; }

}  // namespace engine
