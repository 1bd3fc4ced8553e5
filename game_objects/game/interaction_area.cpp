/*
 * Turns area roles and contribution targets into text by using the enumerator's value as an index
 * into a fixed table.
 */
#include "game_objects/game/interaction_area.h"

#include <array>
#include <stdexcept>

namespace GameObjects {

namespace {
// Entries follow the declaration order of AreaRole: ShopCounter has value 4 and gives
// "shopCounter". Reordering one side alone would return wrong names without an error.
constexpr std::array<std::string_view, 8> ROLE_NAMES = {"millReceive",   "millPickup",   "factoryReceive",
                                                        "factoryPickup", "shopCounter",  "contribution",
                                                        "wheatGarden",   "toppingGarden"};
constexpr std::array<std::string_view, 4> TARGET_NAMES = {"none", "mill", "pizzasFactory", "factoryShop"};
}  // namespace

std::string_view NameOf(AreaRole role) {
    // The cast turns a negative value into a huge one, so the single upper bound check rejects it
    // too.
    const auto i = static_cast<size_t>(role);
    if (i >= ROLE_NAMES.size()) throw std::out_of_range("role");
    return ROLE_NAMES[i];
}

std::string_view NameOf(ContributionTarget target) {
    const auto i = static_cast<size_t>(target);
    if (i >= TARGET_NAMES.size()) throw std::out_of_range("target");
    return TARGET_NAMES[i];
}

}  // namespace GameObjects
