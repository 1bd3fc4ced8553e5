// A production motion that finds a pile empty while the counts say otherwise makes nothing: no
// finished item is counted for a model that does not exist, the inputs stay counted, and the
// models it had found stay on their piles.
#include <gtest/gtest.h>

#include <string>

#include "facility_scene_fixture.h"

namespace {

// The third stage's second factory bakes pizzas of two topping slots. Its save holds one pizza's
// inputs; the model of one pile is gone before the factory is built.
struct EmptyPileCase {
    const char* name;
    int pile;  // 0 the dough pile, 1 + k the pile of topping slot k
};

class EmptyPile : public testing_support::FacilitySceneFixture, public testing::WithParamInterface<EmptyPileCase> {
protected:
    size_t ModelsOn(int pile) {
        GameObjects::PizzasFactory& factory = Factory(1);
        return pile == 0 ? factory.DoughModelCount() : factory.ToppingModelCount(pile - 1);
    }
};

TEST_P(EmptyPile, TheFactoryMakesNothingAndKeepsWhatItHas) {
    nlohmann::json save = SaveAt(2);
    save["pizzasFactories"][1] = {{"isActive", false}, {"stock", {{"doughs", 1}, {"topping1", 1}, {"topping2", 1}}}};
    LoadSave(save);
    GameObjects::PizzasFactory& factory = Factory(1);
    ASSERT_EQ(factory.ToppingsCount, 2);
    engine::Transform& pile = factory.sourcesContainers[static_cast<size_t>(GetParam().pile)]->transform();
    ASSERT_EQ(pile.ChildCount(), 1u);
    GetScene().Destroy(pile.GetChild(0).gameObject());
    AdvanceFrames(1);
    factory.Activate();  // as the factory shop builds it
    AdvanceSeconds(7.0);

    const Store::Stock& stock = StockOf(factory);
    EXPECT_EQ(stock.distributions, 0) << "no pizza for a dough or topping that is not there";
    EXPECT_EQ(stock.processing, 0);
    EXPECT_EQ(stock.doughs, 1);
    EXPECT_EQ(stock.topping1, 1);
    EXPECT_EQ(stock.topping2, 1);
    EXPECT_EQ(FactoryPlaces(1).transform().ChildCount(), 0u);
    for (int other = 0; other < 3; ++other) {
        if (other == GetParam().pile) continue;
        SCOPED_TRACE(other);
        EXPECT_EQ(ModelsOn(other), 1u);
        EXPECT_EQ(factory.sourcesContainers[static_cast<size_t>(other)]->transform().ChildCount(), 1u)
            << "back on its own pile";
    }
}

INSTANTIATE_TEST_SUITE_P(SecondFactoryOfStage3, EmptyPile,
                         testing::Values(EmptyPileCase{"Dough", 0}, EmptyPileCase{"FirstTopping", 1},
                                         EmptyPileCase{"SecondTopping", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmptyPile, TheMillWithAnEmptyPileMakesNoFlour) {
    nlohmann::json save = SaveAt(0);
    save["mill"] = {{"isActive", false}, {"stock", {{"sources", 1}}}};
    LoadSave(save);
    engine::Transform& pile = Mill().sourcesContainer->transform();
    ASSERT_EQ(pile.ChildCount(), 1u);
    GetScene().Destroy(pile.GetChild(0).gameObject());
    AdvanceFrames(1);
    Mill().Activate();
    AdvanceSeconds(7.0);
    const Store::Stock& stock = StockOf(Mill());
    EXPECT_EQ(stock.distributions, 0);
    EXPECT_EQ(stock.processing, 0);
    EXPECT_EQ(stock.sources, 1);
    EXPECT_EQ(MillPlaces().transform().ChildCount(), 0u);
}

}  // namespace
