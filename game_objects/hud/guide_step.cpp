#include "game_objects/hud/guide_step.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace GameObjects {

namespace {

constexpr std::array<std::string_view, 8> STEP_NAMES = {
    "harvest", "feedMill", "collectFlour", "feedFactory", "collectPizzas", "sell", "pay", "takePackages"};

ItemType ToppingItem(int topping) {
    return static_cast<ItemType>(static_cast<int>(ItemType::Topping1) + topping);
}
bool IsPizza(ItemType type) {
    return type >= ItemType::Pizza0 && type <= ItemType::Pizza9;
}

float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Steps that put something on the back: with a full backpack they would lead nowhere.
bool NeedsRoom(GuideStep step) {
    return step == GuideStep::Harvest || step == GuideStep::CollectFlour || step == GuideStep::CollectPizzas ||
           step == GuideStep::TakePackages;
}

// The rules, over one situation. Each returns the step toward what it is asked for, or nothing
// when the situation offers no way there.
class Planner {
public:
    explicit Planner(const GuideSituation& s) : _s(s) {}

    std::optional<GuideTarget> Next() const {
        std::optional<GuideTarget> next = Shop();
        if (!next) next = Goal();
        if (next && NeedsRoom(next->step) && _s.Full()) return MakeRoom();
        return next;
    }

private:
    static GuideTarget At(GuideStep step, const GuidePlace& place) { return {step, place}; }
    int Carried(ItemType type) const { return _s.Carried(type); }
    bool WheatAvailable() const { return _s.ripeWheat || _s.packages; }

    // Wheat from the nearest ripe stalk or package; the field to wait at while it all regrows.
    std::optional<GuideTarget> Wheat() const {
        if (_s.ripeWheat && _s.packages) {
            const bool stalkNearer = GroundDistance(_s.ripeWheat->position, _s.baker) <=
                                     GroundDistance(_s.packages->position, _s.baker);
            return stalkNearer ? At(GuideStep::Harvest, *_s.ripeWheat) : At(GuideStep::TakePackages, *_s.packages);
        }
        if (_s.ripeWheat) return At(GuideStep::Harvest, *_s.ripeWheat);
        if (_s.packages) return At(GuideStep::TakePackages, *_s.packages);
        if (_s.wheatGarden) return At(GuideStep::Harvest, *_s.wheatGarden);
        return std::nullopt;
    }

    // `wanted` more flour on the back: take what lies at the mill, else bring the mill the wheat of
    // what is still missing (or all there is), else wait at its pickup for what it mills.
    std::optional<GuideTarget> Flour(int wanted) const {
        const GuideMill& mill = _s.mill;
        if (!mill.built) return Wheat();
        if (mill.lying > 0) return At(GuideStep::CollectFlour, mill.pickup);
        const int toMill = wanted - mill.wheat - mill.processing;
        const int wheat = Carried(ItemType::Wheat);
        if (wheat > 0 && mill.wheatRoom > 0 && (wheat >= toMill || _s.Full() || !WheatAvailable())) {
            return At(GuideStep::FeedMill, mill.receive);
        }
        if (toMill <= 0 || mill.wheatRoom <= 0) return At(GuideStep::CollectFlour, mill.pickup);
        return Wheat();
    }

    std::optional<GuideTarget> Topping(int topping) const {
        const auto at = [topping](const std::vector<std::optional<GuidePlace>>& places) {
            return topping >= 0 && topping < static_cast<int>(places.size()) ? places[topping] : std::nullopt;
        };
        if (const auto ripe = at(_s.ripeToppings)) return At(GuideStep::Harvest, *ripe);
        if (const auto garden = at(_s.toppingGardens)) return At(GuideStep::Harvest, *garden);
        return std::nullopt;
    }

    // The factory shop's next step: gather what it asks (flour first, since the mill would take
    // wheat gathered for the shop) and pay once it is all carried or nothing more fits.
    std::optional<GuideTarget> Shop() const {
        if (!_s.shop || _s.shopAsks.empty()) return std::nullopt;
        int wheat = 0;
        int flour = 0;
        for (const auto& [type, count] : _s.shopAsks) {
            if (type == ItemType::Wheat) wheat += count;
            if (type == ItemType::Flour) flour += count;
        }
        const bool carriesAsked =
            (wheat > 0 && Carried(ItemType::Wheat) > 0) || (flour > 0 && Carried(ItemType::Flour) > 0);
        const bool wheatDone = Carried(ItemType::Wheat) >= wheat;
        const bool flourDone = Carried(ItemType::Flour) >= flour;
        if (carriesAsked && ((wheatDone && flourDone) || _s.Full())) return At(GuideStep::Pay, *_s.shop);
        if (!flourDone) return Flour(flour - Carried(ItemType::Flour));
        // A part payment now rather than a wait by a bare field.
        if (carriesAsked && !WheatAvailable()) return At(GuideStep::Pay, *_s.shop);
        return Wheat();
    }

    struct Wanted {
        const GuideFactory* factory = nullptr;
        int remaining = 0;  // still to sell
        int carried = 0;
        int behind = 0;  // what nothing on the way covers yet
    };

    std::vector<Wanted> WantedPizzas() const {
        std::vector<Wanted> wanted;
        for (const auto& [type, count] : _s.goal) {
            if (!IsPizza(type) || count <= Carried(type)) continue;
            const int pizza = static_cast<int>(type) - static_cast<int>(ItemType::Pizza0);
            for (const GuideFactory& factory : _s.factories) {
                if (!factory.built || factory.pizzaIndex != pizza) continue;
                int ready = factory.doughs;
                for (const int held : factory.held) ready = std::min(ready, held);
                const int underway = Carried(type) + factory.lying + factory.processing + ready;
                wanted.push_back({&factory, count, Carried(type), count - underway});
                break;
            }
        }
        return wanted;
    }

    std::optional<GuideTarget> Goal() const {
        int open = 0;
        int carried = 0;
        for (const auto& [type, count] : _s.goal) {
            open += std::max(0, count);
            carried += std::min(Carried(type), std::max(0, count));
        }
        if (open == 0) return std::nullopt;
        const GuideTarget sell = At(GuideStep::Sell, _s.counter);
        if (carried > 0 && (carried >= open || _s.Full())) return sell;
        for (const auto& [type, count] : _s.goal) {
            if (type != ItemType::Flour || count <= Carried(type)) continue;
            const std::optional<GuideTarget> flour = Flour(count - Carried(type));
            // Rather than wait by the mill, sell what is carried meanwhile.
            if (carried > 0 && (!flour || (flour->step == GuideStep::CollectFlour && _s.mill.lying == 0))) return sell;
            return flour;
        }
        std::vector<Wanted> wanted = WantedPizzas();
        if (wanted.empty()) return carried > 0 ? std::optional(sell) : std::nullopt;
        std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) { return a.behind > b.behind; });
        // Finished pizzas first, the nearest batch.
        const Wanted* lying = nullptr;
        for (const Wanted& w : wanted) {
            if (w.factory->lying == 0) continue;
            if (!lying || GroundDistance(w.factory->pickup.position, _s.baker) <
                              GroundDistance(lying->factory->pickup.position, _s.baker)) {
                lying = &w;
            }
        }
        if (lying) return At(GuideStep::CollectPizzas, lying->factory->pickup);
        // Then what is carried to a factory that lacks it.
        for (const Wanted& w : wanted) {
            if (Carried(ItemType::Flour) > 0 && w.factory->doughRoom > 0) {
                return At(GuideStep::FeedFactory, w.factory->receive);
            }
            for (size_t slot = 0; slot < w.factory->toppings.size(); ++slot) {
                if (Carried(ToppingItem(w.factory->toppings[slot])) > 0 && w.factory->room[slot] > 0) {
                    return At(GuideStep::FeedFactory, w.factory->receive);
                }
            }
        }
        // Then what holds back the kind furthest behind: its dough, or its scarcest topping.
        for (const Wanted& w : wanted) {
            if (w.behind <= 0) break;
            const GuideFactory& f = *w.factory;
            int scarcest = -1;
            for (size_t slot = 0; slot < f.toppings.size(); ++slot) {
                if (f.room[slot] > 0 && (scarcest < 0 || f.held[slot] < f.held[scarcest])) {
                    scarcest = static_cast<int>(slot);
                }
            }
            const bool doughFirst = f.doughRoom > 0 && (scarcest < 0 || f.doughs <= f.held[scarcest]);
            if (doughFirst && Carried(ItemType::Flour) == 0) {
                if (auto flour = Flour(std::min(w.behind, f.doughRoom))) return flour;
            }
            if (scarcest >= 0) {
                if (auto topping = Topping(f.toppings[scarcest])) return topping;
            }
        }
        // Everything is under way: sell what is carried, or wait where the most pizzas come out.
        if (carried > 0) return sell;
        const Wanted* busiest = &wanted.front();
        for (const Wanted& w : wanted) {
            if (w.factory->processing > busiest->factory->processing) busiest = &w;
        }
        return At(GuideStep::CollectPizzas, busiest->factory->pickup);
    }

    // A full backpack: the nearest use of something carried, else the counter, which buys wheat,
    // flour and toppings as well as pizzas.
    GuideTarget MakeRoom() const {
        const GuideTarget sell = At(GuideStep::Sell, _s.counter);
        for (const auto& [type, count] : _s.goal) {
            if (count > 0 && Carried(type) > 0) return sell;
        }
        for (const GuideFactory& f : _s.factories) {
            if (!f.built) continue;
            if (Carried(ItemType::Flour) > 0 && f.doughRoom > 0) return At(GuideStep::FeedFactory, f.receive);
            for (size_t slot = 0; slot < f.toppings.size(); ++slot) {
                if (Carried(ToppingItem(f.toppings[slot])) > 0 && f.room[slot] > 0) {
                    return At(GuideStep::FeedFactory, f.receive);
                }
            }
        }
        if (Carried(ItemType::Wheat) > 0 && _s.mill.built && _s.mill.wheatRoom > 0) {
            return At(GuideStep::FeedMill, _s.mill.receive);
        }
        if (_s.shop) {
            for (const auto& [type, count] : _s.shopAsks) {
                if (count > 0 && Carried(type) > 0) return At(GuideStep::Pay, *_s.shop);
            }
        }
        return sell;
    }

    const GuideSituation& _s;
};

}  // namespace

std::string_view NameOf(GuideStep step) {
    const auto i = static_cast<size_t>(step);
    if (i >= STEP_NAMES.size()) throw std::out_of_range("step");
    return STEP_NAMES[i];
}

int GuideSituation::CarriedTotal() const {
    return std::accumulate(carried.begin(), carried.end(), 0);
}

std::optional<GuideTarget> NextGuideStep(const GuideSituation& situation) {
    return Planner(situation).Next();
}

}  // namespace GameObjects
