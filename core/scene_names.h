#pragma once
// The names the scene and the behaviours agree on: tags of objects that triggers and look-ups
// recognise, and names of the few objects found by name. The scene sets them and the behaviours
// look them up once, when they start; nothing else spells these strings.

namespace Tags {
inline constexpr const char* GAME_CONTROLLER = "GameController";
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* WHEAT = "Wheat";
inline constexpr const char* WHEAT_PACKAGE = "WheatPackage";
inline constexpr const char* FLOUR = "Flour";
inline constexpr const char* TOPPING = "Topping";
inline constexpr const char* PIZZA = "Pizza";
inline constexpr const char* MILL = "Mill";
inline constexpr const char* PIZZAS_FACTORY = "PizzasFactory";
inline constexpr const char* PIZZAS_SHOP = "PizzasShop";
inline constexpr const char* CONTRIBUTION_AREA = "ContributionArea";
inline constexpr const char* ROLLING = "Rolling";
inline constexpr const char* TOPPING_SELECT_1 = "ToppingSelect1";
inline constexpr const char* TOPPING_SELECT_2 = "ToppingSelect2";
inline constexpr const char* TOPPING_SELECT_3 = "ToppingSelect3";
inline constexpr const char* TOPPING_RANGE = "ToppingRange";
}  // namespace Tags

namespace SceneObjectNames {
inline constexpr const char* MAIN_CAMERA = "Main CM vcam";
inline constexpr const char* TEMPORARY_FOCUS_TARGET = "Temporary Focus Target";
inline constexpr const char* GAME_ANALYTICS = "GameAnalytics";
// The label under each topping selector of the kitchen.
inline constexpr const char* TOPPING_SELECTOR_TEXT = "Text";
}  // namespace SceneObjectNames
