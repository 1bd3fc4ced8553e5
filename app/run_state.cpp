#include "app/run_state.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/debug_menu_setup.h"
#include "core/scene_names.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/platform/json_float.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/save_write_back.h"
#include "engine/render/camera_rig.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/resources/strings.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/feedback/feedback_state.h"
#include "game_objects/game/game.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/guide/guide.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/harvest/topping_maker.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/helpers/minecart.h"
#include "game_objects/helpers/minecart_controller.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/view/mesh_corners.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/make_pizza/make_pizza.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game_objects/view/baker_view.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/joystick.h"
#include "game_objects/player/player.h"
#include "game_objects/player/player_move.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "game_objects/upgrades/contribution_area.h"
#include "publishing/vandrel_publishing.h"
#include "store/permanent_store.h"

namespace app {

namespace {

// Floats as the fewest digits that read back the same: -6.8, not -6.800000190734863.
nlohmann::ordered_json ToJson(engine::Vector3 v) {
    return nlohmann::ordered_json::array(
        {engine::ShortestJsonNumber(v.x), engine::ShortestJsonNumber(v.y), engine::ShortestJsonNumber(v.z)});
}

// The finished items lying on a pickup area: its facility's count, 0 when the scene lacks it.
int ItemsLaidOut(const Game& game, const GameObjects::InteractionArea& area) {
    const GameObjects::BaseFactory* facility =
        area.role == GameObjects::AreaRole::MillPickup ? game.MillFactory() : game.PizzasFactoryAt(area.index);
    const Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
    return state ? state->stock.distributions : 0;
}

// What a factory's areas make and take, as its balloon and its pizzas show it: the pizza kind and
// the topping indices of its used slots.
void DescribeFactory(const Game& game, int index, nlohmann::ordered_json& entry) {
    const auto& factories = game.PizzasFactories();
    if (index < 0 || index >= static_cast<int>(factories.size()) || !factories[index]) return;
    const GameObjects::PizzasFactory& factory = *factories[index];
    entry["pizzaIndex"] = factory.PizzaIndex;
    nlohmann::ordered_json toppings = nlohmann::ordered_json::array();
    for (ItemType slot : factory.ToppingTypeList) {
        if (ItemTypeExtension::IsTopping(slot)) toppings.push_back(ItemTypeExtension::GetToppingIndex(slot));
    }
    entry["toppings"] = std::move(toppings);
}

// Each of `parts` under the nearest of `places` that holds it (itself included), in the parts' order.
// One pass over the parts, where searching each place's subtree would walk every object under it.
template <class T>
std::unordered_map<const engine::GameObject*, std::vector<const T*>> GroupUnder(
    const std::vector<T*>& parts, const std::unordered_set<const engine::GameObject*>& places) {
    std::unordered_map<const engine::GameObject*, std::vector<const T*>> grouped;
    for (const T* part : parts) {
        for (const engine::Transform* at = &part->transform(); at; at = at->Parent()) {
            if (places.count(&at->gameObject())) {
                grouped[&at->gameObject()].push_back(part);
                break;
            }
        }
    }
    return grouped;
}

// Every place a player can go to, so that a program can play by pointer input alone. Gardens say
// how many of their plants can be harvested now, and a topping garden which topping it grows.
nlohmann::ordered_json WorldAreas(engine::Scene& scene, const Game& game) {
    nlohmann::ordered_json areas = nlohmann::ordered_json::array();
    const std::vector<GameObjects::InteractionArea*> found = scene.FindObjectsOfType<GameObjects::InteractionArea>(true);
    std::unordered_set<const engine::GameObject*> places;
    for (const GameObjects::InteractionArea* area : found) places.insert(&area->gameObject());
    auto stalksByGarden = GroupUnder(scene.FindObjectsOfType<GameObjects::Wheat>(true), places);
    auto plantsByGarden = GroupUnder(scene.FindObjectsOfType<GameObjects::ToppingMaker>(true), places);
    for (GameObjects::InteractionArea* area : found) {
        engine::GameObject& place = area->gameObject();
        nlohmann::ordered_json entry = {
            {"role", GameObjects::NameOf(area->role)},
            {"index", area->index},
            {"position", ToJson(place.transform().Position())},
            {"size", {engine::ShortestJsonNumber(area->size.x), engine::ShortestJsonNumber(area->size.y)}},
            {"active", place.ActiveInHierarchy()}};
        if (area->role == GameObjects::AreaRole::Contribution) {
            entry["target"] = GameObjects::NameOf(area->target);
            // What its balloon shows: the item kinds and counts the next grade still asks for.
            nlohmann::ordered_json remaining = nlohmann::ordered_json::array();
            if (const auto* contribution = place.GetComponent<GameObjects::ContributionArea>()) {
                for (const auto& [kind, count] : contribution->Remaining()) {
                    remaining.push_back({static_cast<int>(kind), count});
                }
            }
            entry["remaining"] = std::move(remaining);
        }
        if (area->role == GameObjects::AreaRole::MillPickup || area->role == GameObjects::AreaRole::FactoryPickup) {
            entry["count"] = ItemsLaidOut(game, *area);
        }
        if (area->role == GameObjects::AreaRole::FactoryReceive || area->role == GameObjects::AreaRole::FactoryPickup) {
            DescribeFactory(game, area->index, entry);
        }
        if (area->role == GameObjects::AreaRole::WheatGarden) {
            const auto& stalks = stalksByGarden[&place];
            entry["ripe"] = std::count_if(stalks.begin(), stalks.end(), [](const auto* s) { return s->IsRipe(); });
        }
        if (area->role == GameObjects::AreaRole::ToppingGarden) {
            const auto& plants = plantsByGarden[&place];
            entry["toppingType"] = plants.empty() ? -1 : plants.front()->TypeIndex();
            entry["ripe"] = std::count_if(plants.begin(), plants.end(), [](const auto* p) { return p->IsRipe(); });
        }
        areas.push_back(std::move(entry));
    }
    return areas;
}

// Customers in the shop's queue: waiting, in line, buying or walking out.
int WorldCustomers(engine::Scene& scene) {
    int present = 0;
    for (const auto* queue : scene.FindObjectsOfType<GameObjects::PizzasShopCustomers>(true)) {
        present += queue->PresentCount();
    }
    return present;
}

// One entry per bought helper, with where it is, what it carries and what it does now; nothing for
// a helper not bought. The tractor's load is its trailer; the minecart's, its cart.
nlohmann::ordered_json WorldHelpers(const Game& game) {
    nlohmann::ordered_json helpers = nlohmann::ordered_json::array();
    const auto add = [&helpers](const char* kind, const engine::Transform& at, int load, const char* state) {
        helpers.push_back({{"kind", kind}, {"position", ToJson(at.Position())}, {"load", load}, {"state", state}});
    };
    const engine::GameObject* active = game.ActiveGarden();
    const auto* garden = active ? active->GetComponent<GameObjects::Garden>() : nullptr;
    if (const GameObjects::Tractor* tractor = GameObjects::TractorOf(garden)) {
        add("tractor", tractor->transform(), tractor->HarvestedCount(), tractor->Activity());
        // Where it lays its packages out for the player to take: the footprint of one layer of the
        // grid, a place's spacing wider on each side, and the packages lying there.
        if (const engine::GameObject* grid = tractor->packageGrid.Get()) {
            using GameObjects::Tractor;
            const engine::Vector3 first = Tractor::GridPosition(0);
            const engine::Vector3 last = Tractor::GridPosition(Tractor::GRID_LAYER - 1);
            // The next place along and across: one step of each.
            const engine::Vector3 spacing = Tractor::GridPosition(Tractor::GRID_ACROSS + 1) - first;
            const engine::Vector3 centre = grid->transform().TransformPoint((first + last) * 0.5f);
            const Store::BaseFactoryState* state = tractor->State();
            helpers.back()["grid"] = {
                {"position", ToJson(centre)},
                {"size", {engine::ShortestJsonNumber(last.x - first.x + spacing.x),
                          engine::ShortestJsonNumber(last.z - first.z + spacing.z)}},
                {"count", state ? state->stock.distributions : 0}};
        }
    }
    // Bought is what the store's records say, for the minecart and the worker alike: the record is
    // what a load shows the helper from.
    const Store::PermanentStore& store = Store::PermanentStore::Instance();
    const engine::GameObject* controller = game.MinecartController();
    const auto* carts = controller ? controller->GetComponent<GameObjects::MinecartController>() : nullptr;
    const GameObjects::Minecart* cart = carts ? carts->GetMinecart() : nullptr;
    if (cart && store.minecart.isActive) {
        add("minecart", cart->transform(), cart->CarryingCount(), cart->Activity());
    }
    const engine::GameObject* workers = game.WorkerController();
    const auto* worker = workers ? workers->GetComponent<GameObjects::WorkerController>() : nullptr;
    if (worker && !store.workers.empty() && store.workers.front().isActive) {
        helpers.push_back({{"kind", "worker"},
                           {"position", ToJson(worker->GetActivationPoint())},
                           {"load", worker->CarryingCount()},
                           {"state", GameObjects::WorkerController::ActivityName(worker->CurrentActivity())}});
    }
    return helpers;
}

// Where an object comes in a depth-first walk of the scene: the sibling indices from its root
// down, the root's being its place among the scene's roots. A parent's path is a prefix of its
// children's, so it sorts before them.
std::vector<size_t> TreePath(const engine::Transform& transform,
                             const std::unordered_map<const engine::GameObject*, size_t>& rootIndex) {
    std::vector<size_t> path;
    const engine::Transform* at = &transform;
    for (; at->Parent(); at = at->Parent()) path.push_back(at->SiblingIndex());
    const auto root = rootIndex.find(&at->gameObject());
    path.push_back(root == rootIndex.end() ? rootIndex.size() : root->second);
    std::reverse(path.begin(), path.end());
    return path;
}

// Every shown label that holds a strings-table key, with the text it shows now: a program checks
// the language on screen through the same keys in any language. Depth first, in the scene's order,
// one label per object (its first). Found among the scene's labels, not by walking every object.
nlohmann::ordered_json ShownKeyedTexts(engine::Scene& scene) {
    std::vector<std::pair<std::vector<size_t>, const engine::Text*>> shown;
    std::unordered_map<const engine::GameObject*, size_t> rootIndex;
    for (const engine::GameObject* root : scene.Roots()) rootIndex.emplace(root, rootIndex.size());
    for (const engine::Text* text : scene.FindObjectsOfType<engine::Text>()) {
        if (!text->Enabled() || text->Key().empty() || text->gameObject().GetComponent<engine::Text>() != text) continue;
        shown.emplace_back(TreePath(text->transform(), rootIndex), text);
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& [path, text] : shown) out.push_back({{"key", text->Key()}, {"text", text->text}});
    return out;
}

// The screen rectangle [x0, y0, x1, y1], in viewport units, of what shows of the pizza: the dough
// and the baked dough, with the pieces laid on them, as far as they are shown. Null when nothing of
// it lies before the camera. It is how a program checks that the bake's cameras keep the pizza in view.
nlohmann::ordered_json DoughRect(const MakePizza& kitchen, engine::Scene& scene, const engine::CameraRig& rig) {
    std::vector<engine::MeshRenderer*> meshes;
    for (const auto& dough : {kitchen.dougTransform, kitchen.completeDougTransform}) {
        if (engine::GameObject* go = dough.Get()) go->GetComponentsInChildren(meshes);
    }
    auto* render = scene.GetSystem<engine::RenderSystem>();
    bool any = false;
    engine::Vector2 low{};
    engine::Vector2 high{};
    for (const engine::MeshRenderer* mesh : meshes) {
        if (!mesh->Enabled()) continue;
        for (const engine::Vector3& corner : GameObjects::MeshCorners(render, *mesh)) {
            const engine::Vector3 screen = rig.WorldToScreen(corner);
            if (screen.z <= 0.0f) continue;
            const engine::Vector2 v = rig.ScreenToViewport({screen.x, screen.y});
            low = any ? engine::Vector2{std::min(low.x, v.x), std::min(low.y, v.y)} : v;
            high = any ? engine::Vector2{std::max(high.x, v.x), std::max(high.y, v.y)} : v;
            any = true;
        }
    }
    if (!any) return nullptr;
    return nlohmann::ordered_json::array({engine::ShortestJsonNumber(low.x), engine::ShortestJsonNumber(low.y),
                                          engine::ShortestJsonNumber(high.x), engine::ShortestJsonNumber(high.y)});
}

// The kitchen as the screen shows it, in viewport units, so that a program can roll the dough and
// drag the toppings by pointer input alone.
nlohmann::ordered_json KitchenState(const MakePizza& kitchen, engine::Scene& scene, const engine::CameraRig& rig) {
    const auto viewport = [&rig](engine::Vector3 world) {
        const engine::Vector3 screen = rig.WorldToScreen(world);
        const engine::Vector2 v = rig.ScreenToViewport({screen.x, screen.y});
        return nlohmann::ordered_json::array({engine::ShortestJsonNumber(v.x), engine::ShortestJsonNumber(v.y)});
    };
    nlohmann::ordered_json selectors = nlohmann::ordered_json::array();
    for (const MakePizza::SelectorState& selector : kitchen.Selectors()) {
        selectors.push_back({{"slot", selector.slot},
                             {"position", viewport(selector.position)},
                             {"remaining", selector.remaining},
                             {"label", selector.label}});
    }
    return {{"step", kitchen.Step()},
            {"passes", kitchen.Passes()},
            {"pin", viewport(kitchen.PinPosition())},
            {"dough", viewport(kitchen.DoughPosition())},
            {"doughRect", DoughRect(kitchen, scene, rig)},
            {"selectors", std::move(selectors)},
            {"nextButton", kitchen.NextButtonShown()}};
}

// The window as the player sees it: its size in points, its drawable in pixels, and the game
// area inside it (pixels from the bottom left); bars fill the rest. Pointer positions in the other
// entries are in the area's units, whatever the window's shape.
nlohmann::ordered_json WindowState(const engine::Letterbox& layout) {
    const engine::PixelRect& area = layout.area;
    return {{"size", {layout.window.width, layout.window.height}},
            {"drawable", {layout.drawable.width, layout.drawable.height}},
            {"area", {area.x, area.y, area.width, area.height}},
            {"bars", layout.HasBars()}};
}

// Which device steers, whether a pad is plugged in and whether the on-screen joystick shows.
nlohmann::ordered_json InputState(engine::Scene& scene, const engine::Input& input) {
    const auto* joystick = scene.FindObjectOfType<GameObjects::Joystick>();
    const engine::Gamepad& pad = input.GetGamepad();
    return {{"device", engine::NameOf(input.ActiveDevice())},
            {"gamepadConnected", pad.Connected()},
            {"joystickVisible", joystick && joystick->IsVisible() && joystick->gameObject().ActiveInHierarchy()},
            {"rumbleEnabled", pad.RumbleEnabled()},
            {"rumbles", pad.RumbleCount()}};
}

// The middle of a shown screen element in viewport units; null when it is hidden.
nlohmann::ordered_json ViewportOfElement(engine::Scene& scene, engine::GameObject* element) {
    auto* ui = scene.GetSystem<engine::UiSystem>();
    if (!ui || !element || !element->ActiveInHierarchy()) return nullptr;
    const auto* rect = element->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = element->GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return nullptr;
    const engine::Vector2 centre = ui->RectOf(*rect).Center();
    const engine::Vector2 size = canvas->Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return nullptr;
    return nlohmann::ordered_json::array(
        {engine::ShortestJsonNumber(centre.x / size.x), engine::ShortestJsonNumber(centre.y / size.y)});
}

// The pause panel's buttons while it is open, so that a program can resume by pointer input alone, and
// the music's level under it (ducked while it is open).
nlohmann::ordered_json PauseState(engine::Scene& scene, GameObjects::PausePanel& pause) {
    const auto at = [&scene](const auto& button) {
        return ViewportOfElement(scene, button ? &button->gameObject() : nullptr);
    };
    return {{"open", pause.IsOpen()},
            {"resume", at(pause.resumeButton)},
            {"settings", at(pause.settingsButton)},
            {"musicDucked", engine::Audio::MusicDucked()},
            {"musicLevel", engine::ShortestJsonNumber(engine::Audio::MusicLevel())}};
}

// The sound device: "none" when the run asked for none (headless), "waiting" until it opens after the
// first frame, "open", or "failed" (the game plays silent); with the effects started so far and the
// music chosen, so a program can tell a sound was heard and not only asked for.
nlohmann::ordered_json AudioState(engine::Scene& scene) {
    const auto* audio = scene.GetSystem<engine::AudioSystem>();
    if (!audio) return {{"device", "none"}, {"effectsStarted", 0}, {"music", nullptr}};
    const std::string* music = audio->MusicPlaying();
    return {{"device", audio->DeviceStateName()},
            {"effectsStarted", audio->EffectsStarted()},
            {"music", music ? nlohmann::ordered_json(*music) : nlohmann::ordered_json(nullptr)}};
}

// The player's settings and their panel: every value, whether the panel is open, and where the gear
// and (while open) each control are in viewport units, so a program can change them by pointer.
void DumpSettings(engine::Scene& scene, nlohmann::ordered_json& dump) {
    // Closed, the panel is inactive, so it is looked for among inactive objects too.
    const std::vector<GameObjects::SettingsPanel*> panels = scene.FindObjectsOfType<GameObjects::SettingsPanel>(true);
    if (panels.empty()) return;
    const GameObjects::SettingsPanel* panel = panels.front();
    dump["settings"] = panel->settings ? panel->settings->DumpState() : nlohmann::ordered_json(nullptr);
    if (dump.contains("panels")) dump["panels"]["settings"] = panel->IsOpen();
    nlohmann::ordered_json controls = nlohmann::ordered_json::object();
    for (const auto& [name, element] : panel->Controls()) controls[name] = ViewportOfElement(scene, element);
    engine::GameObject* gear = panel->gear.Get();
    dump["settingsPanel"] = {{"open", panel->IsOpen()},
                             {"gear", ViewportOfElement(scene, gear)},
                             {"controls", std::move(controls)}};
}

nlohmann::ordered_json ViewportRect(const GameObjects::ScreenLayout& layout, const engine::UiRect& r) {
    const float w = static_cast<float>(layout.ScreenWidth());
    const float h = static_cast<float>(layout.ScreenHeight());
    const auto n = [](float v) { return engine::ShortestJsonNumber(v); };
    return {n(r.xMin / w), n(r.yMin / h), n(r.xMax / w), n(r.yMax / h)};
}

// What the last frame drew over the world, in viewport units: balloons (with whether each shows in
// full and where it stands in the world) and the HUD they keep off.
nlohmann::ordered_json ScreenState(const GameObjects::ScreenLayout& layout) {
    nlohmann::ordered_json elements = nlohmann::ordered_json::array();
    for (const auto& e : layout.Elements()) {
        nlohmann::ordered_json& element = elements.emplace_back(nlohmann::ordered_json{
            {"kind", e.kind}, {"owner", e.owner}, {"rect", ViewportRect(layout, e.rect)}, {"visible", e.visible}});
        if (e.kind == "balloon") {
            element["full"] = e.full;
            element["faded"] = e.faded;
            element["home"] = ToJson(e.home);
            element["anchor"] = {engine::ShortestJsonNumber(e.anchor.x / static_cast<float>(layout.ScreenWidth())),
                                 engine::ShortestJsonNumber(e.anchor.y / static_cast<float>(layout.ScreenHeight()))};
            if (e.keptOff.Width() > 0.0f) element["keepsOff"] = ViewportRect(layout, e.keptOff);
        }
    }
    // A panel in front of the field (the kitchen) hides the field's balloons meanwhile.
    return {{"elements", std::move(elements)}, {"worldHidden", layout.WorldHidden()}};
}

// What a camera reveal shows: the target's outline in viewport units while one runs (null for a
// point on the ground), so that a program can check it frames the whole of it.
nlohmann::ordered_json RevealState(const GameObjects::ScreenLayout& layout) {
    if (!layout.Revealing()) return nullptr;
    const engine::UiRect& r = layout.RevealedRect();
    return {{"rect", r.Width() > 0.0f ? ViewportRect(layout, r) : nlohmann::ordered_json(nullptr)}};
}

// The save's way to lasting storage: the desktop's writer thread, the page's IndexedDB write-back.
nlohmann::ordered_json SaveWriteBackState(const engine::SaveWriteBack& writeBack) {
    nlohmann::ordered_json state = {{"inProgress", writeBack.inProgress},
                                    {"retryPending", writeBack.retryPending},
                                    {"failure", writeBack.failure},
                                    {"finished", writeBack.finished}};
    state["lastFinishedSecondsAgo"] = writeBack.lastFinishedSecondsAgo
                                          ? nlohmann::ordered_json(*writeBack.lastFinishedSecondsAgo)
                                          : nlohmann::ordered_json(nullptr);
    return state;
}

}  // namespace

nlohmann::ordered_json DumpRunState(engine::Scene& scene) {
    nlohmann::ordered_json dump;
    // Found once: each search walks every object for its tag.
    Game* game = Game::Find(scene);
    if (game) {
        dump = game->DumpState();
    } else {
        dump["time"] = scene.GetTime().time;
    }
    if (engine::GameObject* player = scene.FindWithTag(Tags::PLAYER)) {
        const auto* move = player->GetComponent<GameObjects::PlayerMove>();
        const auto* state = player->GetComponent<GameObjects::Player>();
        dump["player"] = {{"position", ToJson(player->transform().Position())},
                          {"velocity", ToJson(move ? move->GetVelocity() : engine::Vector3{})},
                          {"forward", ToJson(player->transform().Forward())},
                          {"grade", state ? state->Grade() : 0},
                          {"backpackFull", state && state->BackpackFull()},
                          {"refusedPickUps", state ? state->RefusedPickUps() : 0}};
        if (const auto* view = player->GetComponent<GameObjects::BakerView>()) {
            dump["player"]["visible"] = engine::ShortestJsonNumber(view->VisibleShare());
            dump["player"]["keptInSight"] = view->KeptPointCount();
        }
    }
    if (game) {
        const auto open = [](const auto& panel) { return panel && panel->IsOpen(); };
        dump["panels"] = {{"makePizza", open(game->makePizzaPanel)},
                          {"gameStart", open(game->gameStartPanel)},
                          {"gameClear", open(game->gameClearPanel)}};
        auto* pause = scene.FindObjectOfType<GameObjects::PausePanel>();
        dump["panels"]["pause"] = pause && pause->IsOpen();
        if (pause) dump["pause"] = PauseState(scene, *pause);
    }
    if (const auto* input = scene.GetSystem<engine::Input>()) dump["input"] = InputState(scene, *input);
    if (auto* rig = scene.GetSystem<engine::CameraRig>()) {
        const engine::CameraView view = rig->LiveView();
        dump["camera"] = {{"position", ToJson(view.position)},
                          {"forward", ToJson(view.rotation * engine::Vector3::Forward())}};
    }
    if (game)
        dump["world"] = {
            {"areas", WorldAreas(scene, *game)}, {"customers", WorldCustomers(scene)}, {"helpers", WorldHelpers(*game)}};
    if (const auto* guide = scene.FindObjectOfType<GameObjects::Guide>()) dump["guide"] = guide->DumpState();
    dump["feedback"] = GameObjects::FeedbackState(scene);
    if (const auto* publishing = Vandrel::VandrelPublishing::VandrelPublishing::Instance())
        dump["publishing"] = publishing->DumpState();
    if (auto debugMenu = DumpDebugMenu(scene); !debugMenu.is_null()) dump["debugMenu"] = std::move(debugMenu);
    if (const auto* render = scene.GetSystem<engine::RenderSystem>()) dump["window"] = WindowState(render->Layout());
    DumpSettings(scene, dump);
    dump["audio"] = AudioState(scene);
    if (const auto* layout = scene.GetSystem<GameObjects::ScreenLayout>()) {
        dump["screen"] = ScreenState(*layout);
        if (dump.contains("camera")) dump["camera"]["reveal"] = RevealState(*layout);
    }
    auto* rig = scene.GetSystem<engine::CameraRig>();
    if (const auto* kitchen = scene.FindObjectOfType<MakePizza>(); kitchen && rig) {
        dump["makePizza"] = KitchenState(*kitchen, scene, *rig);
    }
    dump["language"] = std::string(engine::Strings::Language());
    dump["texts"] = ShownKeyedTexts(scene);
    // Why the last save did not reach the disk (a full, read-only or vanished data folder); empty
    // while saves succeed. The game plays on and tries again at the next save.
    dump["saveFailure"] = engine::PlayerPrefs::LastSaveFailure();
    dump["saveWriteBack"] = SaveWriteBackState(engine::SaveWriteBackNow());
    return dump;
}

}  // namespace app
