#pragma once
// Every position of the factory in one table. World units are metres; +x right, +z away from the
// camera. The play area is a 22 x 34 field; the make-pizza kitchen stands apart, off the field.
#include <array>

#include "engine/math/vector.h"
#include "game_objects/player/backpack_layout.h"

namespace scene::layout {

using engine::Vector3;

constexpr float FIELD_HALF_WIDTH = 11.0f;
constexpr float FIELD_HALF_DEPTH = 17.0f;
constexpr float WALL_HEIGHT = 1.2f;

constexpr Vector3 PLAYER_START{0.0f, 0.0f, -3.0f};
// The player's body: a capsule standing on the ground.
constexpr float PLAYER_CAPSULE_RADIUS = 0.45f;
constexpr float PLAYER_CAPSULE_HEIGHT = 1.7f;
// The backpack sits behind the shoulders, a little higher on the scooter's deck and further back
// on the bike's saddle; by player grade.
constexpr std::array<Vector3, 3> BACKPACK_OF_GRADE{{
    {0.0f, 0.95f, -0.34f}, {0.0f, 1.13f, -0.34f}, {0.0f, 1.05f, -0.95f}}};
// The stack on the baker's back: columns of 25 upright from just above the container, each new
// column a step behind the last; wheat packages a little smaller and further in. A mowed package
// appears low in front of the baker and flies onto the stack.
constexpr GameObjects::BackpackLayout BACKPACK_STACK{.itemsPerColumn = 25,
                                                     .rowHeight = 0.1f,
                                                     .baseHeight = 0.05f,
                                                     .columnDepth = 0.33f,
                                                     .wheatDepth = 0.095f,
                                                     .wheatScale = 0.7f,
                                                     .itemDepth = 0.1f,
                                                     .itemScale = 0.75f,
                                                     .motionSeconds = 0.15f,
                                                     .wheatLaunchPoint = {0.0f, 0.3f, 0.6f}};
// Coins rise above the baker's head at a sale; chaff flies low in front of it while it mows.
constexpr Vector3 PLAYER_MONEY_EFFECT_OFFSET{0.0f, 2.1f, 0.0f};
constexpr Vector3 PLAYER_MOWING_EFFECT_OFFSET{0.0f, 0.3f, 0.7f};
// The stage-clear confetti bursts in front of the player, at chest height.
constexpr Vector3 CLEAR_EFFECT_OFFSET{0.0f, 1.5f, 1.0f};

// The player's camera: behind and above, looking down the field.
constexpr Vector3 MAIN_CAMERA_OFFSET{0.0f, 22.0f, -15.0f};
constexpr float MAIN_CAMERA_FOV = 55.0f;
// The facility-focus camera comes a little closer than the player's.
constexpr Vector3 FACILITY_FOCUS_CAMERA_OFFSET = MAIN_CAMERA_OFFSET * 0.85f;

// Areas the player stands in: the trigger reaches this high, whatever the pad's footprint.
constexpr float AREA_TRIGGER_HEIGHT = 1.5f;

constexpr Vector3 MILL{-6.5f, 0.0f, 2.5f};
constexpr Vector3 MILL_RECEIVE_AREA{-6.5f, 0.0f, -0.2f};
constexpr Vector3 MILL_DISTRIBUTION_AREA{-3.9f, 0.0f, 1.2f};
constexpr Vector3 MILL_CONTRIBUTION_AREA{-3.9f, 0.0f, 3.8f};
// Footprints of areas: x and z (y unused).
constexpr Vector3 MILL_RECEIVE_AREA_SIZE{2.2f, 0.0f, 1.6f};
constexpr Vector3 MILL_DISTRIBUTION_AREA_SIZE{1.8f, 0.0f, 1.8f};
constexpr Vector3 MILL_CONTRIBUTION_AREA_SIZE{1.6f, 0.0f, 1.6f};
// The mill's working parts, from the mill: the wheat pile (2 wide, 5 deep, from its first place),
// the hopper that holds the package being milled, the first flour place (4 wide, 3 deep, on the
// distribution area), the machine's intake and outlet, the full indicator and the wheat balloon.
constexpr Vector3 MILL_PILE{-2.6f, 0.3f, 1.2f};
constexpr Vector3 MILL_PROCESSING{1.8f, 1.6f, 0.3f};
constexpr Vector3 MILL_FLOUR_PLACES{1.85f, 0.05f, -0.7f};
constexpr std::array<Vector3, 2> MILL_STEPS{{{1.8f, 1.9f, 0.3f}, {2.2f, 0.35f, -1.0f}}};
constexpr Vector3 MILL_FULL_INDICATOR{3.7f, 0.0f, -0.4f};
constexpr Vector3 MILL_BALLOON_OFFSET{0.0f, 3.2f, -1.6f};

constexpr Vector3 FACTORY_SHOP{3.5f, 0.0f, 2.5f};
constexpr Vector3 FACTORY_SHOP_CONTRIBUTION_AREA{3.5f, 0.0f, -0.1f};
constexpr Vector3 FACTORY_SHOP_CONTRIBUTION_AREA_SIZE{2.0f, 0.0f, 1.6f};
// A contribution area's balloon floats over its pad: a header row of what the upgrade brings, then
// one row per item still to hand in (wheat and flour, at most).
constexpr Vector3 CONTRIBUTION_BALLOON_OFFSET{0.0f, 2.2f, 0.0f};
constexpr int CONTRIBUTION_BALLOON_ROWS = 2;
// The factory shop's header row: the step's picture on the left, its name beside it (canvas units).
constexpr float CONTRIBUTION_TARGET_ICON_X = -96.0f;
constexpr float CONTRIBUTION_TARGET_NAME_FONT_SIZE = 30.0f;

constexpr int PIZZA_FACTORY_COUNT = 4;
constexpr std::array<Vector3, PIZZA_FACTORY_COUNT> PIZZA_FACTORIES{{
    {-7.5f, 0.0f, 9.5f}, {-2.5f, 0.0f, 9.5f}, {2.5f, 0.0f, 9.5f}, {7.5f, 0.0f, 9.5f}}};
// Offsets from a factory: where items are handed in, where pizzas come out, where it is upgraded.
constexpr Vector3 FACTORY_RECEIVE_OFFSET{-0.9f, 0.0f, -2.4f};
constexpr Vector3 FACTORY_DISTRIBUTION_OFFSET{0.9f, 0.0f, -2.4f};
constexpr Vector3 FACTORY_CONTRIBUTION_OFFSET{0.0f, 0.0f, 2.3f};
constexpr Vector3 FACTORY_RECEIVE_AREA_SIZE{1.5f, 0.0f, 1.4f};
constexpr Vector3 FACTORY_DISTRIBUTION_AREA_SIZE{1.5f, 0.0f, 1.4f};
constexpr Vector3 FACTORY_CONTRIBUTION_AREA_SIZE{1.4f, 0.0f, 1.2f};
// A factory's working parts, from the factory: the pile of flour handed in under another kind, the
// dough pile and the three topping piles on the counter, the work table, the first pizza place (3
// wide, on the distribution area), the four waypoints (work table, oven intake, oven, outlet), the
// full indicator and the balloon (flour and one row per topping).
constexpr Vector3 FACTORY_SOURCE_PILE{-1.55f, 0.3f, -0.9f};
constexpr std::array<Vector3, 4> FACTORY_PILES{
    {{-1.15f, 0.51f, -1.95f}, {-0.85f, 0.51f, -1.95f}, {-0.6f, 0.51f, -1.95f}, {-0.35f, 0.51f, -1.95f}}};
constexpr Vector3 FACTORY_PROCESSING{0.0f, 0.51f, -1.9f};
constexpr Vector3 FACTORY_PIZZA_PLACES{0.26f, 0.05f, -2.4f};
constexpr std::array<Vector3, 4> FACTORY_STEPS{
    {{0.0f, 0.56f, -1.95f}, {0.0f, 0.6f, -1.6f}, {0.0f, 0.8f, -1.05f}, {0.9f, 0.56f, -1.95f}}};
constexpr Vector3 FACTORY_FULL_INDICATOR{1.9f, 0.0f, -2.4f};
constexpr Vector3 FACTORY_BALLOON_OFFSET{0.0f, 2.6f, -1.2f};
constexpr int FACTORY_BALLOON_ROWS = 4;

// The shop's front faces the field. The player serves from the left of the counter. Customers come
// in from the right, buy at the counter, step back toward the field and walk out to the right in
// front of those who wait; the waiting line up along the front to the right of the counter, one
// step apart, place 1 nearest the counter.
constexpr Vector3 PIZZA_SHOP{5.0f, 0.0f, 14.8f};
constexpr Vector3 PIZZA_SHOP_COUNTER_AREA{1.6f, 0.0f, 13.3f};
constexpr Vector3 PIZZA_SHOP_COUNTER_AREA_SIZE{1.8f, 0.0f, 1.6f};
// Items sold are thrown from above the counter's top up into the shop.
constexpr Vector3 PIZZA_SHOP_RECEIVE_POINT{3.4f, 0.0f, 13.4f};
// The cook stands behind the counter, in the shop's own frame, facing the customers.
constexpr Vector3 SHOPKEEPER_OFFSET{-1.6f, 0.3f, -0.78f};
constexpr float SHOPKEEPER_FACING = 180.0f;
constexpr int CUSTOMER_COUNT = 6;
constexpr Vector3 CUSTOMER_STAND_BY{10.2f, 0.0f, 12.4f};
constexpr Vector3 CUSTOMER_COUNTER{3.5f, 0.0f, 12.5f};
constexpr Vector3 CUSTOMER_AFTER_BUY{3.5f, 0.0f, 11.0f};
constexpr Vector3 CUSTOMER_EXIT{10.2f, 0.0f, 11.0f};
// At the counter the buyer faces the shop (+z).
constexpr float CUSTOMER_COUNTER_FACING = 0.0f;
// A place for each customer that can stand in line: half of them.
constexpr std::array<Vector3, CUSTOMER_COUNT / 2> CUSTOMER_LINE{{
    {4.9f, 0.0f, 12.2f}, {6.3f, 0.0f, 12.2f}, {7.7f, 0.0f, 12.2f}}};
// The sales-goal balloon floats over the shop's roof, in canvas units of its world canvas (one row
// per pizza kind of the goal, at most one per factory). Its rows hang from the top, so a short goal
// floats higher rather than sinking into the roof.
constexpr Vector3 SALES_GOAL_BALLOON_OFFSET{-0.5f, 1.2f, -3.8f};
constexpr int SALES_GOAL_BALLOON_ROWS = 4;
constexpr float BALLOON_ROW_HEIGHT = 96.0f;
constexpr float BALLOON_PADDING = 18.0f;
constexpr float BALLOON_WIDTH = 300.0f;
// Metres per canvas unit: readable from the player's camera at the balloon's small size.
constexpr float BALLOON_WORLD_SCALE = 0.017f;
constexpr float BALLOON_ICON_SIZE = 74.0f;
constexpr float BALLOON_COUNT_FONT_SIZE = 64.0f;

constexpr int WHEAT_GARDEN_COUNT = 4;
constexpr std::array<Vector3, WHEAT_GARDEN_COUNT> WHEAT_GARDENS{{
    {-6.8f, 0.0f, -7.0f}, {-2.3f, 0.0f, -7.0f}, {-6.8f, 0.0f, -11.8f}, {-2.3f, 0.0f, -11.8f}}};
constexpr float WHEAT_GARDEN_SIZE = 4.0f;
constexpr int WHEAT_STALKS_PER_SIDE = 4;

// Two gardens for each of the three topping slots, in slot order.
constexpr int TOPPING_SLOT_COUNT = 3;
constexpr int TOPPING_GARDENS_PER_SLOT = 2;
constexpr std::array<std::array<Vector3, TOPPING_GARDENS_PER_SLOT>, TOPPING_SLOT_COUNT> TOPPING_GARDENS{{
    {{{3.0f, 0.0f, -6.4f}, {3.0f, 0.0f, -9.8f}}},
    {{{6.4f, 0.0f, -6.4f}, {6.4f, 0.0f, -9.8f}}},
    {{{4.7f, 0.0f, -13.4f}, {8.1f, 0.0f, -13.4f}}}}};
constexpr float TOPPING_GARDEN_SIZE = 2.8f;

// The minecart runs along its track, long in z and narrow in x: it loads at the south end, beside
// the tractor's package grid, and unloads at the north end, beside the mill.
constexpr Vector3 MINECART_TRACK_MIN{-9.8f, 0.0f, -14.5f};
constexpr Vector3 MINECART_TRACK_MAX{-9.0f, 0.0f, 1.5f};
constexpr Vector3 MINECART_START{(MINECART_TRACK_MIN.x + MINECART_TRACK_MAX.x) * 0.5f, 0.0f, MINECART_TRACK_MIN.z + 0.6f};
constexpr Vector3 MINECART_COLLIDER_SIZE{0.9f, 0.9f, 1.2f};
constexpr Vector3 MINECART_LOAD{0.0f, 0.8f, 0.0f};  // the load's floor, in the cart
constexpr float MINECART_SPEED = 4.0f;
// A bought tractor comes out south of the gardens and lays its packages out on a grid at the
// track's south end (3 across in z, 10 along in x, from the origin).
constexpr Vector3 TRACTOR_HOME{-4.5f, 0.0f, -15.2f};
constexpr Vector3 TRACTOR_GRID_ORIGIN{-8.6f, 0.0f, -15.4f};
constexpr float TRACTOR_SPEED = 2.5f;
// The tractor's capsule lies along its length; its radius gives a 3 m wide garden three lanes.
constexpr float TRACTOR_CAPSULE_RADIUS = 0.6f;
constexpr float TRACTOR_CAPSULE_LENGTH = 2.4f;
constexpr Vector3 TRACTOR_CAPSULE_CENTER{0.0f, 0.6f, 0.2f};

// The worker waits at home facing down the field, fetches flour in front of the mill's flour places
// and hands it over beside each factory's receive area, clear of where the baker stands.
constexpr Vector3 WORKER_MILL_SPOT{-3.9f, 0.0f, 0.2f};
constexpr Vector3 WORKER_HOME{0.0f, 0.0f, 5.6f};
constexpr Vector3 WORKER_FACTORY_SPOT_OFFSET{-1.9f, 0.0f, -2.6f};

// The make-pizza kitchen, behind the field's cameras (they all look toward +z), so that nothing of
// it shows in the field's view. The mini-game's numbers are absolute: its floor is at world height
// 0, so kitchen-local heights are world heights, and its frame is neither turned nor scaled.
constexpr Vector3 KITCHEN{0.0f, 0.0f, -160.0f};
// Kitchen-local positions. The dough stands on the board; five passes widen it from 3 to 8, the
// widest it gets, and halve its thickness each time.
constexpr Vector3 KITCHEN_DOUGH{0.0f, 0.2f, 0.0f};
constexpr float KITCHEN_DOUGH_START_WIDTH = 3.0f;
constexpr float KITCHEN_DOUGH_THICKNESS = 0.24f;
// The baked dough rises from its thickness at scale 1 to 4.5 times it in the oven.
constexpr float KITCHEN_BAKED_THICKNESS = 0.04f;
constexpr float KITCHEN_DROP_RADIUS = 4.0f;  // the widest dough
// The pin's rail crosses the dough's centre at the pin's height; the pin starts at one end.
constexpr Vector3 KITCHEN_PIN_RAIL{0.0f, 0.4f, 0.0f};
constexpr float KITCHEN_PIN_START_Z = -5.0f;
constexpr float KITCHEN_PIN_LENGTH = 9.0f;
// The pin's collider reaches from the floor to above the pin, so a dough of any thinness the
// passes leave on the board still meets it; it is wider than the pin, so a finger that moves off
// as it presses still takes hold.
constexpr Vector3 KITCHEN_PIN_COLLIDER_CENTER{0.0f, -0.1f, 0.0f};
constexpr Vector3 KITCHEN_PIN_COLLIDER_SIZE{9.0f, 0.6f, 1.0f};
// What the pointer lands on away from the pin and the dough: the worktop, its top level with the board.
constexpr Vector3 KITCHEN_WORKTOP_CENTER{10.0f, 0.05f, -8.0f};
constexpr Vector3 KITCHEN_WORKTOP_SIZE{60.0f, 0.3f, 50.0f};
// The peel waits out of sight in front of the board; its blade is centred 2 ahead of its origin,
// so at z = -2 it lies under the dough and at z = 1 in the oven.
constexpr Vector3 KITCHEN_PEEL_START{0.0f, 0.18f, -16.0f};
constexpr float KITCHEN_PEEL_BLADE_OFFSET = 2.0f;
constexpr float KITCHEN_PEEL_BLADE_DIAMETER = 9.0f;
constexpr Vector3 KITCHEN_OVEN{19.5f, 0.0f, 3.0f};
// The selectors slide in to (x, 10, -9) of their rack: the rack sits so that they stop in a row at
// the foot of the top camera's view, between the board and the screen's edge.
constexpr Vector3 KITCHEN_SELECTOR_RACK{0.0f, -8.8f, 2.4f};
constexpr Vector3 KITCHEN_SELECTOR_WAITING{0.0f, 10.0f, -18.0f};
constexpr float KITCHEN_DISH_DIAMETER = 2.2f;
constexpr Vector3 KITCHEN_DISH_COLLIDER_SIZE{2.2f, 0.6f, 2.2f};
constexpr Vector3 KITCHEN_ROLL_ARROW{3.2f, 1.5f, -3.4f};
constexpr Vector3 KITCHEN_TOPPING_ARROW{0.0f, 1.5f, -4.6f};
// Camera 1 hangs over the dough and looks straight down, with the pieces' plane (height 0.5)
// 17.5 below it: a drag at that depth is right under the finger. It follows the dough, so it also
// shows the finished pizza where the peel brings it out of the oven.
constexpr Vector3 KITCHEN_CAMERA1_FOLLOW_OFFSET{0.0f, 17.8f, 0.0f};
constexpr float KITCHEN_CAMERA1_FOV = 50.0f;
// Camera 2 sees the whole room, board and oven, and the peel's carry from the board to the oven's
// front. Camera 3 watches the peel's last stretch into the oven from in front of it, a little to
// the right: the whole stretch, the widest pizza on it and the dome lie in the 9:16 screen between
// the banner's height and the hint under the title (a pizza at the oven's front used to be cut in
// half at the left edge). It looks down steeply enough that the field, far beyond the wall, and the
// field's balloons stay above the screen's top.
constexpr Vector3 KITCHEN_CAMERA2_OFFSET{9.75f, 42.0f, -44.0f};
constexpr Vector3 KITCHEN_CAMERA2_LOOK{9.75f, 0.0f, -5.0f};
constexpr float KITCHEN_CAMERA2_FOV = 62.0f;
constexpr Vector3 KITCHEN_CAMERA3_OFFSET{23.0f, 27.0f, -42.0f};
constexpr Vector3 KITCHEN_CAMERA3_LOOK{18.0f, 0.5f, -3.0f};
constexpr float KITCHEN_CAMERA3_FOV = 50.0f;

// One floor per look of the field; the stages switch between them.
constexpr int STAGE_FLOOR_COUNT = 3;
// Trees around the fence. Heights cycle through a few sizes so that neighbours differ.
constexpr std::array<Vector3, 10> TREES{{{-13.0f, 0.0f, -12.0f}, {-13.5f, 0.0f, -2.0f}, {-12.5f, 0.0f, 9.0f},
                                          {13.0f, 0.0f, -10.0f},  {13.5f, 0.0f, 0.0f},   {12.8f, 0.0f, 11.0f},
                                          {-6.0f, 0.0f, 19.0f},   {7.0f, 0.0f, 19.5f},   {-8.0f, 0.0f, -19.5f},
                                          {5.0f, 0.0f, -19.0f}}};
constexpr float TREE_SMALLEST_HEIGHT = 2.2f;
constexpr float TREE_HEIGHT_STEP = 0.5f;
constexpr int TREE_HEIGHT_SIZES = 3;

// ---------------------------------------------------------------------------------------------
// [SECTION] screen UI, in pixels of the 1080 x 1920 reference canvas

// Where an element sits: the point of its parent it hangs from, its size, and its offset from that
// point (pivots follow the anchor).
struct UiPlace {
    engine::Vector2 anchor{};
    engine::Vector2 size{};
    engine::Vector2 offset{};
};

constexpr engine::Vector2 CENTRE{0.5f, 0.5f};
constexpr engine::Vector2 TOP{0.5f, 1.0f};
constexpr engine::Vector2 BOTTOM{0.5f, 0.0f};
constexpr engine::Vector2 LEFT{0.0f, 0.5f};
constexpr engine::Vector2 RIGHT{1.0f, 0.5f};

constexpr UiPlace CONTRIBUTION_TARGET_NAME{TOP, {196, 96}, {44, -18}};

constexpr float CARD_CORNER_RADIUS = 56.0f;
constexpr float BUTTON_FONT_SIZE = 56.0f;
// The big button of a panel, in its lower half.
constexpr UiPlace PANEL_BUTTON{BOTTOM, {620, 170}, {0, 330}};

// The stage title: one name and line per stage, stacked over the goal rows.
constexpr UiPlace STAGE_CARD{TOP, {800, 300}, {0, -40}};
// Tall enough for Japanese: Noto Sans CJK's line is about a quarter taller than DejaVu's at the same
// size; the centre stays where English has it.
constexpr UiPlace STAGE_CARD_NAME{TOP, {800, 140}, {0, 5}};
constexpr float STAGE_CARD_NAME_FONT_SIZE = 96.0f;
constexpr UiPlace STAGE_CARD_LINE{TOP, {760, 150}, {0, -130}};
constexpr float STAGE_CARD_LINE_FONT_SIZE = 42.0f;
// The first stage's only goal, flour, hangs under its card.
constexpr UiPlace FLOUR_GOAL_ROW{TOP, {740, 96}, {0, -330}};
constexpr UiPlace SALES_GOAL_HEADER{TOP, {700, 70}, {0, -350}};
constexpr float SALES_GOAL_HEADER_FONT_SIZE = 48.0f;
constexpr UiPlace SALES_GOAL_ROWS{TOP, {760, 480}, {0, -430}};
constexpr float SALES_GOAL_ROW_SPACING = 14.0f;
constexpr engine::Vector2 GOAL_ROW_SIZE{740, 96};
constexpr float GOAL_ROW_CORNER_RADIUS = 30.0f;
constexpr UiPlace GOAL_ROW_NAME{LEFT, {460, 90}, {40, 0}};
constexpr float GOAL_ROW_NAME_FONT_SIZE = 44.0f;
constexpr UiPlace GOAL_ROW_COUNT{RIGHT, {220, 90}, {-40, 0}};
constexpr float GOAL_ROW_COUNT_FONT_SIZE = 54.0f;

constexpr UiPlace START_CARD{CENTRE, {900, 1000}, {0, 160}};
constexpr UiPlace START_CONTROLS_HINT{BOTTOM, {780, 90}, {0, 40}};
constexpr float START_CONTROLS_HINT_FONT_SIZE = 38.0f;
constexpr UiPlace START_TAP_HINT{BOTTOM, {900, 120}, {0, 330}};
constexpr float START_TAP_HINT_FONT_SIZE = 64.0f;

constexpr UiPlace CLEAR_CARD{CENTRE, {900, 1040}, {0, 200}};
// The stamp lands tilted, near the card's foot.
constexpr UiPlace CLEAR_STAMP{BOTTOM, {520, 170}, {0, 120}};
constexpr float CLEAR_STAMP_TILT = -8.0f;
constexpr float CLEAR_STAMP_CORNER_RADIUS = 40.0f;
constexpr float CLEAR_STAMP_FONT_SIZE = 110.0f;

// The pause panel: a card hung from above the middle, its title, a hint and the buttons stacked
// from its top; the card grows downward by one row when the Settings button shows.
constexpr UiPlace PAUSE_CARD{TOP, {820, 620}, {0, -560}};
constexpr UiPlace PAUSE_TITLE{TOP, {760, 150}, {0, -70}};
constexpr float PAUSE_TITLE_FONT_SIZE = 100.0f;  // Japanese lines run taller than the English
constexpr UiPlace PAUSE_HINT{TOP, {760, 80}, {0, -220}};
constexpr float PAUSE_HINT_FONT_SIZE = 40.0f;
constexpr UiPlace PAUSE_RESUME_BUTTON{TOP, {620, 170}, {0, -340}};
constexpr UiPlace PAUSE_SETTINGS_BUTTON{TOP, {620, 170}, {0, -550}};
constexpr float PAUSE_SETTINGS_ROW_HEIGHT = 210.0f;

constexpr UiPlace KITCHEN_BANNER{TOP, {900, 220}, {0, -120}};
constexpr engine::Vector2 KITCHEN_BANNER_TITLE_SIZE{860, 200};
constexpr float KITCHEN_BANNER_FONT_SIZE = 84.0f;
// The hint of the step, under the banner.
constexpr UiPlace KITCHEN_HINT{TOP, {1000, 140}, {0, -350}};
constexpr float KITCHEN_HINT_FONT_SIZE = 56.0f;
// Labels in the kitchen: a dish's count, the hint arrows.
constexpr engine::Vector2 KITCHEN_LABEL_CANVAS{200.0f, 200.0f};
constexpr float KITCHEN_LABEL_WORLD_SCALE = 0.01f;
constexpr float KITCHEN_COUNT_FONT_SIZE = 110.0f;
constexpr float KITCHEN_ARROW_FONT_SIZE = 160.0f;

// The player stock panel: a column of rows down the left edge, wheat and flour first.
// Compact: eleven rows (the busiest stage) leave most of the field beside and below them in view.
constexpr UiPlace STOCK_PANEL{{0.0f, 1.0f}, {190, 900}, {20, -24}};
constexpr engine::Vector2 STOCK_ROW_SIZE{190, 58};
constexpr float STOCK_ROW_SPACING = 6.0f;
constexpr float STOCK_ICON_SIZE = 44.0f;
constexpr UiPlace STOCK_ICON{LEFT, {STOCK_ICON_SIZE, STOCK_ICON_SIZE}, {8, 0}};
constexpr UiPlace STOCK_COUNT{RIGHT, {120, 54}, {-14, 0}};
constexpr float STOCK_COUNT_FONT_SIZE = 38.0f;

// The stage's progress bar: top centre, level with the gear and under the debug timer, between the
// stock column (to x 278) and the gear (from x 922).
constexpr UiPlace GOAL_BAR{TOP, {460, 64}, {0, -150}};
constexpr float GOAL_BAR_INSET = 8.0f;
constexpr float GOAL_BAR_FONT_SIZE = 40.0f;

// The guide's pieces on the ground: a chevron of the arrow, the ring's thickness, the marker.
constexpr int GUIDE_CHEVRONS = 14;
constexpr Vector3 GUIDE_CHEVRON_SCALE{0.55f, 0.5f, 0.06f};
constexpr float GUIDE_RING_THICKNESS = 0.02f;
constexpr Vector3 GUIDE_MARKER_SCALE{0.55f, 0.6f, 0.55f};

// The joystick's ring and knob, centred where the drag began.
constexpr float JOYSTICK_RING_DIAMETER = 300.0f;
constexpr float JOYSTICK_KNOB_DIAMETER = 130.0f;

// The gear at the top right, under the debug timer and clear of the stock column and the joystick's
// usual ground, and the settings panel it opens.
constexpr UiPlace SETTINGS_GEAR{{1.0f, 1.0f}, {130, 130}, {-28, -150}};
constexpr float SETTINGS_GEAR_FONT_SIZE = 96.0f;
// The card's foot stays over the DEBUG button's height, so the development overlay covers none of it.
constexpr UiPlace SETTINGS_CARD{CENTRE, {960, 1500}, {0, 90}};
constexpr UiPlace SETTINGS_TITLE{TOP, {900, 130}, {0, -40}};
constexpr float SETTINGS_TITLE_FONT_SIZE = 84.0f;
constexpr float SETTINGS_ROW_WIDTH = 900.0f;
// Each row has a line with its name (and its switch at the right end); volumes and choices add a
// line of buttons under it. Tops are measured down from the card's top.
constexpr float SETTINGS_LINE_HEIGHT = 100.0f;
constexpr float SETTINGS_SECOND_LINE = -105.0f;
constexpr float SETTINGS_SOUND_TOP = -180.0f;
constexpr float SETTINGS_MUSIC_TOP = -390.0f;
constexpr float SETTINGS_SHAKE_TOP = -600.0f;
constexpr float SETTINGS_LANGUAGE_TOP = -715.0f;
constexpr float SETTINGS_FRAME_RATE_TOP = -910.0f;
constexpr float SETTINGS_RUMBLE_TOP = -1105.0f;
constexpr float SETTINGS_VOLUME_ROW_HEIGHT = 200.0f;
constexpr float SETTINGS_CHOICE_ROW_HEIGHT = 180.0f;
constexpr float SETTINGS_NAME_FONT_SIZE = 46.0f;
constexpr float SETTINGS_SWITCH_FONT_SIZE = 40.0f;
constexpr UiPlace SETTINGS_NAME{{0.0f, 1.0f}, {640, SETTINGS_LINE_HEIGHT}, {30, 0}};
constexpr UiPlace SETTINGS_TOGGLE{{1.0f, 1.0f}, {170, 96}, {-30, -2}};
constexpr UiPlace SETTINGS_VOLUME_DOWN{{0.0f, 1.0f}, {90, 90}, {30, SETTINGS_SECOND_LINE}};
constexpr UiPlace SETTINGS_VOLUME_UP{{1.0f, 1.0f}, {90, 90}, {-30, SETTINGS_SECOND_LINE}};
constexpr float SETTINGS_STEP_FONT_SIZE = 60.0f;
// Ten pips between the two step buttons.
constexpr float SETTINGS_PIPS_LEFT = 158.0f;
constexpr float SETTINGS_PIP_SPACING = 60.0f;
constexpr engine::Vector2 SETTINGS_PIP_SIZE{44, 56};
constexpr engine::Vector2 SETTINGS_LANGUAGE_CHOICE{270, 110};
constexpr float SETTINGS_LANGUAGE_SPACING = 285.0f;
constexpr engine::Vector2 SETTINGS_FRAME_RATE_CHOICE{195, 110};
constexpr float SETTINGS_FRAME_RATE_SPACING = 215.0f;
constexpr float SETTINGS_CHOICES_LEFT = 30.0f;
constexpr UiPlace SETTINGS_CLOSE{BOTTOM, {520, 150}, {0, 50}};

}  // namespace scene::layout
