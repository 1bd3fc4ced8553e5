/*
 * Finds the player through game.playerMove and hands it to three builders, one for each kind of
 * feedback. Each builder creates its objects hidden or empty and gives a behaviour the references
 * it needs to drive them later. The count pops attach to rows of the existing stock panel and the
 * coins aim at the existing goal bar, so both must be built first; where one is absent, its
 * feedback is left out without an error.
 */
#include "scene/build/feedback.h"

#include <fmt/format.h>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/feedback/backpack_full_sign.h"
#include "game_objects/feedback/count_pop.h"
#include "game_objects/feedback/sale_coins.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/game/game.h"
#include "game_objects/guide/goal_progress_bar.h"
#include "game_objects/hud/player_stock_panel.h"
#include "game_objects/player/player.h"
#include "game_objects/player/player_move.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

constexpr engine::Vector2 MAX_SIGN_SIZE{180.0f, 96.0f};
// Brings the canvas units down to world size: 180 by 96 at this scale comes to 1.35 by 0.72.
constexpr float MAX_SIGN_WORLD_SCALE = 0.0075f;
constexpr float MAX_FONT_SIZE = 58.0f;
// The shift of 140 is larger than the width of 130, so the gain text stands clear beyond the row's
// right edge.
constexpr lay::UiPlace POP_GAIN{lay::RIGHT, {130, 70}, {140, 0}};
constexpr float POP_FONT_SIZE = 46.0f;
constexpr int SALE_COIN_COUNT = 6;
constexpr float SALE_COIN_SIZE = 64.0f;
constexpr engine::Color COIN_RIM = engine::Color::Hex(0xC98F1A);

// The behaviour and the sign are separate objects, so hiding the sign does not deactivate the
// behaviour that has to show it again.
void BuildBackpackFullSign(engine::Scene& scene, GameObjects::Player& player) {
    GameObject& root = scene.CreateGameObject("Backpack Full");
    auto& full = root.AddComponent<GameObjects::BackpackFullSign>();
    GameObject& sign = scene.CreateGameObject("MAX Sign");
    auto& canvas = sign.AddComponent<engine::Canvas>();
    canvas.mode = engine::CanvasMode::World;
    canvas.worldSize = MAX_SIGN_SIZE;
    canvas.worldScale = MAX_SIGN_WORLD_SCALE;
    canvas.faceCamera = true;
    auto& place = sign.AddComponent<GameObjects::WorldScreenElement>();
    place.kind = "hud";
    place.owner = "backpackFull";
    place.keepsBalloonsOff = true;
    GameObject& pill = Element(scene, "Pill", sign.transform(), {lay::CENTRE, MAX_SIGN_SIZE, {}});
    Panel(pill, pal::UI_ACCENT, MAX_SIGN_SIZE.y * 0.5f).raycastTarget = false;
    auto& label = Label(scene, "Text", sign.transform(), {lay::CENTRE, MAX_SIGN_SIZE, {}}, "", MAX_FONT_SIZE,
                        engine::Color::White());
    // The label is created with empty text and takes its wording from this key.
    label.SetKey("backpack.max");
    full.player = player;
    full.sign = sign;
    sign.SetActive(false);
}

// An unset row is skipped, so a panel without some item simply has no pop for it. The behaviour
// goes on the row itself, and the gain label becomes the row's child with no text yet.
void AddCountPop(engine::Scene& scene, const engine::Ref<GameObject>& row, ItemType kind, GameObjects::Player& player) {
    if (!row) return;
    auto& pop = row->AddComponent<GameObjects::CountPop>();
    pop.kind = kind;
    pop.player = player;
    auto& gain = Label(scene, "Gain", row->transform(), POP_GAIN, "", POP_FONT_SIZE, pal::UI_BUTTON);
    gain.alignment = engine::TextAlign::Left;
    gain.effect = engine::TextEffect::Outline;
    gain.effectColor = engine::Color::White();
    pop.gainText = gain;
}

void BuildCountPops(engine::Scene& scene, Game& game, GameObjects::Player& player) {
    // A missing panel object and a panel without the component both end up as null here, and no
    // pops are made.
    auto* panel = game.stockPanel ? game.stockPanel->GetComponent<GameObjects::PlayerStockPanel>() : nullptr;
    if (!panel) return;
    AddCountPop(scene, panel->wheatContainer, ItemType::Wheat, player);
    AddCountPop(scene, panel->flourContainer, ItemType::Flour, player);
    // The container's index is used as the pizza index, so the panel must list its pizzas in the
    // order ItemTypeOfPizzaIndex expects. The toppings below depend on their order in the same
    // way.
    for (size_t pizza = 0; pizza < panel->pizzaContainers.size(); ++pizza) {
        AddCountPop(scene, panel->pizzaContainers[pizza], Game::ItemTypeOfPizzaIndex(static_cast<int>(pizza)), player);
    }
    for (size_t topping = 0; topping < panel->toppingContainers.size(); ++topping) {
        AddCountPop(scene, panel->toppingContainers[topping], Game::ItemTypeOfTopingIndex(static_cast<int>(topping)),
                    player);
    }
}

void BuildSaleCoins(engine::Scene& scene, engine::Transform& canvas, GameObject& baker) {
    // Searches the scene for the behaviour the guide's builder creates, which is why the guide has
    // to be built earlier.
    auto* progress = scene.FindObjectOfType<GameObjects::GoalProgressBar>();
    if (!progress || !progress->bar) return;
    auto& coins = scene.CreateGameObject("Sale Coins").AddComponent<GameObjects::SaleCoins>();
    coins.progress = *progress;
    coins.target = progress->bar->GetComponent<engine::RectTransform>();
    coins.baker = baker;
    coins.canvas = canvas.gameObject().GetComponent<engine::Canvas>();
    for (int i = 0; i < SALE_COIN_COUNT; ++i) {
        // Anchored at the canvas's zero corner with a centred pivot, so a coin's position refers
        // to its middle.
        GameObject& coin = Element(scene, fmt::format("Sale Coin {}", i + 1), canvas,
                                   {{0.0f, 0.0f}, {SALE_COIN_SIZE, SALE_COIN_SIZE}, {}});
        auto* rect = coin.GetComponent<engine::RectTransform>();
        rect->pivot = lay::CENTRE;
        Panel(coin, COIN_RIM, SALE_COIN_SIZE * 0.5f).raycastTarget = false;
        // The face is 0.72 of 64, about 46 across, which leaves a rim of roughly 9 on every side.
        GameObject& face = Element(scene, "Face", coin.transform(),
                                   {lay::CENTRE, {SALE_COIN_SIZE * 0.72f, SALE_COIN_SIZE * 0.72f}, {}});
        Panel(face, pal::COIN, SALE_COIN_SIZE * 0.36f).raycastTarget = false;
        coin.SetActive(false);
        // SaleCoins keeps the coins' rects, not their objects, and all of them start hidden.
        coins.coins.emplace_back(rect);
    }
}

}  // namespace

// If playerMove is unset or its object has no Player component, none of the feedback is built, the
// coins included.
void BuildFeedback(engine::Scene& scene, engine::Transform& canvas, Game& game) {
    GameObject* baker = game.playerMove ? &game.playerMove->gameObject() : nullptr;
    auto* player = baker ? baker->GetComponent<GameObjects::Player>() : nullptr;
    if (!player) return;
    BuildBackpackFullSign(scene, *player);
    BuildCountPops(scene, game, *player);
    BuildSaleCoins(scene, canvas, *baker);
}

}  // namespace scene::build
