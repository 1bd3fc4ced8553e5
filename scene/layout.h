#pragma once
// Every position of the factory in one table. World units are metres; +x right, +z away from the
// camera. The play area is a 22 x 34 field; the make-pizza kitchen stands apart, off the field.
#include <array>

#include "engine/math/vector.h"

namespace scene::layout {

using engine::Vector3;

constexpr float FIELD_HALF_WIDTH = 11.0f;
constexpr float FIELD_HALF_DEPTH = 17.0f;
constexpr float WALL_HEIGHT = 1.2f;

constexpr Vector3 PLAYER_START{0.0f, 0.0f, -3.0f};

// The player's camera: behind and above, looking down the field.
constexpr Vector3 MAIN_CAMERA_OFFSET{0.0f, 22.0f, -15.0f};
constexpr float MAIN_CAMERA_FOV = 55.0f;

constexpr Vector3 MILL{-6.5f, 0.0f, 2.5f};
constexpr Vector3 MILL_RECEIVE_AREA{-6.5f, 0.0f, -0.2f};
constexpr Vector3 MILL_DISTRIBUTION_AREA{-3.9f, 0.0f, 1.2f};
constexpr Vector3 MILL_CONTRIBUTION_AREA{-3.9f, 0.0f, 3.8f};

constexpr Vector3 FACTORY_SHOP{3.5f, 0.0f, 2.5f};
constexpr Vector3 FACTORY_SHOP_CONTRIBUTION_AREA{3.5f, 0.0f, -0.1f};

constexpr int PIZZA_FACTORY_COUNT = 4;
constexpr std::array<Vector3, PIZZA_FACTORY_COUNT> PIZZA_FACTORIES{{
    {-7.5f, 0.0f, 9.5f}, {-2.5f, 0.0f, 9.5f}, {2.5f, 0.0f, 9.5f}, {7.5f, 0.0f, 9.5f}}};
// Offsets from a factory: where items are handed in, where pizzas come out, where it is upgraded.
constexpr Vector3 FACTORY_RECEIVE_OFFSET{-0.9f, 0.0f, -2.4f};
constexpr Vector3 FACTORY_DISTRIBUTION_OFFSET{0.9f, 0.0f, -2.4f};
constexpr Vector3 FACTORY_CONTRIBUTION_OFFSET{0.0f, 0.0f, 2.3f};

// The shop's front faces the field. The player serves from the left of the counter; customers
// queue along the front from the right, one step apart, the first position at the counter.
constexpr Vector3 PIZZA_SHOP{5.0f, 0.0f, 14.8f};
constexpr Vector3 PIZZA_SHOP_COUNTER_AREA{1.6f, 0.0f, 13.3f};
constexpr std::array<Vector3, 4> CUSTOMER_POSITIONS{{
    {3.5f, 0.0f, 12.5f}, {4.9f, 0.0f, 12.2f}, {6.3f, 0.0f, 12.2f}, {7.7f, 0.0f, 12.2f}}};
constexpr Vector3 CUSTOMER_EXIT{10.2f, 0.0f, 11.0f};

constexpr int WHEAT_GARDEN_COUNT = 4;
constexpr std::array<Vector3, WHEAT_GARDEN_COUNT> WHEAT_GARDENS{{
    {-6.8f, 0.0f, -7.0f}, {-2.3f, 0.0f, -7.0f}, {-6.8f, 0.0f, -11.8f}, {-2.3f, 0.0f, -11.8f}}};
constexpr float WHEAT_GARDEN_SIZE = 4.0f;
constexpr int WHEAT_STALKS_PER_SIDE = 4;

// Two gardens for each of the three topping slots, in slot order.
constexpr int TOPPING_GARDENS_PER_SLOT = 2;
constexpr std::array<std::array<Vector3, TOPPING_GARDENS_PER_SLOT>, 3> TOPPING_GARDENS{{
    {{{3.0f, 0.0f, -6.4f}, {3.0f, 0.0f, -9.8f}}},
    {{{6.4f, 0.0f, -6.4f}, {6.4f, 0.0f, -9.8f}}},
    {{{4.7f, 0.0f, -13.4f}, {8.1f, 0.0f, -13.4f}}}}};
constexpr float TOPPING_GARDEN_SIZE = 2.8f;

// The minecart runs on a loop from the wheat fields up to the mill.
constexpr Vector3 MINECART_TRACK_MIN{-9.8f, 0.0f, -14.5f};
constexpr Vector3 MINECART_TRACK_MAX{-9.0f, 0.0f, 1.5f};
constexpr Vector3 TRACTOR_HOME{-4.5f, 0.0f, -15.2f};
constexpr Vector3 TRACTOR_GRID_ORIGIN{-8.6f, 0.0f, -15.4f};

constexpr Vector3 WORKER_MILL_SPOT{-3.9f, 0.0f, 0.2f};
constexpr Vector3 WORKER_HOME{0.0f, 0.0f, 5.6f};

// The make-pizza kitchen, away from the field so that it never shows in the field's view.
constexpr Vector3 KITCHEN{0.0f, 0.0f, 60.0f};
constexpr Vector3 KITCHEN_ROLLING_OFFSET{0.0f, 1.0f, 0.0f};
constexpr Vector3 KITCHEN_OVEN_OFFSET{3.2f, 0.0f, 1.6f};
constexpr Vector3 KITCHEN_CAMERA1_OFFSET{0.0f, 4.6f, -3.2f};  // over the board, rolling
constexpr Vector3 KITCHEN_CAMERA2_OFFSET{0.0f, 3.6f, -0.9f};  // straight above, toppings
constexpr Vector3 KITCHEN_CAMERA3_OFFSET{1.2f, 2.6f, -2.4f};  // at the oven

}  // namespace scene::layout
