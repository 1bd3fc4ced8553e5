#pragma once
// The item and grade-up vocabulary. Both enumerations are stored as numbers in the save document and
// in master data, so their values never change.
#include <cstdint>
#include <string_view>
#include <vector>

enum class ItemType : int32_t {
    Wheat = 0,
    Flour = 1,
    Pizza0 = 2,
    Pizza1,
    Pizza2,
    Pizza3,
    Pizza4,
    Pizza5,
    Pizza6,
    Pizza7,
    Pizza8,
    Pizza9,
    // The no-topping marker: a filler in a facility's three topping slots, never carried or counted.
    Topping0 = 12,
    Topping1,
    Topping2,
    Topping3,
    Topping4,
    Topping5,
    Topping6,
    Topping7,
    Topping8,
    Topping9,
};

enum class GradeUpTarget : int32_t {
    None = 0,
    SelfGrade,
    BuildMill,
    MillMaxGrade,
    BuildPizzasFactory,
    PizzasFactoryMaxGrade,
    PlayerGrade2,
    PlayerGrade3,
    AddTractor,
    AddMinecart,
    AddWorker,
};

// Item kinds and their pizza and topping indices. These are the only conversions between the two.
class ItemTypeExtension {
public:
    static constexpr int PIZZA_TYPE_COUNT = 10;
    static constexpr int TOPPING_TYPE_COUNT = 9;

    // Pizza0 .. Pizza9, a fresh list on every call.
    static std::vector<ItemType> PizzaItemTypes();
    // 0 .. 9 for Pizza0 .. Pizza9, -1 for anything else (values outside the enumeration included).
    static constexpr int GetPizzaIndex(ItemType itemType) { return IndexFrom(itemType, ItemType::Pizza0, PIZZA_TYPE_COUNT); }
    static bool IsPizza(ItemType itemType) { return GetPizzaIndex(itemType) >= 0; }
    // Pizza0 .. Pizza9 for 0 .. 9.
    // @warning throws std::out_of_range naming the index for anything else.
    static ItemType PizzaOfIndex(int index);

    // Topping1 .. Topping9 (Topping0 is not a topping), a fresh list on every call.
    static std::vector<ItemType> ToppingTypes();
    // 0 .. 8 for Topping1 .. Topping9, -1 for anything else, Topping0 included.
    static constexpr int GetToppingIndex(ItemType itemType) {
        return IndexFrom(itemType, ItemType::Topping1, TOPPING_TYPE_COUNT);
    }
    static bool IsTopping(ItemType itemType) { return GetToppingIndex(itemType) >= 0; }
    // Topping1 .. Topping9 for 0 .. 8.
    // @warning throws std::out_of_range naming the index for anything else.
    static ItemType ToppingOfIndex(int index);

private:
    // Widened so that a stray value near INT32_MIN cannot overflow.
    static constexpr int IndexFrom(ItemType itemType, ItemType first, int count) {
        const int64_t index = static_cast<int64_t>(itemType) - static_cast<int64_t>(first);
        return index >= 0 && index < count ? static_cast<int>(index) : -1;
    }
};

// The enumerator's name ("Pizza3", "AddWorker").
// @warning throws std::out_of_range naming the argument for a value outside the enumeration.
std::string_view ToString(ItemType itemType);
std::string_view ToString(GradeUpTarget target);
