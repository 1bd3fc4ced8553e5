// Item models as the controller makes them in the real factory scene: their components, their
// colliders, and doughs and pizzas dressed from the decorated pizzas in the save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/master_data.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particles.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/items/pizza_complete.h"
#include "game_objects/items/topping.h"
#include "game_objects/items/wheat_package.h"
#include "game_objects/items/pizza.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::GameObject;

// Loads the factory scene at a chosen stage and spawns items through the game controller. The
// helpers read the spawned objects and write decorations into the store from which the items are
// dressed.
class Spawning : public testing_support::FactorySceneFixture {
protected:
    // Returns a reference to the single shared store, so what a test writes here is what the
    // controller reads when it spawns an item.
    Store::PermanentStore& store() { return Store::PermanentStore::Instance(); }
    // The item must have a collider, as the pointer is used without a check.
    static bool ColliderOn(GameObject& item) { return item.GetComponent<engine::Collider>()->Enabled(); }
    // The pieces under the item's slot container `slot` (0..2).
    static size_t PiecesUnder(GameObject& item, int slot) {
        // Containers are found by name, counted from one: slot 0 is "Topping Slot 1". An item
        // without that container gives 0, the same as an empty container.
        for (engine::Transform* child : item.transform().Children()) {
            if (child->gameObject().Name() == "Topping Slot " + std::to_string(slot + 1)) return child->ChildCount();
        }
        return 0;
    }
    // Sets only the position on the plane and the turn around the vertical axis; the other fields
    // keep their defaults.
    static Store::CreatedTopping Piece(float x, float z, float yaw) {
        Store::CreatedTopping t;
        t.posX = x;
        t.posZ = z;
        t.rotaY = yaw;
        return t;
    }
};

TEST_F(Spawning, ItemsCarryTheirComponentsAndTheirColliderOnlyWhenAsked) {
    LoadAtStage(0);
    Game& game = GetGame();
    GameObject& carried = game.InstantiateTopping(3, nullptr, false);
    GameObject& laidOut = game.InstantiateWheatPackage(nullptr, true);
    EXPECT_EQ(carried.GetComponent<GameObjects::Topping>()->TypeIndex, 3);
    EXPECT_EQ(carried.Tag(), "Topping");
    EXPECT_FALSE(ColliderOn(carried)) << "carried items cannot be picked up";
    EXPECT_TRUE(ColliderOn(laidOut));
    EXPECT_EQ(carried.GetComponent<GameObjects::Topping>()->AsFactoryDistribution(), nullptr) << "before it starts";
    // The component returns its FactoryDistribution only once it has started, and one frame is
    // enough for that.
    AdvanceFrames(1);
    EXPECT_EQ(carried.GetComponent<GameObjects::Topping>()->AsFactoryDistribution(),
              carried.GetComponent<GameObjects::FactoryDistribution>());
    carried.GetComponent<GameObjects::FactoryDistribution>()->EnableCollider();
    EXPECT_TRUE(ColliderOn(carried));
    // Valid topping types run from 0 to the count minus one, so the count itself is the first
    // value refused.
    EXPECT_THROW(game.InstantiateTopping(ItemTypeExtension::TOPPING_TYPE_COUNT, nullptr, false), std::out_of_range);
}

// The change is made twice in a row: a version that toggled would be back at wheat after the
// second call.
TEST_F(Spawning, AWheatPackageTurnsToDoughOnceAndStaysSo) {
    LoadAtStage(0);
    auto& package = *GetGame().InstantiateWheatPackage(nullptr, false).GetComponent<WheatPackage>();
    ASSERT_TRUE(package.Wheat && package.Doug);
    EXPECT_TRUE(package.Wheat->ActiveSelf());
    EXPECT_FALSE(package.Doug->ActiveSelf());
    package.change();
    package.change();
    EXPECT_FALSE(package.Wheat->ActiveSelf());
    EXPECT_TRUE(package.Doug->ActiveSelf());
}

TEST_F(Spawning, APizzaShowsTheDecorationOfItsKindsLookWithoutTheEmptySlots) {
    LoadAtStage(1);  // kinds 0 and 1, looks of stages 1 and 2; stage 2's row uses slot 1 only
    Store::CreatedPizza decorated;
    decorated.topping1 = {Piece(0.5f, 1.0f, 30.0f), Piece(-0.5f, 0.0f, 0.0f)};
    decorated.topping2 = {Piece(0.0f, 0.0f, 0.0f)};  // a slot the look's row leaves empty
    // Stored before the pizza is made, because the pieces are built from the saved decoration when
    // it is instantiated. The list is indexed by look, and kind 1 has look 1 here.
    store().createdPizzaList[1] = decorated;

    GameObject& pizza = GetGame().InstantiatePizza(1, nullptr, true);
    const auto& complete = *pizza.GetComponent<GameObjects::PizzaComplete>();
    EXPECT_EQ(complete.TypeIndex, 1);
    EXPECT_EQ(complete.AppearanceIndex, 1);
    EXPECT_EQ(PiecesUnder(pizza, 0), 2u);
    EXPECT_EQ(PiecesUnder(pizza, 1), 0u) << "an empty slot of the look gets no pieces";
    EXPECT_EQ(PiecesUnder(pizza, 2), 0u);
    // The three slot containers are the pizza's last three children, so ChildCount() - 3 is the
    // first slot. Its first piece must stand at the saved posX and posZ.
    const engine::Transform& first = pizza.transform().GetChild(pizza.transform().ChildCount() - 3).GetChild(0);
    EXPECT_FLOAT_EQ(first.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(first.LocalPosition().z, 1.0f);

    // A kind the stage does not make shows the first stage's look.
    GameObject& stranger = GetGame().InstantiatePizza(7, nullptr, true);
    // Kind 7 falls back to look 0. Only entry 1 of the save was decorated above, so no pieces
    // appear.
    EXPECT_EQ(stranger.GetComponent<GameObjects::PizzaComplete>()->AppearanceIndex, 0);
    EXPECT_EQ(PiecesUnder(stranger, 0), 0u);
}

// A dough is baked into one kind only: it is dressed for that kind when its factory first shows a
// topping, and carries nothing hidden for the others.
TEST_F(Spawning, ADoughIsDressedOnlyForTheKindItIsBakedInto) {
    LoadAtStage(3);  // three kinds, three topping slots
    const auto& kinds = MasterData::PizzasOfStage()[3];
    const int baked = 1;
    // Two indices are in play: baked is the place in the stage's list of kinds, while
    // appearanceIndex selects the entry in the save.
    const int appearance = kinds[baked].appearanceIndex;
    store().createdPizzaList[static_cast<size_t>(appearance)].topping1 = {Piece(0, 0, 0), Piece(1, 0, 0)};
    GameObject& dough = GetGame().InstantiateFlour(nullptr, false);
    auto& pizza = *dough.GetComponent<Pizza>();
    // The list has one entry per kind of the stage, but the entries stay empty until a topping is
    // first shown.
    ASSERT_EQ(pizza.ToppingTransformList.size(), kinds.size());
    for (const auto& entry : pizza.ToppingTransformList) EXPECT_TRUE(entry.empty());
    EXPECT_EQ(pizza.ToppingTypeList,
              (std::vector<ItemType>{ItemType::Topping4, ItemType::Topping3, ItemType::Topping1}));

    // This takes the place in the stage's list of kinds, the same index that ToppingTransformList
    // uses, and not the look's appearanceIndex.
    pizza.FactoryAppearanceIndex = baked;
    // True means that the topping belongs to this dough and is still waiting to be shown; once it
    // is visible the answer becomes false.
    EXPECT_TRUE(pizza.CheckeToppingActive(ItemType::Topping4)) << "hidden until shown";
    EXPECT_EQ(pizza.CheckeToppingActiveNum(), 0);
    // The first call for a kind builds all three of its slot containers and then switches on only
    // the requested one, here slot 0.
    pizza.ToppingActive(baked, 0);
    const auto& entry = pizza.ToppingTransformList[baked];
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_TRUE(entry[0]->ActiveSelf());
    EXPECT_FALSE(entry[1]->ActiveSelf());
    EXPECT_FALSE(entry[2]->ActiveSelf());
    EXPECT_EQ(PiecesUnder(dough, 0), 2u) << "the pieces the player placed for that kind";
    EXPECT_EQ(pizza.CheckeToppingActiveNum(), 1);
    for (int other = 0; other < static_cast<int>(kinds.size()); ++other) {
        if (other == baked) continue;
        EXPECT_TRUE(pizza.ToppingTransformList[static_cast<size_t>(other)].empty()) << other;
    }
}

// Clearing moves the stored stageIndex from 1 to 2 while stage 1 is still loaded. The decoration
// must go to entry 1, the stage being played, and leave entry 2 alone.
TEST_F(Spawning, TheDecoratedPizzaBelongsToTheStageBeingPlayedEvenAfterItsClear) {
    LoadAtStage(1);
    // Setting every sold count to its goal meets the clear condition, which the game picks up on
    // the next frame.
    for (const auto& [pizza, goal] : GetGame().GetSalesGoal()) store().player.soldPizzas[pizza] = goal;
    AdvanceFrames(1);
    ASSERT_TRUE(GetGame().StageIsCleared());
    ASSERT_EQ(store().stageIndex, 2);
    Store::CreatedPizza decorated;
    decorated.topping1 = {Piece(0, 0, 0)};
    GetGame().SetCreatedPizza(decorated);
    EXPECT_EQ(store().createdPizzaList[1], decorated);
    EXPECT_TRUE(store().createdPizzaList[2].topping1.empty());
}

TEST_F(Spawning, EffectsPlayWhereTheyAreAsked) {
    LoadAtStage(0);
    // Taken before the effect is requested, so a higher count afterwards proves that something was
    // spawned.
    const size_t before = GetScene().ObjectCount();
    GetGame().PlayGradeUpEffectAt({2, 0, 3});
    ASSERT_GT(GetScene().ObjectCount(), before);
    // Other emitters (the baker's own) stand silent in the scene; this one is found by name.
    engine::GameObject* spawned = GetScene().Find("Grade Up Effect");
    ASSERT_NE(spawned, nullptr);
    auto* effect = spawned->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsEmitting());
}

// The slot containers of one dough, shown by hand as a factory's motion would.
class PizzaToppings : public Spawning {
protected:
    // Loads the stage first, since the dough's lists depend on its kinds. The returned reference
    // belongs to the scene.
    Pizza& Dough(int stageIndex) {
        LoadAtStage(stageIndex);
        return *GetGame().InstantiateFlour(nullptr, false).GetComponent<Pizza>();
    }
};

// The stage's row has a single topping, so the dough is complete as soon as Topping4 is shown; its
// two empty slots do not hold it back.
TEST_F(PizzaToppings, WithOneKindOnlyTheFirstSlotDecidesCompleteness) {
    Pizza& pizza = Dough(1);
    ASSERT_EQ(pizza.ToppingTypeList.size(), 1u);
    pizza.FactoryAppearanceIndex = 1;
    EXPECT_FALSE(pizza.CheckeAllToppingActive());
    EXPECT_TRUE(pizza.CheckeToppingActive(ItemType::Topping4));
    EXPECT_FALSE(pizza.CheckeToppingActive(ItemType::Topping1)) << "not a kind of the stage";
    // The result tells whether this call made something visible: true the first time, false when
    // repeated, and false for a topping the stage does not use.
    EXPECT_TRUE(pizza.SetToppingActive(ItemType::Topping4));
    EXPECT_FALSE(pizza.SetToppingActive(ItemType::Topping4)) << "shown already";
    EXPECT_FALSE(pizza.SetToppingActive(ItemType::Topping1));
    EXPECT_TRUE(pizza.CheckeAllToppingActive());
    EXPECT_FALSE(pizza.CheckeToppingActive(ItemType::Topping4));
    EXPECT_TRUE(pizza.ToppingTransformList[0].empty()) << "another factory's entry is not even built";
}

TEST_F(PizzaToppings, ShowingCountsEveryContainerAndIgnoresPlacesOutsideTheLists) {
    Pizza& pizza = Dough(1);
    pizza.ToppingActive(0, 2);  // the container of an empty slot
    // Repeating a container does not count twice: slot 2 (shown twice) and slot 0 give the 2
    // expected below.
    pizza.ToppingActive(0, 2);
    pizza.ToppingActive(0, 0);
    // This and the next two calls lie outside the lists: kind 5 where the stage has two, slot 3
    // where slots run from 0 to 2, and negative values for both. Each must be ignored without a
    // throw.
    pizza.ToppingActive(5, 0);
    pizza.ToppingActive(0, 3);
    pizza.ToppingActive(-1, -1);
    EXPECT_EQ(pizza.CheckeToppingActiveNum(), 2);
    // An index past the list of kinds selects no entry, so the count is 0 and the dough is not
    // complete, even though two containers are still switched on.
    pizza.FactoryAppearanceIndex = 9;
    EXPECT_EQ(pizza.CheckeToppingActiveNum(), 0);
    EXPECT_FALSE(pizza.CheckeAllToppingActive());
}

}  // namespace
