#include "pointer_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace autopilot {
namespace {

// AUTOPILOT_DEBUG=1 in the environment: the errands go to standard error, for finding where a
// game stalls.
const bool DEBUG = std::getenv("AUTOPILOT_DEBUG") != nullptr;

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
    _machineUpgrades = 0;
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
    // What the baker carries and has sold: helpers change the rest of the store on their own.
    if (std::string store = _state["store"]["player"].dump(); store != _lastStore) {
        _lastStore = std::move(store);
        _lastStoreChange = Time();
    }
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
    // Big steps: nothing the pilot does changes while it waits, so a state every half second is enough.
    while (!done() && Time() < until) Step(30);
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
    // A building in the way holds the baker where it stands: after a moment without headway, step
    // aside (alternately left and right, further each time) and go on from there.
    Point lastAt = PlayerAt();
    double lastHeadway = Time();
    int detours = 0;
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
        // Most of the way at the speed the baker walks now barely overshoots (looks are what cost time).
        const auto& v = _state["player"]["velocity"];
        const float speed = std::max(5.0f, std::hypot(v[0].get<float>(), v[2].get<float>()));
        const int frames = std::clamp(static_cast<int>(distance / speed * 60.0f * 0.8f), 3, 40);
        Step(frames);
        const Point now = PlayerAt();
        if (std::hypot(now.x - lastAt.x, now.z - lastAt.z) > 0.25f) {
            lastAt = now;
            lastHeadway = Time();
        } else if (Time() - lastHeadway > 0.6 && !_detouring) {
            // Back off first: pressed into a corner, a step to the side alone runs into the other wall.
            const float side = (detours % 2 ? -1.0f : 1.0f) * (1.5f + 1.5f * static_cast<float>(detours / 2));
            const Point back{now.x - dx / distance * 1.2f, now.z - dz / distance * 1.2f};
            const Point aside{back.x + dz / distance * side, back.z - dx / distance * side};
            ++detours;
            _detouring = true;
            WalkTo(back, 1.5, 0.4f);
            WalkTo(aside, 3.0, 0.4f);
            _detouring = false;
            if (!_pressed) {
                Send("down " + Num(ORIGIN_X) + " " + Num(ORIGIN_Y));
                _pressed = true;
                Step(1);
            }
            lastAt = PlayerAt();
            lastHeadway = Time();
        }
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

std::optional<nlohmann::json> PointerPilot::TractorGrid() const {
    for (const auto& helper : _state["world"].value("helpers", nlohmann::json::array())) {
        if (helper.value("kind", "") == "tractor" && helper.contains("grid")) return helper["grid"];
    }
    return std::nullopt;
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
        Step(15);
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
    if (DEBUG) std::fprintf(stderr, "%.1f sell %d\n", Time(), CarriedTotal());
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
    // A couple a stage, about one chance in four per errand: seeds differ in which machine rises
    // first and when. More would hold up the goal longer than the faster machines pay back.
    if (offers.empty() || _machineUpgrades >= MACHINE_UPGRADES_PER_STAGE || _random() % 4 != 0) return std::nullopt;
    ++_machineUpgrades;
    return offers[_random() % offers.size()];
}

bool PointerPilot::PlayStage(double maxSeconds) {
    const double until = Time() + maxSeconds;
    while (!Cleared() && Time() < until) {
        if (ClosePanels()) continue;
        if (Time() - _lastStoreChange > STALL_SECONDS) {
            // The backpack has not changed for a long while: some walk keeps failing from where the
            // baker stands. Go somewhere else and take up the errands again from there.
            const auto& areas = _state["world"]["areas"];
            std::vector<nlohmann::json> places;
            for (const auto& area : areas) {
                if (area.value("active", false)) places.push_back(area);
            }
            if (DEBUG) std::fprintf(stderr, "%.1f stalled: walking elsewhere\n", Time());
            if (!places.empty()) WalkTo(Centre(places[_random() % places.size()]), 20.0, 0.5f);
            Wait(0.5);
            _lastStoreChange = Time();
            continue;
        }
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
        (void)count;
        if (itemType == FLOUR) {
            MakeFlour(std::min(count, Capacity()));
            SellAll();
        } else if (!PizzaErrand(goal)) {
            Wait(1.0);  // every factory is busy with what the goal needs
        }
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
    if (DEBUG) std::fprintf(stderr, "%.1f buy %s %d\n", Time(), target.c_str(), index);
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
    if (DEBUG) std::fprintf(stderr, "%.1f flour up to %d\n", Time(), count);
    for (int round = 0; round < 20 && Carried(FLOUR) < count && !Cleared(); ++round) {
        const auto pickup = Area("millPickup", 0);
        const auto receive = Area("millReceive", 0);
        if (!pickup || !receive) return;
        const auto& mill = Store()["mill"];
        if (pickup->value("count", 0) > 0) {
            // A full backpack walks over the flour and takes none.
            if (CarriedTotal() >= Capacity() && !ClearBack(true)) return;
            Sweep(*pickup);
            continue;
        }
        const int inMill = mill["stock"]["sources"].get<int>() + mill["stock"]["processing"].get<int>();
        // With the minecart the mill is fed: wait for its flour rather than bring wheat it has no room for.
        if (inMill > 0 || HasHelper("minecart")) {
            WaitFor([&] { return Area("millPickup", 0)->value("count", 0) > 0; }, 30.0);
            continue;
        }
        const int room = Capacity() - CarriedTotal() + Carried(WHEAT);
        HarvestWheat(std::min(room, count - Carried(FLOUR)));
        StandIn(*receive, [&] { return Carried(WHEAT) == 0; }, [&] { return Carried(WHEAT); });
    }
}

std::vector<int> PointerPilot::ToppingsOf(const nlohmann::json& receive) {
    std::vector<int> toppings;
    for (const auto& t : receive.value("toppings", nlohmann::json::array())) toppings.push_back(t.get<int>());
    return toppings;
}

bool PointerPilot::HandOver(const nlohmann::json& area) {
    const int before = CarriedTotal();
    StandIn(area, [&] { return CarriedTotal() == 0; }, [&] { return CarriedTotal(); }, 1.0, 30.0);
    return CarriedTotal() != before;
}

bool PointerPilot::ClearBack(bool keepFlour) {
    // What nothing takes right now blocks the backpack: the mill takes wheat, the factories take
    // flour (their dough) and their own toppings, the counter takes what sells.
    bool moved = false;
    if (Carried(WHEAT) > 0) {
        if (const auto receive = Area("millReceive", 0)) moved |= HandOver(*receive);
    }
    for (const auto& receive : Areas("factoryReceive")) {
        if (CarriedTotal() == 0) break;
        bool takes = !keepFlour && Carried(FLOUR) > 0;
        for (const int t : ToppingsOf(receive)) takes |= Carried(TOPPING1 + t) > 0;
        if (takes) moved |= HandOver(receive);
    }
    // Contribution areas take wheat and flour toward their next step.
    for (const auto& area : Areas("contribution")) {
        if (CarriedTotal() == 0) break;
        bool takes = false;
        for (const auto& [item, count] : Remaining(area)) {
            takes |= (item == WHEAT && Carried(WHEAT) > 0) || (item == FLOUR && !keepFlour && Carried(FLOUR) > 0);
        }
        if (takes) moved |= HandOver(area);
    }
    if (CarriedTotal() > (keepFlour ? Carried(FLOUR) : 0)) {
        const int before = CarriedTotal();
        SellAll();
        moved |= CarriedTotal() != before;
    }
    return moved;
}

PointerPilot::Kitchen PointerPilot::KitchenOf(int pizzaIndex) const {
    Kitchen k;
    for (const auto& area : Areas("factoryReceive")) {
        if (area.value("pizzaIndex", -1) != pizzaIndex) continue;
        k.factory = area.value("index", -1);
        k.toppings = ToppingsOf(area);
    }
    if (k.factory < 0) return k;
    if (const auto pickup = Area("factoryPickup", k.factory)) k.lying = pickup->value("count", 0);
    const auto& stock = Store()["pizzasFactories"][k.factory]["stock"];
    static const char* const SLOTS[] = {"topping1", "topping2", "topping3"};
    k.processing = stock["processing"].get<int>();
    k.doughs = stock["doughs"].get<int>();
    k.ready = k.doughs;
    for (std::size_t i = 0; i < k.toppings.size() && i < std::size(SLOTS); ++i) {
        k.held.push_back(stock[SLOTS[i]].get<int>());
        k.ready = std::min(k.ready, k.held.back());
    }
    k.carried = Carried(PIZZA0 + pizzaIndex);
    return k;
}

bool PointerPilot::PizzaErrand(const std::vector<std::pair<int, int>>& goal) {
    std::vector<std::pair<int, int>> kinds;  // (pizza index, still wanted)
    for (const auto& [itemType, count] : goal) {
        if (itemType >= PIZZA0 && itemType < PIZZA0 + 10) kinds.emplace_back(itemType - PIZZA0, count);
    }
    std::shuffle(kinds.begin(), kinds.end(), _random);
    int carriedPizzas = 0;
    int wantedPizzas = 0;
    for (int i = 0; i < 10; ++i) carriedPizzas += Carried(PIZZA0 + i);
    for (const auto& [pizza, count] : kinds) wantedPizzas += count;
    // Collect what is done when the factory stands still (its batch is through, or its pickup area
    // is full and holds it up), or once it is enough to meet the kind's goal.
    for (const auto& [pizza, count] : kinds) {
        const Kitchen k = KitchenOf(pizza);
        if (k.factory < 0 || k.lying == 0) continue;
        if (k.processing == 0 || k.lying + k.carried >= count) {
            if (CarriedTotal() >= Capacity()) ClearBack();
            Sweep(*Area("factoryPickup", k.factory));
            return true;
        }
    }
    // Sell once the back holds all a kind still needs, or a good load.
    bool kindComplete = false;
    for (const auto& [pizza, count] : kinds) kindComplete |= Carried(PIZZA0 + pizza) >= count;
    if (carriedPizzas > 0 && (kindComplete || carriedPizzas >= wantedPizzas || carriedPizzas * 2 >= Capacity())) {
        SellAll();
        return true;
    }
    // Keep the factories fed ahead of the goal: the kind furthest behind first.
    int best = -1;
    int bestShort = 0;
    for (const auto& [pizza, count] : kinds) {
        const Kitchen k = KitchenOf(pizza);
        if (k.factory < 0) continue;
        const int inHand = k.carried + k.lying + k.processing + std::max(0, k.ready);
        if (count - inHand > bestShort) {
            bestShort = count - inHand;
            best = pizza;
        }
    }
    if (best >= 0) return Feed(best, bestShort);
    if (carriedPizzas > 0) {
        SellAll();
        return true;
    }
    return false;
}

bool PointerPilot::Feed(int pizzaIndex, int wanted) {
    const Kitchen k = KitchenOf(pizzaIndex);
    if (DEBUG) std::fprintf(stderr, "%.1f feed pizza %d (%d wanted) at factory %d\n", Time(), pizzaIndex, wanted, k.factory);
    const auto receive = Area("factoryReceive", k.factory);
    if (!receive) return false;
    bool carriesInput = Carried(FLOUR) > 0;
    for (const int t : k.toppings) carriesInput |= Carried(TOPPING1 + t) > 0;
    if (carriesInput && HandOver(*receive)) return true;

    // Dough first, on its own trip: the mill's pickup hands over all the flour lying there, and
    // flour is what every factory and contribution area takes, while a topping no factory has room
    // for would stay on the back.
    const int room = Capacity() - CarriedTotal();
    const int batch = std::clamp(wanted, 1, std::max(1, room));
    // Flour still on the back after a hand-over means its dough is full. Dough is fetched only
    // while it is what holds the pizzas up: a sweep of the mill's pickup fills the backpack, and
    // flour the factory has no room for would crowd out the topping it lacks.
    int fewestToppings = batch;
    for (const int h : k.held) fewestToppings = std::min(fewestToppings, h);
    const bool doughShort = k.doughs == 0 || k.doughs < std::min(batch, k.toppings.empty() ? batch : fewestToppings);
    if (doughShort && room > 0 && Carried(FLOUR) == 0) {
        MakeFlour(std::min(room, batch - k.doughs));
        if (const auto now = Area("factoryReceive", k.factory)) HandOver(*now);
        return true;
    }
    // Then the toppings of the pizzas the dough makes, as many as fit.
    int free = room;
    std::vector<std::size_t> order(k.toppings.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), _random);
    bool fetched = false;
    for (const std::size_t i : order) {
        const int missing = std::min(free, std::max(0, std::min(batch, k.doughs) - k.held[i]));
        if (missing <= 0) continue;
        HarvestTopping(k.toppings[i], Carried(TOPPING1 + k.toppings[i]) + missing);
        free = Capacity() - CarriedTotal();
        fetched = true;
    }
    if (fetched) {
        if (const auto now = Area("factoryReceive", k.factory)) HandOver(*now);
        return true;
    }
    return ClearBack();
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
        // Where the tractor has left the stalks bare, its packages lie on its grid. Mowing comes
        // first all the same: a sweep over the grid takes all the backpack holds, and wheat that
        // nothing takes (the minecart keeps the mill full) would block the backpack.
        if (itemType == WHEAT && !garden) {
            if (const auto grid = TractorGrid(); grid && grid->value("count", 0) > 0) {
                const int before = Carried(WHEAT);
                const int made = _stats.made;
                Sweep(*grid);
                _stats.made = made;  // mown wheat, not a product
                _stats.harvested += std::max(0, Carried(WHEAT) - before);
                continue;
            }
        }
        if (!garden) {
            if (DEBUG) std::fprintf(stderr, "%.1f no ripe %s %d\n", Time(), role.c_str(), toppingType);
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
