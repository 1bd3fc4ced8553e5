/*
 * Answers questions about the game from the state document that Refresh last stored in _state;
 * nothing here sends a command, so an answer is only as fresh as that document. Lookups by role go
 * through Areas, which hands out copies, so an area kept across a Refresh still shows its old
 * counts. KitchenOf joins areas, the store and the backpack into one view of a factory.
 * NoteHelpers is the exception that writes, adding to the stage's statistics.
 */
#include <algorithm>
#include <iterator>

#include "pointer_pilot.h"

// Reading the world off the state document: the areas by role, the helpers, what the baker carries,
// the goals and what a factory holds.

namespace autopilot {
namespace {

// An index outside the list reads as 0, so an item kind the stock list does not cover counts as
// none carried.
int At(const nlohmann::json& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get<int>() : 0;
}

}  // namespace

PointerPilot::Point PointerPilot::PlayerAt() const {
    const auto& p = _state["player"]["position"];
    // Element 1 of the position is skipped, because a Point holds only x and z.
    return {p[0].get<float>(), p[2].get<float>()};
}

std::vector<nlohmann::json> PointerPilot::Areas(const std::string& role) const {
    std::vector<nlohmann::json> found;
    for (const auto& area : _state["world"]["areas"]) {
        // An area without an `active` flag counts as inactive and is left out.
        if (area["role"] == role && area.value("active", false)) found.push_back(area);
    }
    return found;
}

std::optional<nlohmann::json> PointerPilot::Area(const std::string& role, int index) const {
    for (const auto& area : Areas(role)) {
        // The fallback of -1 keeps an area without an index from matching any real one.
        if (area.value("index", -1) == index) return area;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> PointerPilot::ContributionArea(const std::string& target, int index) const {
    for (const auto& area : Areas("contribution")) {
        // Here a missing index counts as 0, unlike in Area, which fits the default argument of 0.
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
        // A tractor without a grid is passed over and the search goes on.
        if (helper.value("kind", "") == "tractor" && helper.contains("grid")) return helper["grid"];
    }
    return std::nullopt;
}

void PointerPilot::NoteHelpers() {
    // Once the game moves to another stage, _stats still describes the old one until BeginStage
    // runs; this keeps the new stage's helpers out of it.
    if (StageIndex() != _stats.stageIndex) return;
    for (const auto& helper : _state["world"].value("helpers", nlohmann::json::array())) {
        const std::string kind = helper.value("kind", "");
        // Only the first sighting of a kind counts: with a start at 100 s and a helper seen at 130
        // s it stores 30, and later refreshes leave that alone.
        if (!_stats.helperArrivals.count(kind)) _stats.helperArrivals[kind] = Time() - _stats.startTime;
    }
}

int PointerPilot::Carried(int itemType) const {
    const auto& stock = Store()["player"]["stock"];
    if (itemType == WHEAT) return stock["wheat"].get<int>();
    if (itemType == FLOUR) return stock["flour"].get<int>();
    if (const int pizza = PizzaIndexOf(itemType); pizza >= 0) return At(stock["pizzas"], pizza);
    if (const int topping = ToppingIndexOf(itemType); topping >= 0) return At(stock["topping"], topping);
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

std::vector<std::pair<int, int>> PointerPilot::RemainingGoal() const {
    std::vector<std::pair<int, int>> goal;
    for (const auto& pair : _state["remainingGoal"]) {
        // Pairs already met are dropped, so an empty result means nothing is left to deliver.
        if (pair[1].get<int>() > 0) goal.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
    return goal;
}

std::vector<std::pair<int, int>> PointerPilot::Remaining(const nlohmann::json& area) {
    std::vector<std::pair<int, int>> remaining;
    for (const auto& pair : area.value("remaining", nlohmann::json::array())) {
        if (pair[1].get<int>() > 0) remaining.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
    return remaining;
}

std::vector<int> PointerPilot::ToppingsOf(const nlohmann::json& receive) {
    std::vector<int> toppings;
    for (const auto& t : receive.value("toppings", nlohmann::json::array())) toppings.push_back(t.get<int>());
    return toppings;
}

// Callers must check `factory` first: it stays -1, with all counts 0, when no active receive area
// takes this pizza.
PointerPilot::Kitchen PointerPilot::KitchenOf(int pizzaIndex) const {
    Kitchen k;
    for (const auto& area : Areas("factoryReceive")) {
        if (area.value("pizzaIndex", -1) != pizzaIndex) continue;
        k.factory = area.value("index", -1);
        k.toppings = ToppingsOf(area);
    }
    // Must come before the store lookup below, which uses the factory as an index.
    if (k.factory < 0) return k;
    if (const auto pickup = Area("factoryPickup", k.factory)) k.lying = pickup->value("count", 0);
    const auto& stock = Store()["pizzasFactories"][k.factory]["stock"];
    static const char* const SLOTS[] = {"topping1", "topping2", "topping3"};
    k.processing = stock["processing"].get<int>();
    k.doughs = stock["doughs"].get<int>();
    // The scarcest ingredient sets the limit: 5 doughs with toppings 3 and 4 go 5, 3, 3, so 3
    // pizzas can start. Without toppings the doughs alone decide.
    k.ready = k.doughs;
    // The second bound stops at the three named slots, so `held` can be shorter than `toppings`.
    for (std::size_t i = 0; i < k.toppings.size() && i < std::size(SLOTS); ++i) {
        k.held.push_back(stock[SLOTS[i]].get<int>());
        k.ready = std::min(k.ready, k.held.back());
    }
    k.carried = Carried(PIZZA0 + pizzaIndex);
    return k;
}

}  // namespace autopilot
