/*
 * Checks how item type numbers map to pizza and topping indices, how the type lists reverse that
 * mapping, and how enumerators turn into names. Values 2 to 11 are pizzas 0 to 9 and values 13 to
 * 21 are toppings 0 to 8; anything else has index -1. Index lookups accept any number, while
 * asking for the name of a value outside its table throws.
 */
#include "core/item_type.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace {

struct ItemCase {
    // A plain integer, so that rows can hold numbers that match no enumerator.
    int32_t value;
    int pizzaIndex;
    int toppingIndex;
};

class ItemTypeIndexTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemTypeIndexTest, MapsToPizzaAndToppingIndices) {
    const ItemCase c = GetParam();
    const auto type = static_cast<ItemType>(c.value);
    EXPECT_EQ(ItemTypeExtension::GetPizzaIndex(type), c.pizzaIndex);
    EXPECT_EQ(ItemTypeExtension::GetToppingIndex(type), c.toppingIndex);
    // Index 0 is a real pizza (value 2), so the test for a kind is "not negative", not "above
    // zero".
    EXPECT_EQ(ItemTypeExtension::IsPizza(type), c.pizzaIndex >= 0);
    EXPECT_EQ(ItemTypeExtension::IsTopping(type), c.toppingIndex >= 0);
}

// Rows sit on both sides of the range ends, such as 11, 12 and 13. INT32_MIN would overflow a
// mapping that subtracted the range start before checking the range.
INSTANTIATE_TEST_SUITE_P(Vocabulary, ItemTypeIndexTest,
                         ::testing::Values(ItemCase{0, -1, -1},   // Wheat
                                           ItemCase{1, -1, -1},   // Flour
                                           ItemCase{2, 0, -1},    // Pizza0
                                           ItemCase{7, 5, -1},    // Pizza5
                                           ItemCase{11, 9, -1},   // Pizza9
                                           ItemCase{12, -1, -1},  // Topping0 is the no-topping marker, not a topping
                                           ItemCase{13, -1, 0},   // Topping1
                                           ItemCase{17, -1, 4},   // Topping5
                                           ItemCase{21, -1, 8},   // Topping9
                                           ItemCase{22, -1, -1},  // past the enumeration
                                           ItemCase{-1, -1, -1}, ItemCase{INT32_MIN, -1, -1},
                                           ItemCase{INT32_MAX, -1, -1}));

TEST(ItemTypeExtensionTest, ListsHoldTheKindsInIndexOrder) {
    const std::vector<ItemType> pizzas = ItemTypeExtension::PizzaItemTypes();
    // ASSERT, because the loop below indexes ten entries and must not run on a shorter list.
    ASSERT_EQ(pizzas.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ItemTypeExtension::GetPizzaIndex(pizzas[i]), i);
    EXPECT_EQ(pizzas.front(), ItemType::Pizza0);
    EXPECT_EQ(pizzas.back(), ItemType::Pizza9);

    const std::vector<ItemType> toppings = ItemTypeExtension::ToppingTypes();
    // One fewer than the pizzas, since Topping0 is left out; Topping1 therefore has index 0.
    ASSERT_EQ(toppings.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ItemTypeExtension::GetToppingIndex(toppings[i]), i);
    EXPECT_EQ(toppings.front(), ItemType::Topping1);
    EXPECT_EQ(toppings.back(), ItemType::Topping9);
}

TEST(ItemTypeNameTest, NamesEveryEnumerator) {
    EXPECT_EQ(ToString(ItemType::Wheat), "Wheat");
    EXPECT_EQ(ToString(ItemType::Pizza9), "Pizza9");
    EXPECT_EQ(ToString(ItemType::Topping0), "Topping0");
    EXPECT_EQ(ToString(ItemType::Topping9), "Topping9");
    EXPECT_EQ(ToString(GradeUpTarget::None), "None");
    EXPECT_EQ(ToString(GradeUpTarget::BuildPizzasFactory), "BuildPizzasFactory");
    EXPECT_EQ(ToString(GradeUpTarget::AddWorker), "AddWorker");
}

// The fallback text contains neither "itemType" nor "target", so a call that does not throw fails
// the searches below. An exception of another type is not caught and fails the test by itself.
template <class F>
std::string OutOfRangeMessage(F call) {
    try {
        call();
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return "(no std::out_of_range thrown)";
}

// 22 is the first value after Topping9. The argument name in the message tells which of the two
// overloads refused.
TEST(ItemTypeNameTest, ValueOutsideItsTableThrowsNamingTheArgument) {
    EXPECT_NE(OutOfRangeMessage([] { ToString(static_cast<ItemType>(22)); }).find("itemType"), std::string::npos);
    EXPECT_NE(OutOfRangeMessage([] { ToString(static_cast<ItemType>(-1)); }).find("itemType"), std::string::npos);
    EXPECT_NE(OutOfRangeMessage([] { ToString(static_cast<GradeUpTarget>(11)); }).find("target"), std::string::npos);
    EXPECT_NE(OutOfRangeMessage([] { ToString(static_cast<GradeUpTarget>(INT32_MIN)); }).find("target"),
              std::string::npos);
}

}  // namespace
