/*
 * Gathers the scene's colours as compile-time constants, so models, effects and UI refer to a
 * colour by name and a change here reaches its users on the next build. Hex takes the RGB value
 * and, where given, an alpha as its second argument. The arrays are looked up by index, so the
 * order of their entries carries meaning: reordering one recolours what an index stands for, and
 * an index past the last entry reads outside the array. A constant used inside another must be
 * declared above it.
 */
#pragma once
// The factory's colours: warm, clear and readable on a small screen.
#include "engine/math/vector.h"

namespace scene::palette {

using engine::Color;

// The three grass colours also form STAGE_FLOORS below, so editing one changes a floor too.
constexpr Color GRASS = Color::Hex(0x8CCB5E);
constexpr Color GRASS_ALT = Color::Hex(0xD9C27E);
constexpr Color GRASS_ALT2 = Color::Hex(0x9FC7A8);
constexpr Color PATH = Color::Hex(0xEED9A8);
constexpr Color SOIL = Color::Hex(0x8A5A3C);
constexpr Color SOIL_DARK = Color::Hex(0x6E4630);
constexpr Color WHEAT = Color::Hex(0xF2C14E);
constexpr Color WHEAT_STEM = Color::Hex(0xC9A23A);
constexpr Color LEAF = Color::Hex(0x4FA34A);
constexpr Color FENCE = Color::Hex(0xF6F1E7);
constexpr Color WOOD = Color::Hex(0xB07A4A);
constexpr Color WOOD_DARK = Color::Hex(0x7E5534);
constexpr Color BRICK = Color::Hex(0xD9694A);
constexpr Color ROOF_RED = Color::Hex(0xE0503C);
constexpr Color ROOF_BLUE = Color::Hex(0x4A86C8);
constexpr Color ROOF_GREEN = Color::Hex(0x5BAA5E);
constexpr Color WALL_CREAM = Color::Hex(0xFFF1D6);
constexpr Color WALL_WHITE = Color::Hex(0xFAFAF5);
constexpr Color METAL = Color::Hex(0x9AA3AD);
constexpr Color METAL_DARK = Color::Hex(0x5D6670);
constexpr Color STONE = Color::Hex(0xC9C3B8);
constexpr Color DOUGH = Color::Hex(0xF3DDB0);
constexpr Color CRUST = Color::Hex(0xD9A25B);
constexpr Color SAUCE = Color::Hex(0xD8432F);
constexpr Color CHEESE = Color::Hex(0xF7D95C);
constexpr Color FLOUR_SACK = Color::Hex(0xF4EEDF);
// The alpha here does not reach the slab of a pad built by models::AreaPad, which sets it to 1
// before drawing.
constexpr Color AREA_RECEIVE = Color::Hex(0x5DA9E9, 0.85f);
constexpr Color AREA_PICKUP = Color::Hex(0x7BD389, 0.85f);
constexpr Color AREA_CONTRIBUTE = Color::Hex(0xFFC845, 0.9f);
constexpr Color AREA_SHOP = Color::Hex(0xFF8A5B, 0.85f);
constexpr Color SKIN = Color::Hex(0xF5C9A0);
constexpr Color CHEF_WHITE = Color::Hex(0xFFFFFF);
// Used as the shirt of the baker and the shopkeeper; the panel on a person's chest is drawn in
// CHEF_WHITE instead.
constexpr Color APRON = Color::Hex(0xE2483D);
constexpr Color TROUSERS = Color::Hex(0x3D4F7C);
constexpr Color SCOOTER = Color::Hex(0x35B0C9);
constexpr Color BIKE = Color::Hex(0xF28C28);
constexpr Color TYRE = Color::Hex(0x2E2E33);
constexpr Color RAIL = Color::Hex(0x6B6F76);
constexpr Color ROOF_PURPLE = Color::Hex(0xB565C9);
// Pizza factories' roofs, by factory index, so that each factory is told apart at a glance.
constexpr Color FACTORY_ROOFS[] = {ROOF_RED, ROOF_GREEN, ROOF_BLUE, ROOF_PURPLE};
// Customers' shirts, by queue position.
constexpr Color CUSTOMER_SHIRTS[] = {Color::Hex(0x5DA9E9), Color::Hex(0x7BD389), Color::Hex(0xB565C9),
                                     Color::Hex(0xF2A541)};
// Toppings by topping index, for the crates the player carries and the pieces laid on a pizza.
constexpr Color TOPPINGS[] = {
    Color::Hex(0xB5362F),  // salami
    Color::Hex(0x4E9A3C),  // herb
    Color::Hex(0xF7D24E),  // cheese
    Color::Hex(0xE8442E),  // tomato
    Color::Hex(0xE9DDF2),  // onion
    Color::Hex(0xF08A24),  // paprika
    Color::Hex(0x7A5230),
    Color::Hex(0x2F2F35),
    Color::Hex(0xE7E3D0),
};
// Indexes 0 to 2 are valid; a further floor needs its own entry here.
constexpr Color STAGE_FLOORS[] = {GRASS, GRASS_ALT, GRASS_ALT2};

// Effects
constexpr Color EFFECT_ACTIVATED = Color::Hex(0x7BD389);
constexpr Color EFFECT_GRADE_UP = Color::Hex(0xFFD23F);
constexpr Color CONFETTI_START = Color::Hex(0xFFD23F);
// Alpha 0 lets a blend from CONFETTI_START end fully transparent, so the pieces fade out instead
// of vanishing at once.
constexpr Color CONFETTI_END = Color::Hex(0xE2483D, 0.0f);

// UI
constexpr Color UI_DIM = Color::Hex(0x1B1430, 0.55f);
constexpr Color UI_CARD = Color::Hex(0xFFF7E8);
constexpr Color UI_INK = Color::Hex(0x3B2A20);
constexpr Color UI_ACCENT = Color::Hex(0xE2483D);
constexpr Color UI_BUTTON = Color::Hex(0x3FAE5A);
constexpr Color UI_GOAL_ROW = Color::Hex(0xFCE8C4);
// Derived from UI_INK, so it follows a change of the ink; UI_ICON_RIM and UI_GOAL_BAR repeat the
// ink's value as a literal and have to be edited by hand.
constexpr Color UI_HINT = UI_INK.WithAlpha(0.6f);
constexpr Color UI_BALLOON = Color::Hex(0xFFF7E8);
constexpr Color UI_STOCK_ROW = Color::Hex(0xFFF7E8, 0.85f);
constexpr Color UI_ICON_RIM = Color::Hex(0x3B2A20, 0.35f);
constexpr Color UI_JOYSTICK_RING = Color::Hex(0xFFFFFF, 0.35f);
constexpr Color UI_JOYSTICK_KNOB = Color::Hex(0xFFFFFF, 0.85f);
constexpr Color GUIDE_ARROW = Color::Hex(0xFFFFFF, 0.9f);
constexpr Color GUIDE_RING = Color::Hex(0xFFE066, 0.55f);
constexpr Color GUIDE_MARKER = Color::Hex(0xFFC93C);
constexpr Color UI_GOAL_BAR = Color::Hex(0x3B2A20, 0.75f);
constexpr Color UI_GOAL_BAR_FILL = Color::Hex(0x3FAE5A);

// Held effects: coins of a sale or a contribution, chaff of mowing.
inline constexpr engine::Color COIN = engine::Color::Hex(0xF5C542);
inline constexpr engine::Color CHAFF = engine::Color::Hex(0xD9C27E);

}  // namespace scene::palette
