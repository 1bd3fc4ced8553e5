#pragma once
// Plays the game as a person with one finger would, through --control: it reads nothing but the state
// document and answers with pointer events. It walks with a held drag steered toward a place, mows
// the gardens row by row, stands in areas to hand items over, sweeps pickup areas, and sells at the
// counter. What it buys and makes is read off the state: the factory shop's next step (the
// contribution area's `remaining`), the stage's remaining goal, the factories' pizza kinds and
// toppings, the counts lying on pickup areas. A seed varies the order of its errands, the upgrades it
// picks and small pauses; the same seed plays the same game.
//
// Its code is split by concept: pointer_pilot.cpp (the link: the state, the finger, waiting),
// pilot_world.cpp (reading the world off the state), pilot_steering.cpp (walking, standing in an
// area, walking an area in rows), pilot_kitchen.cpp (the panels and the make-pizza kitchen) and
// pilot_errands.cpp (the errand strategy).
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "control_client.h"
#include "core/item_type.h"

namespace autopilot {

// What one stage cost and yielded, as the player saw it.
struct StageStats {
    int stageIndex = -1;
    double startTime = 0.0;
    double clearTime = -1.0;  // game time at the clear; below 0 while not cleared
    double waitingSeconds = 0.0;
    int harvested = 0;  // wheat and toppings mown by the player
    int made = 0;       // flour and pizzas taken off the pickup areas
    int sold = 0;       // items handed over at the counter
    int upgrades = 0;   // contribution steps completed (factory shop, mill, factories)
    std::map<std::string, double> helperArrivals;  // helper kind → seconds into the stage
};

class PointerPilot {
public:
    // Item types as the state document numbers them: the game's item vocabulary.
    static constexpr int WHEAT = static_cast<int>(ItemType::Wheat);
    static constexpr int FLOUR = static_cast<int>(ItemType::Flour);
    static constexpr int PIZZA0 = static_cast<int>(ItemType::Pizza0);
    static constexpr int TOPPING1 = static_cast<int>(ItemType::Topping1);  // topping index 0
    static constexpr int PIZZA_TYPE_COUNT = ItemTypeExtension::PIZZA_TYPE_COUNT;
    // The pizza (topping) index of an item type, or -1 for any other.
    static constexpr int PizzaIndexOf(int itemType) {
        return ItemTypeExtension::GetPizzaIndex(static_cast<ItemType>(itemType));
    }
    static constexpr int ToppingIndexOf(int itemType) {
        return ItemTypeExtension::GetToppingIndex(static_cast<ItemType>(itemType));
    }
    static constexpr float FRAME = 1.0f / 60.0f;

    struct Point {
        float x = 0.0f;
        float z = 0.0f;
    };

    // @warning throws LinkLost when the game stops answering, here and in every call that talks to it.
    explicit PointerPilot(ControlClient& link, unsigned seed = 0);

    const nlohmann::json& State() const { return _state; }
    double Time() const { return _state.value("time", 0.0); }
    int StageIndex() const { return _state.value("stageIndex", -1); }
    bool Cleared() const { return _state.value("stageIsCleared", false); }
    const nlohmann::json& Store() const { return _state["store"]; }

    // Called after every state the pilot reads (trace lines, samples of the backpack).
    void SetObserver(std::function<void(const nlohmann::json&)> observer) { _observer = std::move(observer); }
    // Statistics of the stage being played; started afresh by BeginStage.
    const StageStats& Stats() const { return _stats; }
    void BeginStage();

    void Refresh();
    void Step(int frames);
    void Tap(float x, float y);
    // A press held a frame where it went down, moves to (x, y) over 0.3 s, a release.
    void KitchenDrag(float fromX, float fromY, float toX, float toY);
    // Lets go and waits.
    void Wait(double seconds);
    // Waits (pointer up) until `done` or `maxSeconds`.
    void WaitFor(const std::function<bool()>& done, double maxSeconds);

    // Taps through whatever panel the opening or a clear shows; true when one was open.
    bool ClosePanels();
    // Plays the kitchen from the state's `makePizza`: drags the pin across the dough until the
    // toppings come, each selector's pieces onto the dough, then waits for the bake. True when the
    // way to the factory shows.
    bool PlayKitchen(double maxSeconds = 60.0);

    Point PlayerAt() const;
    // Steers a held drag toward `target` until within `tolerance`; false after `maxSeconds`.
    bool WalkTo(Point target, double maxSeconds = 30.0, float tolerance = 0.3f);

    // --- the world ---
    std::vector<nlohmann::json> Areas(const std::string& role) const;
    std::optional<nlohmann::json> Area(const std::string& role, int index) const;
    std::optional<nlohmann::json> ContributionArea(const std::string& target, int index = 0) const;
    static Point Centre(const nlohmann::json& area);
    bool HasHelper(const std::string& kind) const;
    // The tractor's package grid as an area (`position`, `size`, `count`), while a tractor works.
    std::optional<nlohmann::json> TractorGrid() const;

    // --- what the baker carries ---
    int Carried(int itemType) const;
    int CarriedTotal() const;
    int Capacity() const;

    // --- actions ---
    // Mows the stage's wheat gardens row by row until `wanted` wheat is carried (or the backpack is
    // full), waiting for regrowth where every stalk is bare. False when the time ran out.
    bool HarvestWheat(int wanted, double maxSeconds = 120.0);
    bool HarvestTopping(int toppingIndex, int wanted, double maxSeconds = 120.0);
    // Walks into an area and stands there while `progress` keeps changing; stops when `done` holds,
    // after `quietSeconds` without change, or after `maxSeconds`.
    void StandIn(const nlohmann::json& area, const std::function<bool()>& done, const std::function<int()>& progress,
                 double quietSeconds = 1.5, double maxSeconds = 60.0);
    // Sweeps a pickup area in rows so the baker touches every item lying there.
    void Sweep(const nlohmann::json& area);
    // Sells everything sellable at the counter.
    void SellAll();
    // The remaining goal as (item type, count) pairs.
    std::vector<std::pair<int, int>> RemainingGoal() const;
    // Plays the loaded stage until its goal is reached; false when `maxSeconds` of game time ran out.
    bool PlayStage(double maxSeconds);
    // What a contribution area still asks for, as (item type, count) pairs.
    static std::vector<std::pair<int, int>> Remaining(const nlohmann::json& area);
    // Gathers what the contribution area of `target` asks for (flour first, then wheat, as much as
    // the backpack holds) and stands there until it stops taking.
    void Buy(const std::string& target, int index);
    // Brings `count` flour onto the back: wheat into the mill, flour off its pickup area.
    void MakeFlour(int count);
    // One step toward the pizzas of the goal: collect a finished batch, sell a load, or bring a
    // factory what it lacks. False when every factory is busy and nothing is carried.
    bool PizzaErrand(const std::vector<std::pair<int, int>>& goal);
    // Brings the factory of `pizzaIndex` the dough and toppings of up to `wanted` more pizzas.
    bool Feed(int pizzaIndex, int wanted);

private:
    static constexpr float ORIGIN_X = 0.5f;
    static constexpr float ORIGIN_Y = 0.35f;
    static constexpr float DRAG_REACH = 0.15f;  // past the drag of full speed
    static constexpr float ROW_SPACING = 0.9f;
    static constexpr int MACHINE_UPGRADES_PER_STAGE = 2;
    static constexpr double STALL_SECONDS = 90.0;  // game time without a change of the backpack

    void Send(const std::string& command);
    // Puts the finger down at (x, y) and moves it there, in viewport units.
    void Press(float x, float y);
    void MovePointer(float x, float y);
    void ReleasePointer();
    bool Harvest(const std::string& role, int toppingType, int itemType, int wanted, double maxSeconds);
    // Walks `area` in rows ROW_SPACING apart, back and forth along x, turning `inset` inside its
    // ends; stops after a row once `done` (may be empty) holds.
    void WalkRows(const nlohmann::json& area, float inset, const std::function<bool()>& done);
    void MowRows(const nlohmann::json& garden, int itemType, int wanted);
    // An upgrade of the mill or a factory that one trip pays, if the seed's player would take it now.
    std::optional<std::pair<std::string, int>> WorthwhileUpgrade();
    void NoteHelpers();
    // A factory as the goal sees it: what it holds, bakes and has done for one pizza kind.
    struct Kitchen {
        int factory = -1;
        std::vector<int> toppings;
        std::vector<int> held;  // per topping slot
        int doughs = 0;
        int ready = 0;  // pizzas it can start with what it holds
        int processing = 0;
        int lying = 0;  // done, on its pickup area
        int carried = 0;
    };
    Kitchen KitchenOf(int pizzaIndex) const;
    static std::vector<int> ToppingsOf(const nlohmann::json& receive);
    // Stands in an area until it stops taking from the backpack; true when something was handed over.
    bool HandOver(const nlohmann::json& area);
    // Hands what blocks the backpack to whoever takes it; true when something was handed over.
    bool ClearBack(bool keepFlour = false);

    ControlClient& _link;
    nlohmann::json _state;
    bool _pressed = false;
    std::mt19937 _random;
    std::function<void(const nlohmann::json&)> _observer;
    StageStats _stats;
    int _machineUpgrades = 0;
    bool _detouring = false;
    std::string _lastStore;  // the store's player record, last seen
    double _lastStoreChange = 0.0;
};

}  // namespace autopilot
