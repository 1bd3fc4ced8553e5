/*
 * Builds the debug timer, menu and button as scene objects and reports the menu's state as JSON.
 * BuildDebugMenu links them in a chain, from button to menu to timer, and DumpDebugMenu follows
 * the same chain back from the button, so a broken link changes the report. The ImGui overlay is a
 * scene system and is added separately from these objects.
 */
#include "app/debug_menu_setup.h"

#include "debug_menu/debug_button.h"
#include "debug_menu/debug_timer.h"
#include "debug_menu/menu.h"
#include "engine/platform/json_float.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/imgui_overlay.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/view/screen_layout.h"

namespace app {

namespace {

constexpr int DEBUG_SORT_ORDER = 900;  // over the game's panels, under a full-screen ad
constexpr engine::Color BUTTON_COLOR{0.20f, 0.22f, 0.28f, 0.85f};
constexpr engine::Color TIMER_BACKDROP{0.0f, 0.0f, 0.0f, 0.45f};

engine::GameObject& Element(engine::Scene& scene, const char* name, engine::Transform& parent, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 offset) {
    engine::GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<engine::RectTransform>().Place(anchor, size, offset);
    return go;
}

// Stretched over its parent with margins of 12 and 6, so it follows the parent's size. The Text is
// returned for callers that need to adjust or link it, as the timer does.
engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const char* text, float size) {
    engine::GameObject& go = scene.CreateGameObject("Label", &parent);
    go.AddComponent<engine::RectTransform>().Stretch(12, 6, 12, 6);
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.bold = true;
    return label;
}

}  // namespace

void AddDebugOverlay(engine::Scene& scene) {
    // The check keeps a second call on the same scene from adding another overlay.
    if (!scene.GetSystem<engine::ImGuiOverlay>()) scene.AddSystem<engine::ImGuiOverlay>(scene);
}

// The same objects are built whatever developmentBuild says; it is only handed to the timer and
// the button.
void BuildDebugMenu(engine::Scene& scene, bool developmentBuild) {
    engine::GameObject& canvasObject = scene.CreateGameObject("Debug Canvas");
    canvasObject.AddComponent<engine::Canvas>().sortOrder = DEBUG_SORT_ORDER;
    engine::Transform& canvas = canvasObject.transform();

    // Placed from the top right corner: the timer reaches 28 + 420 = 448 from the right edge, so
    // the button's offset of 464 leaves a gap of 16. Both are centred 78 below the top (28 + 50
    // and 33 + 45), so move or resize them together.
    engine::GameObject& timerObject = Element(scene, "Debug Timer", canvas, {1.0f, 1.0f}, {420, 100}, {-28, -28});
    auto& backdrop = timerObject.AddComponent<engine::Image>();
    backdrop.color = TIMER_BACKDROP;
    backdrop.cornerRadius = 16.0f;
    // Keeps the backdrop from catching presses meant for what lies under it.
    backdrop.raycastTarget = false;
    auto& timer = timerObject.AddComponent<DebugMenu::DebugTimer>();
    timer.developmentBuild = developmentBuild;
    timer.overlay = backdrop;
    engine::Text& timeText = Label(scene, timerObject.transform(), "", 32.0f);
    timeText.alignment = engine::TextAlign::Left;
    timer.timeText = timeText;
    timerObject.AddComponent<GameObjects::ScreenElement>().owner = "debugTimer";

    // Has no parent on the canvas, because the menu draws through the ImGui overlay.
    engine::GameObject& menuObject = scene.CreateGameObject("Debug Menu");
    auto& menu = menuObject.AddComponent<DebugMenu::Menu>();
    menu.debugTimer = timer;

    // The button sits in the top strip, left of the timer: the game keeps that strip free (its gear
    // and panels' titles hang lower, the kitchen's dishes and the banner lie at the foot), so the
    // button never takes a press meant for the game. At the foot it lay over the first dish.
    engine::GameObject& buttonObject = Element(scene, "Debug Button", canvas, {1.0f, 1.0f}, {200, 90}, {-464, -33});
    auto& image = buttonObject.AddComponent<engine::Image>();
    image.color = BUTTON_COLOR;
    // Half the button's height of 90, which makes its ends round.
    image.cornerRadius = 45.0f;
    auto& debugButton = buttonObject.AddComponent<DebugMenu::DebugButton>();
    debugButton.menu = menu;
    debugButton.developmentBuild = developmentBuild;
    // The listener holds a Ref and tests it, so a press does nothing once the component is gone.
    buttonObject.AddComponent<engine::Button>().AddListener([button = engine::Ref<DebugMenu::DebugButton>(debugButton)] {
        if (button) button->OnClick();
    });
    Label(scene, buttonObject.transform(), "DEBUG", 38.0f);
    auto& place = buttonObject.AddComponent<GameObjects::ScreenElement>();
    place.kind = "button";
    place.owner = "debug";
}

nlohmann::ordered_json DumpDebugMenu(engine::Scene& scene) {
    const auto* button = scene.FindObjectOfType<DebugMenu::DebugButton>();
    const DebugMenu::Menu* menu = button ? button->menu.Get() : nullptr;
    // Becomes JSON null, both without a button and when the button has no menu.
    if (!menu) return nullptr;
    const DebugMenu::DebugTimer* timer = menu->debugTimer.Get();
    nlohmann::ordered_json dump = {{"open", menu->IsOpen()},
                                   {"speed", engine::ShortestJsonNumber(menu->timeScale)},
                                   {"timerTotal", timer ? timer->Total() : 0.0}};
    if (menu->IsOpen()) {
        // Starts as an object, so an open menu without controls gives {} rather than null. A
        // closed menu has no "controls" key at all.
        nlohmann::ordered_json controls = nlohmann::ordered_json::object();
        for (const auto& [label, at] : menu->ControlPositions()) {
            // Stored as an array [x, y]; a repeated label would keep only its last position.
            controls[label] = {engine::ShortestJsonNumber(at.x), engine::ShortestJsonNumber(at.y)};
        }
        dump["controls"] = std::move(controls);
    }
    return dump;
}

}  // namespace app
