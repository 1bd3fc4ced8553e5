#include "pointer_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace autopilot {
namespace {

int At(const nlohmann::json& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get<int>() : 0;
}

std::string Num(float v) {
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

}  // namespace

PointerPilot::PointerPilot(ControlClient& link, unsigned seed) : _link(link), _random(seed) {
    Refresh();
    BeginStage();
}

void PointerPilot::BeginStage() {
    _stats = StageStats{};
    _stats.stageIndex = StageIndex();
    _stats.startTime = Time();
    NoteHelpers();
}

void PointerPilot::Refresh() {
    _state = _link.SendOrThrow("state");
    if (!_state.contains("store") || !_state.contains("world")) {
        throw LinkLost("the game answered `state` without a state document: " + _state.dump());
    }
    NoteHelpers();
    if (_stats.clearTime < 0.0 && Cleared() && StageIndex() == _stats.stageIndex) _stats.clearTime = Time();
    if (_observer) _observer(_state);
}

void PointerPilot::Step(int frames) {
    (void)_link.SendOrThrow("step " + std::to_string(frames));
    Refresh();
}

void PointerPilot::Send(const std::string& command) { (void)_link.SendOrThrow(command); }

void PointerPilot::ReleasePointer() {
    if (!_pressed) return;
    Send("up");
    _pressed = false;
}

void PointerPilot::Tap(float x, float y) {
    ReleasePointer();
    Send("down " + Num(x) + " " + Num(y));
    Step(1);
    Send("up");
    Step(1);
}

void PointerPilot::KitchenDrag(float fromX, float fromY, float toX, float toY) {
    ReleasePointer();
    Send("down " + Num(fromX) + " " + Num(fromY));
    Step(2);
    constexpr int MOVES = 18;
    for (int i = 1; i <= MOVES; ++i) {
        const float t = static_cast<float>(i) / MOVES;
        Send("move " + Num(fromX + (toX - fromX) * t) + " " + Num(fromY + (toY - fromY) * t));
        Send("step 1");
    }
    Send("up");
    Step(1);
}

void PointerPilot::Wait(double seconds) {
    ReleasePointer();
    const double before = Time();
    Step(std::max(1, static_cast<int>(std::lround(seconds / FRAME))));
    _stats.waitingSeconds += Time() - before;
}

void PointerPilot::WaitFor(const std::function<bool()>& done, double maxSeconds) {
    const double before = Time();
    const double until = Time() + maxSeconds;
    ReleasePointer();
    // Big steps: nothing the pilot does changes while it waits, so a state a third of a second is enough.
    while (!done() && Time() < until) Step(20);
    _stats.waitingSeconds += Time() - before;
}

bool PointerPilot::ClosePanels() {
    const nlohmann::json& panels = _state["panels"];
    if (panels.value("makePizza", false)) {
        PlayKitchen();
        Tap(0.5f, 0.22f);
        Wait(1.5);
        return true;
    }
    if (panels.value("gameClear", false)) {
        Tap(0.5f, 0.22f);
        Wait(1.5);
        return true;
    }
    if (panels.value("gameStart", false)) {
        Tap(0.5f, 0.5f);
        Wait(1.0);
        return true;
    }
    return false;
}

bool PointerPilot::PlayKitchen(double maxSeconds) {
    static constexpr float SPREAD[][2] = {{-0.16f, 0.05f}, {0.15f, 0.09f}, {0.0f, -0.12f}, {-0.1f, -0.14f},
                                          {0.14f, -0.06f}, {0.05f, 0.15f}, {-0.05f, 0.0f}, {0.1f, 0.02f}};
    const double until = Time() + maxSeconds;
    int piece = static_cast<int>(_random() % std::size(SPREAD));
    while (_state.contains("makePizza") && Time() < until) {
        const nlohmann::json& kitchen = _state["makePizza"];
        if (kitchen.value("nextButton", false)) return true;
        const float dx = kitchen["dough"][0].get<float>();
        const float dy = kitchen["dough"][1].get<float>();
        if (kitchen.value("step", 0) == 0) {
            const float px = kitchen["pin"][0].get<float>();
            const float py = kitchen["pin"][1].get<float>();
            KitchenDrag(px, py, 2 * dx - px, 2 * dy - py);
            continue;
        }
        bool dragged = false;
        for (const auto& selector : kitchen["selectors"]) {
            if (selector.value("remaining", 0) <= 0) continue;
            const float* spread = SPREAD[piece % std::size(SPREAD)];
            KitchenDrag(selector["position"][0].get<float>(), selector["position"][1].get<float>(), dx + spread[0],
                        dy + spread[1]);
            ++piece;
            dragged = true;
            break;
        }
        if (!dragged) Wait(0.25);
    }
    return false;
}

PointerPilot::Point PointerPilot::PlayerAt() const {
    const auto& p = _state["player"]["position"];
    return {p[0].get<float>(), p[2].get<float>()};
}

bool PointerPilot::WalkTo(Point target, double maxSeconds, float tolerance) {
    const double until = Time() + maxSeconds;
    if (!_pressed) {
        Send("down " + Num(ORIGIN_X) + " " + Num(ORIGIN_Y));
        _pressed = true;
        Step(1);  // the press lands in a frame of its own, so the drag starts where it went down
    }
    while (Time() < until) {
        const Point at = PlayerAt();
        const float dx = target.x - at.x;
        const float dz = target.z - at.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance <= tolerance) {
            ReleasePointer();
            Step(1);
            return true;
        }
        const auto& f = _state["camera"]["forward"];
        float fx = f[0].get<float>();
        float fz = f[2].get<float>();
        const float fl = std::sqrt(fx * fx + fz * fz);
        fx /= fl;
        fz /= fl;
        // Screen right is the ground forward turned a quarter to the right.
        const float along = dx * fx + dz * fz;
        const float across = dx * fz - dz * fx;
        const float length = std::sqrt(along * along + across * across);
        const float reach = DRAG_REACH * std::clamp(distance / 1.5f, 0.25f, 1.0f);
        Send("move " + Num(ORIGIN_X + across / length * reach) + " " + Num(ORIGIN_Y + along / length * reach));
        // Far off, the heading barely changes between looks: step longer, and look again near the end.
        // A third of the way at walking speed (at least 5 m/s) cannot overshoot.
        const int frames = std::clamp(static_cast<int>(distance / 5.0f * 60.0f * 0.33f), 2, 20);
        Step(frames);
    }
    ReleasePointer();
    return false;
}

std::vector<nlohmann::json> PointerPilot::Areas(const std::string& role) const {
    std::vector<nlohmann::json> found;
    for (const auto& area : _state["world"]["areas"]) {
        if (area["role"] == role && area.value("active", false)) found.push_back(area);
    }
    return found;
}

std::optional<nlohmann::json> PointerPilot::Area(const std::string& role, int index) const {
    for (const auto& area : Areas(role)) {
        if (area.value("index", -1) == index) return area;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> PointerPilot::ContributionArea(const std::string& target, int index) const {
    for (const auto& area : Areas("contribution")) {
        if (area.value("target", "") == target && area.value("index", 0) == index) return area;
    }
    return std::nullopt;
}

PointerPilot::Point PointerPilot::Centre(const nlohmann::json& area) {
    return {area["position"][0].get<float>(), area["position"][2].get<float>()};
}

bool PointerPilot::HasHelper(const std::string& kind) const {
    for (const auto& helper : _state["world"].value("helpers", nlohmann::json::array())) {
        if (helper.value("kind", "") == kind) return true;
    }
    return false;
}

void PointerPilot::NoteHelpers() {
    if (StageIndex() != _stats.stageIndex) return;
    for (const auto& helper : _state["world"].value("helpers", nlohmann::json::array())) {
        const std::string kind = helper.value("kind", "");
        if (!_stats.helperArrivals.count(kind)) _stats.helperArrivals[kind] = Time() - _stats.startTime;
    }
}

int PointerPilot::Carried(int itemType) const {
    const auto& stock = Store()["player"]["stock"];
    if (itemType == WHEAT) return stock["wheat"].get<int>();
    if (itemType == FLOUR) return stock["flour"].get<int>();
    if (itemType >= PIZZA0 && itemType < PIZZA0 + 10) return At(stock["pizzas"], itemType - PIZZA0);
    if (itemType >= TOPPING1 && itemType < TOPPING1 + 9) return At(stock["topping"], itemType - TOPPING1);
    return 0;
}

int PointerPilot::CarriedTotal() const {
    const auto& stock = Store()["player"]["stock"];
    int total = stock["wheat"].get<int>() + stock["flour"].get<int>();
    for (const auto& n : stock["pizzas"]) total += n.get<int>();
    for (const auto& n : stock["topping"]) total += n.get<int>();
    return total;
}

int PointerPilot::Capacity() const { return Store()["player"]["maxTotalStock"].get<int>(); }

bool PointerPilot::HarvestWheat(int wanted, double maxSeconds) { return Harvest("wheatGarden", -1, WHEAT, wanted, maxSeconds); }

bool PointerPilot::HarvestTopping(int toppingIndex, int wanted, double maxSeconds) {
    return Harvest("toppingGarden", toppingIndex, TOPPING1 + toppingIndex, wanted, maxSeconds);
}

void PointerPilot::StandIn(const nlohmann::json& area, const std::function<bool()>& done,
                           const std::function<int()>& progress, double quietSeconds, double maxSeconds) {
    WalkTo(Centre(area), 30.0, 0.3f);
    Wait(0.2);
    const double until = Time() + maxSeconds;
    int last = progress();
    double lastChange = Time();
    while (Time() < until && !done()) {
        Step(6);
        const int now = progress();
        if (now != last) {
            last = now;
            lastChange = Time();
        } else if (Time() - lastChange >= quietSeconds) {
            break;
        }
    }
}

void PointerPilot::Sweep(const nlohmann::json& area) {
    const int before = CarriedTotal();
    const Point c = Centre(area);
    const float sx = area["size"][0].get<float>();
    const float sz = area["size"][1].get<float>();
    const int rows = std::max(1, static_cast<int>(std::ceil(sz / ROW_SPACING)));
    for (int r = 0; r < rows; ++r) {
        const float z = c.z - sz * 0.5f + (r + 0.5f) * sz / rows;
        const float from = c.x + ((r % 2) ? sx : -sx) * 0.5f;
        const float to = c.x + ((r % 2) ? -sx : sx) * 0.5f;
        WalkTo({from, z}, 10.0, 0.3f);
        WalkTo({to, z}, 10.0, 0.3f);
    }
    Wait(0.5);  // the last items land on the back
    _stats.made += std::max(0, CarriedTotal() - before);
}

void PointerPilot::SellAll() {
    const auto counter = Areas("shopCounter");
    if (counter.empty()) return;
    const int before = CarriedTotal();
    StandIn(
        counter.front(), [&] { return CarriedTotal() == 0 || Cleared(); }, [&] { return CarriedTotal(); }, 1.0);
    _stats.sold += std::max(0, before - CarriedTotal());
}

std::vector<std::pair<int, int>> PointerPilot::RemainingGoal() const {
    std::vector<std::pair<int, int>> goal;
    for (const auto& pair : _state["remainingGoal"]) {
        if (pair[1].get<int>() > 0) goal.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
    return goal;
}

std::optional<std::pair<std::string, int>> PointerPilot::WorthwhileUpgrade() {
    std::vector<std::pair<std::string, int>> offers;
    for (const auto& area : Areas("contribution")) {
        const std::string target = area.value("target", "");
        if (target != "mill" && target != "pizzasFactory") continue;
        const auto remaining = Remaining(area);
        if (remaining.empty()) continue;
        int cost = 0;
        for (const auto& [item, count] : remaining) cost += count;
        // One trip pays it; a bigger one would hold up the goal longer than the faster machine saves.
        if (cost <= Capacity()) offers.emplace_back(target, area.value("index", 0));
    }
    if (offers.empty()) return std::nullopt;
    // About one chance in three per errand: seeds differ in which machine rises first and when.
    if (_random() % 3 != 0) return std::nullopt;
    return offers[_random() % offers.size()];
}

bool PointerPilot::PlayStage(double maxSeconds) {
    const double until = Time() + maxSeconds;
    while (!Cleared() && Time() < until) {
        if (ClosePanels()) continue;
        if (const auto shop = ContributionArea("factoryShop"); shop && !Remaining(*shop).empty()) {
            Buy("factoryShop", 0);
            continue;
        }
        const auto goal = RemainingGoal();
        if (goal.empty()) {
            Wait(0.5);
            continue;
        }
        if (const auto upgrade = WorthwhileUpgrade()) {
            Buy(upgrade->first, upgrade->second);
            continue;
        }
        if (_random() % 4 == 0) Wait(0.1 * static_cast<double>(_random() % 5));  // a moment's look around
        const auto [itemType, count] = goal[_random() % goal.size()];
        if (itemType == FLOUR) {
            MakeFlour(std::min(count, Capacity()));
        } else {
            MakePizza(itemType - PIZZA0, count);
        }
        SellAll();
    }
    return Cleared();
}

std::vector<std::pair<int, int>> PointerPilot::Remaining(const nlohmann::json& area) {
    std::vector<std::pair<int, int>> remaining;
    for (const auto& pair : area.value("remaining", nlohmann::json::array())) {
        if (pair[1].get<int>() > 0) remaining.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
    return remaining;
}

void PointerPilot::Buy(const std::string& target, int index) {
    auto area = ContributionArea(target, index);
    if (!area) return;
    int wheat = 0;
    int flour = 0;
    for (const auto& [itemType, count] : Remaining(*area)) {
        if (itemType == WHEAT) wheat = count;
        if (itemType == FLOUR) flour = count;
    }
    if (flour > 0 && Carried(FLOUR) < flour) MakeFlour(std::min(flour, Capacity()));
    if (wheat > 0) HarvestWheat(std::min(wheat, Capacity() - CarriedTotal() + Carried(WHEAT)));
    area = ContributionArea(target, index);
    if (!area) return;
    const auto before = Remaining(*area);
    bool stepped = false;
    StandIn(
        *area,
        [&] {
            const auto now = ContributionArea(target, index);
            stepped = !now || Remaining(*now).empty() || Remaining(*now).size() != before.size();
            return stepped;
        },
        [&] { return CarriedTotal(); }, 1.5);
    if (stepped) ++_stats.upgrades;
    Wait(3.0);  // the grade-up's camera turn
}

void PointerPilot::MakeFlour(int count) {
    for (int round = 0; round < 20 && Carried(FLOUR) < count && !Cleared(); ++round) {
        const auto pickup = Area("millPickup", 0);
        const auto receive = Area("millReceive", 0);
        if (!pickup || !receive) return;
        const auto& mill = Store()["mill"];
        if (pickup->value("count", 0) > 0) {
            Sweep(*pickup);
            continue;
        }
        const int inMill = mill["stock"]["sources"].get<int>() + mill["stock"]["processing"].get<int>();
        if (inMill > 0) {
            WaitFor([&] { return Area("millPickup", 0)->value("count", 0) > 0; }, 30.0);
            continue;
        }
        const int room = Capacity() - CarriedTotal() + Carried(WHEAT);
        HarvestWheat(std::min(room, count - Carried(FLOUR)));
        StandIn(*receive, [&] { return Carried(WHEAT) == 0; }, [&] { return Carried(WHEAT); });
    }
}

void PointerPilot::MakePizza(int pizzaIndex, int wanted) {
    std::optional<nlohmann::json> receive;
    for (const auto& area : Areas("factoryReceive")) {
        if (area.value("pizzaIndex", -1) == pizzaIndex) receive = area;
    }
    if (!receive) {
        Wait(1.0);
        return;
    }
    const int factory = receive->value("index", 0);
    const auto pickup = Area("factoryPickup", factory);
    if (pickup && pickup->value("count", 0) > 0) {
        Sweep(*pickup);
        return;
    }
    const auto& stock = Store()["pizzasFactories"][factory]["stock"];
    if (stock["processing"].get<int>() > 0) {
        WaitFor([&] { return Area("factoryPickup", factory)->value("count", 0) > 0; }, 30.0);
        return;
    }
    std::vector<int> toppings;
    for (const auto& t : receive->value("toppings", nlohmann::json::array())) toppings.push_back(t.get<int>());
    const int batch = std::max(1, std::min(wanted, Capacity() / static_cast<int>(toppings.size() + 1)));
    if (Carried(FLOUR) < batch) MakeFlour(batch);
    std::shuffle(toppings.begin(), toppings.end(), _random);
    for (const int topping : toppings) {
        if (Carried(TOPPING1 + topping) < batch) HarvestTopping(topping, batch);
    }
    StandIn(*receive, [&] { return Carried(FLOUR) == 0; }, [&] { return CarriedTotal(); });
}

bool PointerPilot::Harvest(const std::string& role, int toppingType, int itemType, int wanted, double maxSeconds) {
    const double until = Time() + maxSeconds;
    while (Time() < until) {
        if (Carried(itemType) >= wanted || CarriedTotal() >= Capacity()) return true;
        std::optional<nlohmann::json> garden;
        for (const auto& g : Areas(role)) {
            if (toppingType >= 0 && g.value("toppingType", -1) != toppingType) continue;
            if (g.value("ripe", 0) > 0 && (!garden || g["ripe"].get<int>() > (*garden)["ripe"].get<int>())) garden = g;
        }
        if (!garden) {
            Wait(1.0);  // everything is bare: it regrows
            continue;
        }
        MowRows(*garden, itemType, wanted);
    }
    return false;
}

void PointerPilot::MowRows(const nlohmann::json& garden, int itemType, int wanted) {
    const int before = Carried(itemType);
    const Point c = Centre(garden);
    const float sx = garden["size"][0].get<float>();
    const float sz = garden["size"][1].get<float>();
    const int rows = std::max(1, static_cast<int>(std::ceil(sz / ROW_SPACING)));
    for (int r = 0; r < rows; ++r) {
        const float z = c.z - sz * 0.5f + (r + 0.5f) * sz / rows;
        const float edge = sx * 0.5f - 0.2f;
        const float from = c.x + ((r % 2) ? edge : -edge);
        const float to = c.x + ((r % 2) ? -edge : edge);
        WalkTo({from, z}, 10.0, 0.3f);
        WalkTo({to, z}, 10.0, 0.3f);
        if (Carried(itemType) >= wanted || CarriedTotal() >= Capacity()) break;
    }
    Wait(0.3);
    _stats.harvested += std::max(0, Carried(itemType) - before);
}

}  // namespace autopilot
