#pragma once
// What the guide points to next, decided from a picture of the game as it stands: what the baker
// carries, what the factory shop's next step and the sales goal still ask for, what lies in and on
// the facilities, and which plants are ripe. Nothing here reads the scene, so every rule can be
// read in one place; the guide (guide.h) takes the picture each frame.
//
// The order is the one that never strands a player: the factory shop's next step first (it builds
// what the goal needs), then the goal. A step that needs room in a full backpack gives way to a
// place that takes something carried, so a backpack of the wrong things is never a dead end.
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "engine/math/vector.h"
#include "game_objects/game/interaction_area.h"

namespace GameObjects {

enum class GuideStep { Harvest, FeedMill, CollectFlour, FeedFactory, CollectPizzas, Sell, Pay, TakePackages };

// The names the state document uses. @warning throws std::out_of_range naming the argument for a
// value outside the enumeration.
std::string_view NameOf(GuideStep step);

// A place as the state document names it: an area's role and index, and where to stand.
struct GuidePlace {
    AreaRole role = AreaRole::WheatGarden;
    int index = 0;
    engine::Vector3 position{};
};

struct GuideTarget {
    GuideStep step = GuideStep::Harvest;
    GuidePlace place;
};

struct GuideFacility {
    bool built = false;
    GuidePlace receive;
    GuidePlace pickup;  // at the item to take next while some lie there, else the area
    int lying = 0;      // finished items on the pickup area
    int processing = 0;
};

struct GuideMill : GuideFacility {
    int wheat = 0;     // waiting to be milled, in flight included
    int wheatRoom = 0;
};

struct GuideFactory : GuideFacility {
    int pizzaIndex = -1;
    std::vector<int> toppings;  // topping index of each used slot
    int doughs = 0;
    int doughRoom = 0;
    std::vector<int> held;  // per used slot
    std::vector<int> room;  // per used slot
};

struct GuideSituation {
    static constexpr size_t KINDS = static_cast<size_t>(ItemType::Topping9) + 1;

    engine::Vector3 baker{};
    std::array<int, KINDS> carried{};  // by item type
    int capacity = 0;
    // The factory shop's next step, while its area shows one: (item, count still asked).
    std::optional<GuidePlace> shop;
    std::vector<std::pair<ItemType, int>> shopAsks;
    // The sales goal still open: (item, count), kinds at 0 included or not.
    std::vector<std::pair<ItemType, int>> goal;
    GuidePlace counter;
    GuideMill mill;
    std::vector<GuideFactory> factories;
    // Where something can be harvested now: ripe wheat, the tractor's packages, ripe toppings (by
    // topping index). Each is the nearest to the baker.
    std::optional<GuidePlace> ripeWheat;
    std::optional<GuidePlace> packages;
    std::vector<std::optional<GuidePlace>> ripeToppings;
    // Where to wait when nothing is ripe: the first wheat garden and each topping's first garden.
    std::optional<GuidePlace> wheatGarden;
    std::vector<std::optional<GuidePlace>> toppingGardens;

    int Carried(ItemType type) const { return carried[static_cast<size_t>(type)]; }
    int CarriedTotal() const;
    bool Full() const { return CarriedTotal() >= capacity; }
};

// The next useful step, or nothing when there is none (the goal is met and the shop sold out).
std::optional<GuideTarget> NextGuideStep(const GuideSituation& situation);

}  // namespace GameObjects
