#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "pointer_pilot.h"

// The errand strategy: what the seed's player does next to meet the stage's goal (the factory
// shop's steps, a machine upgrade now and then, flour, the factories' pizzas) and how it clears a
// blocked backpack.

namespace autopilot {
namespace {

// AUTOPILOT_DEBUG=1 in the environment: the errands go to standard error, for finding where a
// game stalls.
const bool DEBUG = std::getenv("AUTOPILOT_DEBUG") != nullptr;

}  // namespace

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

bool PointerPilot::PizzaErrand(const std::vector<std::pair<int, int>>& goal) {
    std::vector<std::pair<int, int>> kinds;  // (pizza index, still wanted)
    for (const auto& [itemType, count] : goal) {
        if (const int pizza = PizzaIndexOf(itemType); pizza >= 0) kinds.emplace_back(pizza, count);
    }
    std::shuffle(kinds.begin(), kinds.end(), _random);
    int carriedPizzas = 0;
    int wantedPizzas = 0;
    for (int i = 0; i < PIZZA_TYPE_COUNT; ++i) carriedPizzas += Carried(PIZZA0 + i);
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

void PointerPilot::SellAll() {
    if (DEBUG) std::fprintf(stderr, "%.1f sell %d\n", Time(), CarriedTotal());
    const auto counter = Areas("shopCounter");
    if (counter.empty()) return;
    const int before = CarriedTotal();
    StandIn(
        counter.front(), [&] { return CarriedTotal() == 0 || Cleared(); }, [&] { return CarriedTotal(); }, 1.0);
    _stats.sold += std::max(0, before - CarriedTotal());
}

bool PointerPilot::HarvestWheat(int wanted, double maxSeconds) { return Harvest("wheatGarden", -1, WHEAT, wanted, maxSeconds); }

bool PointerPilot::HarvestTopping(int toppingIndex, int wanted, double maxSeconds) {
    return Harvest("toppingGarden", toppingIndex, TOPPING1 + toppingIndex, wanted, maxSeconds);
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

}  // namespace autopilot
