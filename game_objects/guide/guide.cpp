/*
 * Turns the state of the stage into one target place per frame and moves the ground arrow, ring
 * and marker to it. LateUpdate drives the work: Hidden decides whether to point at all, Situation
 * gathers goods, stocks, goals and ripe plants into one reused picture, NextGuideStep picks the
 * target from it, and Show or Hide applies the result. Start has to run before that, since it
 * finds the game, player, panels, areas and plants that the later calls read. Hidden also guards
 * the rest: Situation and Show use the game and player without testing them.
 */
#include "game_objects/guide/guide.h"

#include <algorithm>
#include <cmath>

#include "core/scene_names.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/platform/json_float.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/harvest/garden.h"
#include "game_objects/harvest/topping_maker.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/player/player.h"
#include "game_objects/upgrades/contribution_area.h"
#include "store/contributable_state.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {

constexpr float PI = 3.14159265f;

// Height is left out, so a raised item is as near as the ground below it. Comparing squares needs
// no root; Show takes the root itself where it needs metres.
float SquaredGroundDistance(engine::Vector3 a, engine::Vector3 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

// The nearer of a found place and a candidate.
void KeepNearest(std::optional<GuidePlace>& kept, const GuidePlace& candidate, engine::Vector3 from) {
    // The strict comparison keeps the earlier find on a tie, so the target does not depend on
    // later candidates at the same distance.
    if (!kept || SquaredGroundDistance(candidate.position, from) < SquaredGroundDistance(kept->position, from)) {
        kept = candidate;
    }
}

// The item a player takes next off a pickup area (the last laid out), or the area while none lies there.
engine::Vector3 NextPickup(BaseFactory* facility, engine::Vector3 area) {
    if (FactoryDistribution* item = facility ? facility->FindLastDistributionIfExists() : nullptr) {
        return item->transform().Position();
    }
    return area;
}

// Maps a slot number to its named stock field. A slot past the third reads as 0 instead of running
// off the array, and as SlotLimit does the same, such a slot has no room either.
int SlotStock(const Store::Stock& stock, size_t slot) {
    const int values[] = {stock.topping1, stock.topping2, stock.topping3};
    return slot < std::size(values) ? values[slot] : 0;
}
int SlotLimit(const MasterData::StockLimits& limits, size_t slot) {
    const int values[] = {limits.topping1, limits.topping2, limits.topping3};
    return slot < std::size(values) ? values[slot] : 0;
}

}  // namespace

void Guide::Start() {
    _game = Game::Find(scene());
    _nav = scene().GetSystem<engine::NavMeshSystem>();
    if (engine::GameObject* player = scene().FindWithTag(Tags::PLAYER)) _player = player->GetComponent<Player>();
    const auto pauses = scene().FindObjectsOfType<PausePanel>(true);
    if (!pauses.empty()) _pause = pauses.front();
    const auto settings = scene().FindObjectsOfType<SettingsPanel>(true);
    if (!settings.empty()) _settings = settings.front();
    // Areas and plants are made with the scene and live as long as it: found once.
    for (InteractionArea* area : scene().FindObjectsOfType<InteractionArea>(true)) {
        // Every area is kept, active or not; Situation tests the active state anew each frame.
        // Garden areas are also entered in _gardens together with their plants.
        _areas.emplace_back(area);
        if (area->role != AreaRole::WheatGarden && area->role != AreaRole::ToppingGarden) continue;
        // Inside this class the bare name Garden means the nested struct, which is why Situation
        // spells out GameObjects::Garden for the component.
        Garden garden{engine::Ref<InteractionArea>(area), {}, {}};
        std::vector<Wheat*> stalks;
        area->gameObject().GetComponentsInChildren(stalks, true);
        for (Wheat* stalk : stalks) garden.wheat.emplace_back(stalk);
        std::vector<ToppingMaker*> plants;
        area->gameObject().GetComponentsInChildren(plants, true);
        for (ToppingMaker* plant : plants) garden.toppings.emplace_back(plant);
        _gardens.push_back(std::move(garden));
    }
    // Leaves the arrow, ring and marker off until a LateUpdate has a target for them.
    Hide();
}

// The null tests come first because the lines below, and Situation after them, go straight through
// _game and _player.
bool Guide::Hidden() const {
    if (!_game || !_player || _game->StageIsCleared()) return true;
    // A panel reference that is empty counts as closed, so a scene without that panel can still be
    // guided.
    const auto open = [](const auto& panel) { return panel && panel->IsOpen(); };
    if (open(_game->makePizzaPanel) || open(_game->gameStartPanel) || open(_game->gameClearPanel) || open(_pause) ||
        open(_settings)) {
        return true;
    }
    // A focus on a facility, or the kitchen's cameras: the main camera is not the live one.
    return _game->mainCamera && _game->mainCamera->priority != Game::CAMERA_PRIORITY_LIVE;
}

// Rebuilds the picture in place and returns a reference to it, so the result holds only until the
// next call. The areas are read before the stocks, because the stock steps move pickup positions
// that the area loop has just set.
const GuideSituation& Guide::Situation() {
    GuideSituation& s = _situation;
    s.shop.reset();
    s.shopAsks.clear();
    s.ripeWheat.reset();
    s.packages.reset();
    s.wheatGarden.reset();
    s.mill = {};
    const Player& player = *_player;
    s.baker = player.transform().Position();
    // The item type's number is the index into carried. The Topping0 entry is skipped and not
    // written here.
    for (size_t type = 0; type < s.carried.size(); ++type) {
        const auto kind = static_cast<ItemType>(type);
        if (kind != ItemType::Topping0) s.carried[type] = player.CountOf(kind);
    }
    s.capacity = Store::PermanentStore::Instance().player.maxTotalStock;
    s.goal.clear();
    if (_game->StageIndex() == 0) {
        s.goal.emplace_back(ItemType::Flour,
                            std::max(0, Game::REQUIRED_FLOUR_COUNT_IN_STAGE_1 - _game->FlourCountSoldToPizzasShop()));
    } else {
        for (const auto& [pizza, count] : _game->GetSalesGoal()) {
            // A goal already met stays in the list with 0 left: a goal of 5 with 7 sold gives 0,
            // not -2.
            s.goal.emplace_back(Game::ItemTypeOfPizzaIndex(pizza), _game->GetRemainingRequiredCountOfPizza(pizza));
        }
    }
    // One entry per topping type, all emptied, so last frame's finds cannot linger.
    s.ripeToppings.assign(ItemTypeExtension::TOPPING_TYPE_COUNT, std::nullopt);
    s.toppingGardens.assign(ItemTypeExtension::TOPPING_TYPE_COUNT, std::nullopt);

    const auto& factories = _game->PizzasFactories();
    // Entry i belongs to factory i of the game's list, and an area's index points into the same
    // order.
    s.factories.resize(factories.size());
    for (GuideFactory& f : s.factories) {
        // Kept storage: the lists are emptied, not dropped.
        f.built = false;
        // A factory skipped further down keeps these reset values: not built, no pizza, no stock.
        f.pizzaIndex = -1;
        f.lying = f.processing = f.doughs = f.doughRoom = 0;
        f.toppings.clear();
        f.held.clear();
        f.room.clear();
    }
    for (const engine::Ref<InteractionArea>& ref : _areas) {
        const InteractionArea* area = ref.Get();
        if (!area || !area->gameObject().ActiveInHierarchy()) continue;
        const GuidePlace place{area->role, area->index, area->transform().Position()};
        // Tested before the index is used on s.factories, as an area's index may be out of range
        // for it.
        const bool factory = area->index >= 0 && area->index < static_cast<int>(s.factories.size());
        switch (area->role) {
            case AreaRole::MillReceive:
                s.mill.receive = place;
                break;
            case AreaRole::MillPickup:
                s.mill.pickup = place;
                break;
            case AreaRole::FactoryReceive:
                if (factory) s.factories[area->index].receive = place;
                break;
            case AreaRole::FactoryPickup:
                if (factory) s.factories[area->index].pickup = place;
                break;
            case AreaRole::ShopCounter:
                s.counter = place;
                break;
            case AreaRole::Contribution:
                if (area->target != ContributionTarget::FactoryShop) break;
                if (const auto* contribution = area->gameObject().GetComponent<ContributionArea>()) {
                    contribution->Remaining(s.shopAsks);
                    // The shop becomes a place to go only while its area still asks for something;
                    // once nothing remains, shop stays empty.
                    if (!s.shopAsks.empty()) s.shop = place;
                }
                break;
            case AreaRole::WheatGarden:
                // The first active wheat garden in the order of _areas wins.
                if (!s.wheatGarden) s.wheatGarden = place;
                break;
            case AreaRole::ToppingGarden:
                // Topping gardens are entered in the _gardens loop below, where the plants tell
                // which topping grows there.
                break;
        }
    }

    if (BaseFactory* mill = _game->MillFactory(); mill && mill->State()) {
        const Store::BaseFactoryState& state = *mill->State();
        s.mill.built = state.isActive;
        s.mill.wheat = state.stock.sources;
        // Floored at 0, so a stock above its limit gives no negative room: a limit of 10 with 12
        // held leaves 0.
        s.mill.wheatRoom = std::max(0, mill->MaxStock().sources - state.stock.sources);
        s.mill.processing = state.stock.processing;
        s.mill.lying = state.stock.distributions;
        // Replaces the position alone. Role and index stay the area's, and RingSize needs them to
        // find the area again.
        s.mill.pickup.position = NextPickup(mill, s.mill.pickup.position);
    }
    for (size_t i = 0; i < factories.size(); ++i) {
        PizzasFactory* factory = factories[i].Get();
        GuideFactory& f = s.factories[i];
        if (!factory || !factory->UsedInStage || !factory->State()) continue;
        const Store::BaseFactoryState& state = *factory->State();
        const MasterData::StockLimits limits = factory->MaxStock();
        f.built = state.isActive;
        f.pizzaIndex = factory->PizzaIndex;
        f.doughs = state.stock.doughs;
        f.doughRoom = std::max(0, limits.doughs - state.stock.doughs);
        f.processing = state.stock.processing;
        f.lying = state.stock.distributions;
        for (size_t slot = 0; slot < factory->ToppingTypeList.size(); ++slot) {
            // Slots without a topping are left out, so toppings, held and room run in step with
            // each other but not with the slot numbers. With toppings in slots 0 and 2 only, entry
            // 1 of each list describes slot 2.
            if (!ItemTypeExtension::IsTopping(factory->ToppingTypeList[slot])) continue;
            f.toppings.push_back(ItemTypeExtension::GetToppingIndex(factory->ToppingTypeList[slot]));
            f.held.push_back(SlotStock(state.stock, slot));
            f.room.push_back(std::max(0, SlotLimit(limits, slot) - SlotStock(state.stock, slot)));
        }
        f.pickup.position = NextPickup(factory, f.pickup.position);
    }

    for (const Garden& garden : _gardens) {
        const InteractionArea* area = garden.area.Get();
        if (!area || !area->gameObject().ActiveInHierarchy()) continue;
        for (const auto& ref : garden.wheat) {
            const Wheat* stalk = ref.Get();
            if (!stalk || !stalk->IsRipe() || !stalk->gameObject().ActiveInHierarchy()) continue;
            // The place carries the garden's role and index but the stalk's own position, so the
            // arrow leads to the plant itself.
            KeepNearest(s.ripeWheat, {area->role, area->index, stalk->transform().Position()}, s.baker);
        }
        for (const auto& ref : garden.toppings) {
            const ToppingMaker* plant = ref.Get();
            const int topping = plant ? plant->TypeIndex() : -1;
            // The type is used as an index into two lists below, so a missing plant or an unknown
            // type must drop out here.
            if (topping < 0 || topping >= ItemTypeExtension::TOPPING_TYPE_COUNT) continue;
            const GuidePlace place{area->role, area->index, area->transform().Position()};
            // Noted before the ripeness test, so the garden is known even while nothing in it is
            // ripe.
            if (!s.toppingGardens[topping]) s.toppingGardens[topping] = place;
            if (!plant->IsRipe() || !plant->gameObject().ActiveInHierarchy()) continue;
            KeepNearest(s.ripeToppings[topping], {area->role, area->index, plant->transform().Position()}, s.baker);
        }
    }
    // The tractor lays its packages out beside the garden it mows.
    if (engine::GameObject* active = _game->ActiveGarden()) {
        const auto* garden = active->GetComponent<GameObjects::Garden>();
        const auto* area = active->GetComponent<InteractionArea>();
        Tractor* tractor = TractorOf(garden);
        if (FactoryDistribution* package = tractor ? tractor->FindLastDistributionIfExists() : nullptr) {
            s.packages = GuidePlace{AreaRole::WheatGarden, area ? area->index : 0, package->transform().Position()};
        }
    }
    return s;
}

void Guide::LateUpdate() {
    _shown = !Hidden();
    // Situation may run only when Hidden returned false. The result can still be empty, in which
    // case Shown() is true while Current() holds nothing.
    _current = _shown ? NextGuideStep(Situation()) : std::nullopt;
    if (_current) {
        Show(*_current);
    } else {
        Hide();
    }
}

// Plants, and the tractor's packages, which carry the wheat garden role, get the small fixed ring.
// So does a target whose area is not found active.
engine::Vector2 Guide::RingSize(const GuideTarget& target) const {
    const bool plant = target.place.role == AreaRole::WheatGarden || target.place.role == AreaRole::ToppingGarden;
    if (!plant) {
        for (const auto& ref : _areas) {
            const InteractionArea* area = ref.Get();
            if (area && area->role == target.place.role && area->index == target.place.index &&
                area->gameObject().ActiveInHierarchy()) {
                // A pickup target sits on one item; the ring stays the area's.
                return area->size;
            }
        }
    }
    return {PLANT_RING_SIZE, PLANT_RING_SIZE};
}

void Guide::Show(const GuideTarget& target) {
    // Wrapping at one spacing keeps the row seamless: as the phase falls from 0.9 to 0, each
    // chevron takes the spot the one before it had reached. For example, 0.88 plus a step of 0.024
    // wraps to 0.004.
    _phase = std::fmod(_phase + time().deltaTime * CHEVRON_SPEED, CHEVRON_SPACING);
    const engine::Vector3 from = _player->transform().Position();
    const engine::Vector3 to = target.place.position;
    // The path must follow the current ends before its length and points are read below.
    _path.Follow(_nav, from, to);
    const float length = _path.Length();
    for (size_t i = 0; i < chevrons.size(); ++i) {
        engine::GameObject* chevron = chevrons[i].Get();
        if (!chevron) continue;
        const float at = CHEVRON_START + _phase + CHEVRON_SPACING * static_cast<float>(i);
        // With phase 0 and a way of 3.5, chevrons may stand up to 2.9: those at 0.9, 1.8 and 2.7
        // show, the one at 3.6 does not.
        const bool shown = at <= length - CHEVRON_STOP;
        chevron->SetActive(shown);
        if (!shown) continue;
        engine::Vector3 point;
        engine::Vector3 direction;
        _path.Along(at, point, direction);
        // The x component goes first so that yaw is measured from the z axis: a direction along z
        // gives 0 degrees, one along x gives 90.
        const float yaw = std::atan2(direction.x, direction.z) * 180.0f / PI;
        chevron->transform().SetPosition({point.x, GROUND_LIFT, point.z});
        chevron->transform().SetRotation(engine::Quaternion::Euler(90.0f, yaw, 0.0f));
    }
    const float t = time().time;
    const float pulse = 1.0f + 0.08f * std::sin(t * 5.0f);
    if (engine::GameObject* disc = ring.Get()) {
        const engine::Vector2 size = RingSize(target);
        disc->SetActive(true);
        // Half the chevrons' lift, so the disc lies under them where they overlap.
        disc->transform().SetPosition({to.x, GROUND_LIFT * 0.5f, to.z});
        disc->transform().SetLocalScale({size.x * pulse, 1.0f, size.y * pulse});
    }
    // Straight, not along the way: what matters is whether the marker stands over the baker.
    const float apart = std::sqrt(SquaredGroundDistance(from, to));
    // Runs from 0 at 0.9 away to 1 at 2.5, and the next line eases both ends. At 1.3 the fade is
    // 0.25 and the scale about 0.16; at 1.7 both are 0.5.
    const float fade = std::clamp((apart - MARKER_GONE_AT) / (MARKER_FADE_FROM - MARKER_GONE_AT), 0.0f, 1.0f);
    _markerScale = fade * fade * (3.0f - 2.0f * fade);
    if (engine::GameObject* bob = marker.Get()) {
        bob->SetActive(_markerScale > 0.0f);
        // The floor keeps the scale off zero even when the marker has just been switched off.
        bob->transform().SetLocalScale(engine::Vector3::One() * std::max(_markerScale, 1e-3f));
        bob->transform().SetPosition({to.x, to.y + MARKER_HEIGHT + 0.25f * std::sin(t * 3.0f), to.z});
        // A quarter turn per second; the remainder keeps the angle under 360 however long the game
        // runs.
        bob->transform().SetRotation(engine::Quaternion::Euler(0.0f, std::fmod(t * 90.0f, 360.0f), 0.0f));
    }
}

// Clears the path and marker scale too, so the getters report nothing shown. The phase is kept,
// and the chevrons resume from it.
void Guide::Hide() {
    _path.Clear();
    _markerScale = 0.0f;
    for (const auto& chevron : chevrons) {
        if (chevron) chevron->SetActive(false);
    }
    if (ring) ring->SetActive(false);
    if (marker) marker->SetActive(false);
}

// Reports what the last LateUpdate left and computes no new step; without a target the result is
// JSON null.
nlohmann::ordered_json Guide::DumpState() const {
    if (!_current) return nullptr;
    const auto point = [](engine::Vector3 p) {
        return nlohmann::ordered_json::array(
            {engine::ShortestJsonNumber(p.x), engine::ShortestJsonNumber(p.y), engine::ShortestJsonNumber(p.z)});
    };
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const engine::Vector3 p : _path.Points()) points.push_back(point(p));
    return {{"step", NameOf(_current->step)},
            {"role", NameOf(_current->place.role)},
            {"index", _current->place.index},
            {"position", point(_current->place.position)},
            {"path",
             {{"length", engine::ShortestJsonNumber(_path.Length())},
              {"searches", _path.Searches()},
              {"points", std::move(points)}}},
            {"marker", {{"shown", _markerScale > 0.0f}, {"scale", engine::ShortestJsonNumber(_markerScale)}}}};
}

}  // namespace GameObjects
