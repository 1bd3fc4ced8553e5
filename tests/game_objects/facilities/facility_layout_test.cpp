// Where the facilities lay their models: the piles fill layer by layer and the places row by row,
// so the first model of a new layer lies on top of the first of the one below.
#include <gtest/gtest.h>

#include "game_objects/facilities/mill.h"
#include "game_objects/facilities/pizzas_factory.h"

namespace {

using engine::Vector3;
using GameObjects::Mill;
using GameObjects::PizzasFactory;

struct PlaceCase {
    const char* what;
    Vector3 (*layout)(int);
    int index;
    Vector3 expected;
};

class FacilityLayout : public testing::TestWithParam<PlaceCase> {};

TEST_P(FacilityLayout, PutsTheModelWhereItsLayerAndRowSay) {
    const PlaceCase& c = GetParam();
    const Vector3 at = c.layout(c.index);
    EXPECT_NEAR(at.x, c.expected.x, 1e-5f) << c.what << " " << c.index;
    EXPECT_NEAR(at.y, c.expected.y, 1e-5f) << c.what << " " << c.index;
    EXPECT_NEAR(at.z, c.expected.z, 1e-5f) << c.what << " " << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FacilityLayout,
    testing::Values(PlaceCase{"wheat pile", &Mill::SourcePosition, 0, {0, 0, 0}},
                    PlaceCase{"wheat pile", &Mill::SourcePosition, 9, {0.5f, 0, -2.4f}},
                    PlaceCase{"wheat pile: the 11th lies on the first", &Mill::SourcePosition, 10, {0, 0.15f, 0}},
                    PlaceCase{"flour place", &Mill::DistributionPosition, 11, {1.5f, 0, -1.2f}},
                    PlaceCase{"flour place", &Mill::DistributionPosition, 13, {0.5f, 0.1f, 0}},
                    PlaceCase{"factory source pile: the 41st", &PizzasFactory::SourcePosition, 40, {0.5f, 0, 0}},
                    PlaceCase{"factory source pile", &PizzasFactory::SourcePosition, 3, {0, 0.2f, -0.6f}},
                    PlaceCase{"dough or topping pile", &PizzasFactory::PilePosition, 5, {0, 0.5f, 0}},
                    PlaceCase{"pizza place", &PizzasFactory::DistributionPosition, 4, {0.64f, 0.1f, 0}}));

}  // namespace
