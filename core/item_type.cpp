/*
 * Turns item and grade-up enumerators into their names, and pizza or topping indices into item
 * types. Both ToString overloads read a name table through one bounds-checked lookup. The index
 * conversions add an offset to the first enumerator of a kind, so they rely on each kind's values
 * being consecutive.
 */
#include "core/item_type.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// Position equals enumerator value, so the order must follow ItemType; an entry left out at the
// end would still compile and read as empty text.
constexpr std::array<std::string_view, 22> ITEM_TYPE_NAMES = {
    "Wheat",    "Flour",    "Pizza0",   "Pizza1",   "Pizza2",   "Pizza3",   "Pizza4",   "Pizza5",
    "Pizza6",   "Pizza7",   "Pizza8",   "Pizza9",   "Topping0", "Topping1", "Topping2", "Topping3",
    "Topping4", "Topping5", "Topping6", "Topping7", "Topping8", "Topping9",
};

constexpr std::array<std::string_view, 11> GRADE_UP_TARGET_NAMES = {
    "None",         "SelfGrade",    "BuildMill",  "MillMaxGrade", "BuildPizzasFactory", "PizzasFactoryMaxGrade",
    "PlayerGrade2", "PlayerGrade3", "AddTractor", "AddMinecart",  "AddWorker",
};

// N comes from the table, so the bound follows its length. The returned view points at a string
// literal and stays valid.
template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int32_t value, const char* argument,
                        const char* enumName) {
    if (value < 0 || static_cast<size_t>(value) >= N) {
        throw std::out_of_range(std::string(argument) + ": " + std::to_string(value) + " is not a " + enumName);
    }
    return names[static_cast<size_t>(value)];
}

constexpr int32_t PIZZA_FIRST = static_cast<int32_t>(ItemType::Pizza0);
// Starts after the Topping0 marker: index 0 gives 13 (Topping1), index 8 gives 21 (Topping9).
constexpr int32_t TOPPING_FIRST = static_cast<int32_t>(ItemType::Topping1);

}  // namespace

std::vector<ItemType> ItemTypeExtension::PizzaItemTypes() {
    std::vector<ItemType> types;
    types.reserve(PIZZA_TYPE_COUNT);
    for (int i = 0; i < PIZZA_TYPE_COUNT; ++i) types.push_back(static_cast<ItemType>(PIZZA_FIRST + i));
    return types;
}

ItemType ItemTypeExtension::PizzaOfIndex(int index) {
    // Checked before the cast, because index 10 would otherwise become 12, which is Topping0.
    if (index < 0 || index >= PIZZA_TYPE_COUNT) throw std::out_of_range("pizza index " + std::to_string(index));
    return static_cast<ItemType>(PIZZA_FIRST + index);
}

std::vector<ItemType> ItemTypeExtension::ToppingTypes() {
    std::vector<ItemType> types;
    types.reserve(TOPPING_TYPE_COUNT);
    for (int i = 0; i < TOPPING_TYPE_COUNT; ++i) types.push_back(static_cast<ItemType>(TOPPING_FIRST + i));
    return types;
}

ItemType ItemTypeExtension::ToppingOfIndex(int index) {
    // Without the lower bound, -1 would yield the Topping0 marker.
    if (index < 0 || index >= TOPPING_TYPE_COUNT) throw std::out_of_range("topping index " + std::to_string(index));
    return static_cast<ItemType>(TOPPING_FIRST + index);
}

std::string_view ToString(ItemType itemType) {
    return NameOf(ITEM_TYPE_NAMES, static_cast<int32_t>(itemType), "itemType", "ItemType");
}

std::string_view ToString(GradeUpTarget target) {
    return NameOf(GRADE_UP_TARGET_NAMES, static_cast<int32_t>(target), "target", "GradeUpTarget");
}
