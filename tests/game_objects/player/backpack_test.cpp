// What the baker carries: the counts in the store and the stack of models on its back, in the real
// factory scene, headless. Gains, give-aways, the stack's columns, the grade's limit, and what a sale
// at the pizza shop counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "engine/render/particles.h"
#include "game_objects/player/player.h"
#include "scene/layout.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::Vector3;
using GameObjects::BackpackEntry;
using GameObjects::Player;

constexpr float LANDING = 0.2f;  // past the flight of a model onto the stack

// Each test starts on a freshly loaded factory scene. The resources folder is a constructor
// argument so that a derived fixture can run the same helpers on other master data.
class BackpackTest : public testing_support::FactorySceneFixture {
protected:
    explicit BackpackTest(const std::filesystem::path& resources = ShippedResources())
        : FactorySceneFixture(FRAME, resources) {}

    // The scene loads before the test body runs, so a test that must write a save beforehand
    // cannot build on this fixture. BackpackStartTest derives from the scene fixture directly for
    // that reason.
    void SetUp() override { Load(); }

    Player& player() { return *GetPlayer().GetComponent<Player>(); }
    Store::PlayerState& state() { return Store::PermanentStore::Instance().player; }
    engine::Transform& container() { return player().backpackContainer->transform(); }

    // Every kind's count equals the landed models of that kind, and every model sits in the container.
    void ExpectCountsEqualModels() {
        // The list covers every pizza and topping type as well, so a kind that should be absent is
        // checked too: its count must be 0 when no model of it lies in the stack.
        std::vector<ItemType> kinds{ItemType::Wheat, ItemType::Flour};
        for (ItemType k : ItemTypeExtension::PizzaItemTypes()) kinds.push_back(k);
        for (ItemType k : ItemTypeExtension::ToppingTypes()) kinds.push_back(k);
        for (ItemType kind : kinds) {
            int models = 0;
            // The condition adds 1 or 0. Models still in flight are left out, so the check also
            // holds in the middle of a landing.
            for (const BackpackEntry& entry : player().Backpack()) models += entry.itemType == kind && entry.landed;
            EXPECT_EQ(player().CountOf(kind), models) << ToString(kind);
        }
        for (const BackpackEntry& entry : player().Backpack()) {
            // A failed ASSERT leaves only this helper. The calling test carries on with its next
            // line.
            ASSERT_TRUE(entry.model);
            EXPECT_EQ(entry.model->transform().Parent(), &container());
        }
    }

    // The kinds in stack order, the first gained at the front. Comparing the whole list catches a
    // wrong order that the counts alone would miss.
    std::vector<ItemType> Kinds() {
        std::vector<ItemType> kinds;
        for (const BackpackEntry& entry : player().Backpack()) kinds.push_back(entry.itemType);
        return kinds;
    }

    // The index counts from 0 at the first item of the stack and is not checked here, so it must
    // be below the backpack's size.
    Vector3 LocalPositionAt(size_t index) { return player().Backpack()[index].model->transform().LocalPosition(); }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(BackpackTest, GainsAnyMixUpToTheLimitThenRefusesEveryKind) {
    const int limit = state().maxTotalStock;
    ASSERT_EQ(limit, MasterData::PlayerMaxStocksOfGrade()[0]);
    // The mix below is one wheat, one topping, one pizza and limit - 3 flour. A limit of at least
    // 4 keeps that last gain above zero, so four kinds really share the backpack.
    ASSERT_GE(limit, 4);
    ASSERT_TRUE(player().AddWheat(1));
    ASSERT_TRUE(player().AddToppings(1, nullptr, 0));
    ASSERT_TRUE(player().AddPizzas(1, nullptr, 3));
    ASSERT_TRUE(player().AddFlour(limit - 3));
    // The wheat package flies to the stack and counts only when it lands, so the counts are
    // compared after the flight.
    AdvanceSeconds(LANDING);
    EXPECT_EQ(player().CarriedTotal(), limit);
    EXPECT_EQ(static_cast<int>(player().Backpack().size()), limit);
    ExpectCountsEqualModels();

    // With a full backpack a change of 0 is still allowed for each of these kinds, while a single
    // further item is not.
    for (ItemType kind : {ItemType::Wheat, ItemType::Flour, ItemType::Pizza0, ItemType::Topping1}) {
        EXPECT_FALSE(player().CanAddItem(kind, 1)) << ToString(kind);
        EXPECT_TRUE(player().CanAddItem(kind, 0)) << ToString(kind);
    }
    EXPECT_FALSE(player().AddItem(ItemType::Pizza5, 1));
    EXPECT_FALSE(player().AddFlour(1));
    EXPECT_EQ(player().CarriedTotal(), limit);
    EXPECT_EQ(static_cast<int>(player().Backpack().size()), limit);
    // A negative count is a give-away and needs no room, so it works at the limit. Exactly one
    // wheat is carried: -1 is covered by it, -2 is not.
    EXPECT_TRUE(player().CanAddItem(ItemType::Wheat, -1));
    EXPECT_FALSE(player().CanAddItem(ItemType::Wheat, -2));
}

TEST_F(BackpackTest, AGainOfSeveralPutsThatManyModelsOn) {
    const auto models = player().AddFlour(3);
    ASSERT_TRUE(models);
    EXPECT_EQ(models->size(), 3u);
    // No time passes before this check: flour gained this way counts at once, unlike a mowed wheat
    // package.
    EXPECT_EQ(player().CountOf(ItemType::Flour), 3);
    ExpectCountsEqualModels();

    // A gain that does not fit whole is refused whole.
    const int room = state().maxTotalStock - player().CarriedTotal();
    // One more than the free places. A gain that filled what it could would leave some Pizza2
    // behind and a stack longer than 3.
    EXPECT_FALSE(player().AddPizzas(room + 1, nullptr, 2));
    EXPECT_EQ(player().CountOf(ItemType::Pizza2), 0);
    EXPECT_EQ(player().Backpack().size(), 3u);
}

TEST_F(BackpackTest, AFlyingModelCountsOnlyOnceItHasLandedButHoldsItsPlace) {
    const int limit = state().maxTotalStock;
    // Leaves exactly one place free, which the wheat then takes at index limit - 1. Room is
    // therefore measured with flying models included, while giving away looks only at landed ones.
    ASSERT_TRUE(player().AddFlour(limit - 1));
    ASSERT_TRUE(player().AddWheat(1));  // a mowed package flies from in front of the baker
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 0);
    EXPECT_FALSE(player().CanAddItem(ItemType::Flour, 1)) << "the flying package holds the last place";
    EXPECT_FALSE(player().CanAddItem(ItemType::Wheat, -1)) << "nothing counted to give away yet";

    AdvanceSeconds(LANDING);
    EXPECT_EQ(player().CountOf(ItemType::Wheat), 1);
    ExpectNear(LocalPositionAt(static_cast<size_t>(limit - 1)),
               scene::layout::BACKPACK_STACK.PlaceOf(ItemType::Wheat, limit - 1).localPosition);
    ExpectCountsEqualModels();
}

TEST_F(BackpackTest, AHandedOverModelFliesOntoTheStackFromWhereItWas) {
    engine::GameObject& pizza = GetGame().InstantiatePizza(1, nullptr, false);
    // Starting 3 units to the side puts the model well off its place on the stack, so the final
    // position check shows that it really travelled.
    pizza.transform().SetPosition(GetPlayer().transform().Position() + Vector3{3.0f, 0.0f, 0.0f});
    const auto models = player().AddPizzas(1, &pizza, 1);
    ASSERT_TRUE(models);
    ASSERT_EQ(models->size(), 1u);
    EXPECT_EQ((*models)[0], &pizza);
    // The model joins the container as soon as it is handed over. Only the count waits for the
    // landing.
    EXPECT_EQ(pizza.transform().Parent(), &container());
    EXPECT_EQ(player().CountOf(ItemType::Pizza1), 0);
    AdvanceSeconds(LANDING);
    EXPECT_EQ(player().CountOf(ItemType::Pizza1), 1);
    ExpectNear(pizza.transform().LocalPosition(), scene::layout::BACKPACK_STACK.PlaceOf(ItemType::Pizza1, 0).localPosition);
}

// The stack is wheat, pizza, flour, pizza at indices 0 to 3. The first give-away takes index 3,
// the second index 1, and the flour then drops from index 2 to 1 without any time passing.
TEST_F(BackpackTest, GiveAwayTakesTheKindsNewestAndTheStackClosesAtOnce) {
    ASSERT_TRUE(player().AddWheat(1));
    AdvanceSeconds(LANDING);
    ASSERT_TRUE(player().AddPizzas(1, nullptr, 3));
    ASSERT_TRUE(player().AddFlour(1));
    ASSERT_TRUE(player().AddPizzas(1, nullptr, 3));
    ASSERT_EQ(Kinds(), (std::vector{ItemType::Wheat, ItemType::Pizza3, ItemType::Flour, ItemType::Pizza3}));
    // Both models are remembered before anything is given away, because removing an entry shifts
    // the indices of those above it.
    const engine::Ref<engine::GameObject> newest = player().Backpack()[3].model;
    const engine::Ref<engine::GameObject> older = player().Backpack()[1].model;

    auto first = player().AddItem(ItemType::Pizza3, -1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ((*first)[0], newest);
    // A model given away is detached from the container and handed back to the caller in the
    // result.
    EXPECT_EQ(newest->transform().Parent(), nullptr);
    EXPECT_EQ(Kinds(), (std::vector{ItemType::Wheat, ItemType::Pizza3, ItemType::Flour}));

    auto second = player().AddItem(ItemType::Pizza3, -1);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[0], older);
    EXPECT_EQ(Kinds(), (std::vector{ItemType::Wheat, ItemType::Flour}));
    ExpectNear(LocalPositionAt(1), scene::layout::BACKPACK_STACK.PlaceOf(ItemType::Flour, 1).localPosition);
    EXPECT_EQ(player().CountOf(ItemType::Pizza3), 0);
    ExpectCountsEqualModels();
}

struct RefusedGiveAway {
    const char* name;
    ItemType kind;
    // Added to the single flour that each case starts with, so 0 still means one flour in the
    // backpack.
    int carried;
    int given;  // a negative count
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const RefusedGiveAway& c, std::ostream* out) {
    *out << c.name;
}

class GiveAwayRefusal : public BackpackTest, public ::testing::WithParamInterface<RefusedGiveAway> {};

TEST_P(GiveAwayRefusal, MoreThanCarriedChangesNothing) {
    const RefusedGiveAway& c = GetParam();
    ASSERT_TRUE(player().AddFlour(1));
    if (c.carried > 0) {
        ASSERT_TRUE(player().AddItem(c.kind, c.carried));
    }
    // Carried wheat has to land first. Otherwise the give-away would be refused because nothing is
    // counted yet, not because too much was asked.
    AdvanceSeconds(LANDING);
    const auto before = Kinds();
    // A copy, not a reference, so the later comparison is against the state before the refused
    // call.
    const Store::PlayerStock stock = state().stock;

    EXPECT_FALSE(player().CanAddItem(c.kind, c.given));
    EXPECT_FALSE(player().AddItem(c.kind, c.given));
    EXPECT_EQ(state().stock, stock);
    EXPECT_EQ(Kinds(), before);
    ExpectCountsEqualModels();
}

// Asking for three of two pizzas must not hand over the two that are there. The names become part
// of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, GiveAwayRefusal,
                         ::testing::Values(RefusedGiveAway{"noWheat", ItemType::Wheat, 0, -1},
                                           RefusedGiveAway{"twoOfOneWheat", ItemType::Wheat, 1, -2},
                                           RefusedGiveAway{"threeOfTwoPizzas", ItemType::Pizza4, 2, -3},
                                           RefusedGiveAway{"flourBeyondTheOne", ItemType::Flour, 0, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// These kinds raise an exception instead of giving the empty result of an ordinary refusal, and
// that holds for a negative count as well.
TEST_F(BackpackTest, KindsNeverCarriedAreRejected) {
    EXPECT_THROW(player().CanAddItem(ItemType::Topping0, 1), std::out_of_range);
    EXPECT_THROW(player().AddItem(ItemType::Topping1, 1), std::out_of_range);
    EXPECT_THROW(player().AddItem(static_cast<ItemType>(99), -1), std::out_of_range);
    EXPECT_TRUE(player().Backpack().empty());
}

TEST_F(BackpackTest, AGradeChangeMovesTheLimitAndKeepsWhatIsCarried) {
    const auto& limits = MasterData::PlayerMaxStocksOfGrade();
    ASSERT_GE(limits.size(), 2u);
    ASSERT_LT(limits[0], limits[1]);
    ASSERT_TRUE(player().AddFlour(limits[0]));
    EXPECT_FALSE(player().CanAddItem(ItemType::Flour, 1));

    player().UpdatePlayerGrade(1);
    EXPECT_EQ(state().maxTotalStock, limits[1]);
    ASSERT_TRUE(player().AddFlour(limits[1] - limits[0]));
    EXPECT_FALSE(player().CanAddItem(ItemType::Flour, 1));

    // The backpack now holds more than its limit allows. With limits of 5 and 8, for example, 8
    // are carried; giving away 8 - 5 + 1 = 4 leaves 4, which makes room for exactly one more.
    player().UpdatePlayerGrade(0);
    EXPECT_EQ(player().CountOf(ItemType::Flour), limits[1]) << "a lower limit drops nothing";
    EXPECT_FALSE(player().CanAddItem(ItemType::Wheat, 1));
    ASSERT_TRUE(player().AddFlour(-(limits[1] - limits[0] + 1)));
    EXPECT_TRUE(player().CanAddItem(ItemType::Wheat, 1));
    ExpectCountsEqualModels();
}

TEST_F(BackpackTest, TheStateDocumentShowsTheCounts) {
    ASSERT_TRUE(player().AddFlour(2));
    ASSERT_TRUE(player().AddPizzas(1, nullptr, 3));
    const nlohmann::ordered_json stock = GetGame().DumpState()["store"]["player"]["stock"];
    // Pizzas are listed by their kind's number, so the one Pizza3 shows up at index 3.
    EXPECT_EQ(stock["flour"], 2) << stock.dump();
    EXPECT_EQ(stock["pizzas"][3], 1) << stock.dump();
}

struct SaleCase {
    const char* name;
    ItemType kind;
    int soldPizza3;  // the store's count of pizza 3 sold afterwards
    int flourSold;   // the controller's flour sold afterwards
};

void PrintTo(const SaleCase& c, std::ostream* out) {
    *out << c.name;
}

class Sale : public BackpackTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(Sale, CountsWhatTheKindCountsAndPlaysTheMoneyEffectBriefly) {
    const SaleCase& c = GetParam();
    engine::ParticleSystem& money = *player().pickEffectMoney;
    ASSERT_FALSE(money.IsEmitting());
    // Nothing was put into the backpack before: this call records the sale and starts the effect,
    // and does not depend on the stock carried.
    player().OnSellItemToPizzasShop(c.kind);
    EXPECT_EQ(state().soldPizzas.at(3), c.soldPizza3);
    EXPECT_EQ(GetGame().FlourCountSoldToPizzasShop(), c.flourSold);
    AdvanceFrames(1);
    EXPECT_TRUE(money.IsEmitting());
    AdvanceSeconds(0.25);
    EXPECT_FALSE(money.IsEmitting()) << "stops 0.2 s after the last sale";
}

// The last two kinds leave both counters at 0, yet the money effect is expected for them as well.
INSTANTIATE_TEST_SUITE_P(Kinds, Sale,
                         ::testing::Values(SaleCase{"pizza", ItemType::Pizza3, 1, 0},
                                           SaleCase{"flour", ItemType::Flour, 0, 1},
                                           SaleCase{"toppingCountsNothing", ItemType::Topping2, 0, 0},
                                           SaleCase{"wheatCountsNothing", ItemType::Wheat, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackpackTest, MowingKeepsItsEffectGoingOnlyAsLongAsAsked) {
    engine::ParticleSystem& mowing = *player().mowingEffect;
    // The second call comes at about 0.1 s and moves the end to about 0.3 s. At 0.25 s the effect
    // still runs, past the first call's end; at 0.35 s it is off, so the durations are not added
    // up to 0.4 s.
    player().PlayMowingEffect(0.2f);
    AdvanceFrames(1);
    EXPECT_TRUE(mowing.IsEmitting());
    AdvanceSeconds(0.1);
    player().PlayMowingEffect(0.2f);
    AdvanceSeconds(0.15);
    EXPECT_TRUE(mowing.IsEmitting()) << "a second stalk extends it";
    AdvanceSeconds(0.1);
    EXPECT_FALSE(mowing.IsEmitting());
}

class BackpackStartTest : public testing_support::FactorySceneFixture {};

TEST_F(BackpackStartTest, TheBackpackIsEmptyAtEveryStart) {
    // The save is written before Load, which reads it. It claims two wheat, one flour and one
    // pizza, and none of them may turn up as an entry, a count or a model.
    engine::PlayerPrefs::SetString(
        "PermanentStore",
        nlohmann::json{{"stageIndex", 0},
                       {"stageIsInitialized", true},
                       {"player", {{"stock", {{"wheat", 2}, {"flour", 1}, {"pizzas", {1}}}}}}}
            .dump());
    Load();
    Player& player = *GetPlayer().GetComponent<Player>();
    EXPECT_TRUE(player.Backpack().empty());
    EXPECT_EQ(player.CarriedTotal(), 0);
    EXPECT_EQ(player.backpackContainer->transform().ChildCount(), 0u);
}

// The shipped grades carry fewer than a column; this content lets the first grade carry 30.
std::filesystem::path BigBackpackResources(const std::filesystem::path& into) {
    // The whole resources tree is copied, so everything except the edited grades stays as shipped.
    // Only the last folder of the target path is created, so its parent must exist.
    std::filesystem::copy(testing_support::FactorySceneHarness::ShippedResources(), into,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path grades = into / "TextAssets" / "Master" / "playerGrades.json";
    // The temporary input stream closes at the end of this statement, which lets the same file be
    // opened for writing further down.
    nlohmann::json table = nlohmann::json::parse(std::ifstream(grades));
    bool found = false;
    for (auto& row : table["payload"]) {
        if (row.is_object() && row.contains("maxStocks")) {
            row["maxStocks"] = 30;
            found = true;
        }
    }
    // Without this check a renamed field would leave the shipped limits in place unnoticed. It is
    // an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(found) << table.dump();
    // This temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the scene reads it.
    std::ofstream(grades) << table.dump();
    return into;
}

// A base, so the folder exists before the scene fixture reads from it.
struct ContentFolder {
    testing_support::TempDir content;
};

// Base classes are built in the order listed and destroyed in reverse, so ContentFolder must stay
// first: the folder then exists before the scene fixture and outlives it.
class BackpackColumnsTest : private ContentFolder, public BackpackTest {
protected:
    BackpackColumnsTest() : BackpackTest(BigBackpackResources(content.Path() / "resources")) {}
};

TEST_F(BackpackColumnsTest, TheTwentySixthItemStartsASecondColumn) {
    ASSERT_EQ(state().maxTotalStock, 30);
    // A column holds 25 items, at indices 0 to 24. The pizza gets index 25, which is back at the
    // base height but one columnDepth further along z.
    ASSERT_TRUE(player().AddFlour(25));
    ASSERT_TRUE(player().AddPizzas(1, nullptr, 0));
    const GameObjects::BackpackLayout& layout = scene::layout::BACKPACK_STACK;
    ExpectNear(LocalPositionAt(24), {0.0f, 24 * layout.rowHeight + layout.baseHeight, layout.itemDepth});
    ExpectNear(LocalPositionAt(25), {0.0f, layout.baseHeight, layout.itemDepth - layout.columnDepth});
    EXPECT_NEAR(player().Backpack()[25].model->transform().LocalScale().x, layout.itemScale, 1e-4f);

    // Taking one off the first column pulls the second column's first item down into it.
    ASSERT_TRUE(player().AddFlour(-1));
    // The newest flour was at index 24, so the pizza moves there from index 25. The expected
    // position is the same as before, but another model now has to stand in it.
    ExpectNear(LocalPositionAt(24), {0.0f, 24 * layout.rowHeight + layout.baseHeight, layout.itemDepth});
    ExpectCountsEqualModels();
}

}  // namespace
