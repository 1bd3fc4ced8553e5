#pragma once
// Plays the game as a person with one finger would, through --control: it reads nothing but the state
// document and answers with pointer events. It walks with a held drag steered toward a place, mows
// the gardens row by row, stands in areas to hand items over, sweeps pickup areas, and sells at the
// counter. What it buys and makes is read off the state: the factory shop's next step (the
// contribution area's `remaining`), the stage's remaining goal, the factories' pizza kinds and
// toppings, the counts lying on pickup areas.
#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/control_client.h"

namespace testing_support {

class PointerPilot {
public:
    static constexpr int WHEAT = 0;
    static constexpr int FLOUR = 1;
    static constexpr int PIZZA0 = 2;
    static constexpr int TOPPING1 = 13;  // topping index 0
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit PointerPilot(ControlClient& link) : _link(link) { Refresh(); }

    const nlohmann::json& State() const { return _state; }
    double Time() const { return _state.value("time", 0.0); }
    int StageIndex() const { return _state.value("stageIndex", -1); }
    bool Cleared() const { return _state.value("stageIsCleared", false); }
    const nlohmann::json& Store() const { return _state["store"]; }

    void Refresh() { _state = _link.Send("state"); }
    void Step(int frames) {
        _link.Send("step " + std::to_string(frames));
        Refresh();
    }
    void Tap(float x, float y) {
        Send("down " + Num(x) + " " + Num(y));
        Step(1);
        Send("up");
        Step(1);
    }
    // Lets go and waits.
    void Wait(double seconds) {
        ReleasePointer();
        Step(std::max(1, static_cast<int>(std::lround(seconds / FRAME))));
    }

    // Taps through whatever panel the opening or a clear shows; true when one was open.
    bool ClosePanels() {
        const nlohmann::json& panels = _state["panels"];
        if (panels.value("makePizza", false) || panels.value("gameClear", false)) {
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

    // --- walking ---
    struct Point {
        float x = 0.0f;
        float z = 0.0f;
    };
    Point PlayerAt() const {
        const auto& p = _state["player"]["position"];
        return {p[0].get<float>(), p[2].get<float>()};
    }
    // Steers a held drag toward `target` until within `tolerance`; false after `maxSeconds`.
    bool WalkTo(Point target, double maxSeconds = 30.0, float tolerance = 0.3f) {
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
            Step(STEER_FRAMES);
        }
        ReleasePointer();
        return false;
    }

    // --- the world ---
    std::vector<nlohmann::json> Areas(const std::string& role) const {
        std::vector<nlohmann::json> found;
        for (const auto& area : _state["world"]["areas"]) {
            if (area["role"] == role && area.value("active", false)) found.push_back(area);
        }
        return found;
    }
    std::optional<nlohmann::json> Area(const std::string& role, int index) const {
        for (const auto& area : Areas(role)) {
            if (area.value("index", -1) == index) return area;
        }
        return std::nullopt;
    }
    std::optional<nlohmann::json> ContributionArea(const std::string& target, int index = 0) const {
        for (const auto& area : Areas("contribution")) {
            if (area.value("target", "") == target && area.value("index", 0) == index) return area;
        }
        return std::nullopt;
    }
    static Point Centre(const nlohmann::json& area) {
        return {area["position"][0].get<float>(), area["position"][2].get<float>()};
    }

    // --- what the baker carries ---
    int Carried(int itemType) const {
        const auto& stock = Store()["player"]["stock"];
        if (itemType == WHEAT) return stock["wheat"].get<int>();
        if (itemType == FLOUR) return stock["flour"].get<int>();
        if (itemType >= PIZZA0 && itemType < PIZZA0 + 10) return At(stock["pizzas"], itemType - PIZZA0);
        if (itemType >= TOPPING1 && itemType < TOPPING1 + 9) return At(stock["topping"], itemType - TOPPING1);
        return 0;
    }
    int CarriedTotal() const {
        const auto& stock = Store()["player"]["stock"];
        int total = stock["wheat"].get<int>() + stock["flour"].get<int>();
        for (const auto& n : stock["pizzas"]) total += n.get<int>();
        for (const auto& n : stock["topping"]) total += n.get<int>();
        return total;
    }
    int Capacity() const { return Store()["player"]["maxTotalStock"].get<int>(); }

    // --- actions ---
    // Mows the stage's wheat gardens row by row until `wanted` wheat is carried (or the backpack is
    // full), waiting for regrowth where every stalk is bare. False when the time ran out.
    bool HarvestWheat(int wanted, double maxSeconds = 120.0) { return Harvest("wheatGarden", -1, WHEAT, wanted, maxSeconds); }
    bool HarvestTopping(int toppingIndex, int wanted, double maxSeconds = 120.0) {
        return Harvest("toppingGarden", toppingIndex, TOPPING1 + toppingIndex, wanted, maxSeconds);
    }

    // Walks into an area and stands there while `progress` keeps changing; stops when `done` holds,
    // after `quietSeconds` without change, or after `maxSeconds`.
    void StandIn(const nlohmann::json& area, const std::function<bool()>& done, const std::function<int()>& progress,
                 double quietSeconds = 1.5, double maxSeconds = 60.0) {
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

    // Sweeps a pickup area in rows so the baker touches every item lying there.
    void Sweep(const nlohmann::json& area) {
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
    }

    // Sells everything sellable at the counter.
    void SellAll() {
        const auto counter = Areas("shopCounter");
        if (counter.empty()) return;
        StandIn(
            counter.front(), [&] { return CarriedTotal() == 0 || Cleared(); }, [&] { return CarriedTotal(); }, 1.0);
    }

    // The remaining goal as (item type, count) pairs.
    std::vector<std::pair<int, int>> RemainingGoal() const {
        std::vector<std::pair<int, int>> goal;
        for (const auto& pair : _state["remainingGoal"]) {
            if (pair[1].get<int>() > 0) goal.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
        return goal;
    }

    // Plays the loaded stage until its goal is reached; false when `maxSeconds` of game time ran out.
    bool PlayStage(double maxSeconds) {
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
            const auto [itemType, count] = goal.front();
            if (itemType == FLOUR) {
                MakeFlour(std::min(count, Capacity()));
            } else {
                MakePizza(itemType - PIZZA0, count);
            }
            SellAll();
        }
        return Cleared();
    }

    // What a contribution area still asks for, as (item type, count) pairs.
    static std::vector<std::pair<int, int>> Remaining(const nlohmann::json& area) {
        std::vector<std::pair<int, int>> remaining;
        for (const auto& pair : area.value("remaining", nlohmann::json::array())) {
            if (pair[1].get<int>() > 0) remaining.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
        return remaining;
    }

    // Gathers what the contribution area of `target` asks for (flour first, then wheat, as much as
    // the backpack holds) and stands there until it stops taking.
    void Buy(const std::string& target, int index) {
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
        const int before = static_cast<int>(Remaining(*area).size());
        StandIn(
            *area,
            [&] {
                const auto now = ContributionArea(target, index);
                return !now || Remaining(*now).empty() || static_cast<int>(Remaining(*now).size()) != before;
            },
            [&] { return CarriedTotal(); }, 1.5);
        Wait(3.0);  // the grade-up's camera turn
    }

    // Brings `count` flour onto the back: wheat into the mill, flour off its pickup area.
    void MakeFlour(int count) {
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

    // Makes pizzas of kind `pizzaIndex` at the factory that bakes them and carries them to the back.
    void MakePizza(int pizzaIndex, int wanted) {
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
        for (const int topping : toppings) {
            if (Carried(TOPPING1 + topping) < batch) HarvestTopping(topping, batch);
        }
        StandIn(*receive, [&] { return Carried(FLOUR) == 0; }, [&] { return CarriedTotal(); });
    }

    // Waits (pointer up) until `done` or `maxSeconds`.
    void WaitFor(const std::function<bool()>& done, double maxSeconds) {
        const double until = Time() + maxSeconds;
        ReleasePointer();
        while (!done() && Time() < until) Step(10);
    }

private:
    static constexpr float ORIGIN_X = 0.5f;
    static constexpr float ORIGIN_Y = 0.35f;
    static constexpr float DRAG_REACH = 0.15f;  // past the drag of full speed
    static constexpr int STEER_FRAMES = 2;
    static constexpr float ROW_SPACING = 0.9f;

    static int At(const nlohmann::json& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get<int>() : 0;
    }
    static std::string Num(float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.4f", v);
        return buffer;
    }
    void Send(const std::string& command) { (void)_link.Send(command); }
    void ReleasePointer() {
        if (!_pressed) return;
        Send("up");
        _pressed = false;
    }

    bool Harvest(const std::string& role, int toppingType, int itemType, int wanted, double maxSeconds) {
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
    void MowRows(const nlohmann::json& garden, int itemType, int wanted) {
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
    }

    ControlClient& _link;
    nlohmann::json _state;
    bool _pressed = false;
};

}  // namespace testing_support
