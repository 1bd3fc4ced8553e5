/*
 * Runs the store through its load, clear, save and new-stage steps and compares the resulting
 * fields, or the whole document as text, with what is expected. A typical test puts a JSON
 * document into the preference store, loads it into the shared instance and looks at what was
 * clamped, cut, padded or left at its default. List lengths follow the scene counts, which are
 * static settings of the store, so these are set before a load or a clear. The instance and the
 * counts outlive a single test, and the fixture puts both back afterwards. The parameterised
 * suites below give one test body many documents, and a filler that walks the records' field lists
 * covers the round trip field by field.
 */
#include "store/permanent_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "store/save_document.h"
#include "support/log_capture.h"

namespace {

using Store::PermanentStore;
using Json = nlohmann::json;

// Base of the suites here. Tests work on the one shared instance, so whatever a test leaves in it
// would reach the next one if TearDown did not clear it.
class PermanentStoreTest : public ::testing::Test {
protected:
    void SetUp() override { UseScene(3, 10, 9, 5); }
    // The counts go back before Clear, because Clear shapes the lists by the counts in force. The
    // other way round, a test that used a smaller scene would leave its short lists behind.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        UseScene(3, 10, 9, 5);
        store.Clear();
    }

    // Four plain ints in a row: swapped arguments compile without a word. The order is factories,
    // pizza kinds, topping kinds, stages, so the fixture's 3, 10, 9, 5 means ten pizza kinds and
    // five stages. Lists that a store already holds are reshaped by the next load or Clear.
    static void UseScene(int factories, int pizzaKinds, int toppingKinds, int stages) {
        engine::PlayerPrefs::Close();
        PermanentStore::SetStageCount(stages);
        PermanentStore::SetPizzasFactoriesCount(factories);
        PermanentStore::SetPizzasTypesCount(pizzaKinds);
        PermanentStore::SetToppingTypesCount(toppingKinds);
    }

    // Writes the text as it is, without parsing it, so a test can plant a document that the store
    // itself would not write.
    static void SaveDocument(const std::string& text) {
        engine::PlayerPrefs::SetString(PermanentStore::PlayerPrefsKey, text);
    }

    // What a store with nothing saved looks like. Deletes the saved value, so call it before saving.
    static std::string DefaultsDocument() {
        // A store of its own, so the shared instance keeps its fields. The saved value is shared
        // all the same, and the list lengths in the result follow the counts set at the time of
        // the call.
        PermanentStore defaults;
        defaults.Clear();
        return defaults.ToJson().dump();
    }

    PermanentStore& store = PermanentStore::Instance();
};

TEST_F(PermanentStoreTest, FirstStartSetsUpStageZeroSizedForTheScene) {
    store.stageIndex = 3;  // left over from an earlier use of the instance
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 0);
    EXPECT_TRUE(store.stageIsInitialized);
    // Ten pizza kinds and nine topping kinds come from SetUp. The single worker and the five
    // decorated pizzas below are one worker whatever the scene and one pizza for each stage.
    EXPECT_EQ(store.player.stock.pizzas, std::vector<int32_t>(10, 0));
    EXPECT_EQ(store.player.soldPizzas, std::vector<int32_t>(10, 0));
    EXPECT_EQ(store.player.stock.topping, std::vector<int32_t>(9, 0));
    ASSERT_EQ(store.pizzasFactories.size(), 3u);
    for (const auto& factory : store.pizzasFactories) EXPECT_EQ(factory, Store::PizzasFactoryState{});
    ASSERT_EQ(store.workers.size(), 1u);
    EXPECT_FALSE(store.workers[0].isActive);
    EXPECT_EQ(store.createdPizzaList, std::vector<Store::CreatedPizza>(5));
    EXPECT_FALSE(store.mill.isActive);
}

// The pair is the saved index and the index expected after the load.
class StageIndexClampTest : public PermanentStoreTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StageIndexClampTest, SavedStageIndexStaysInsideTheStages) {
    const auto [saved, loaded] = GetParam();
    // The flag is saved as true to show that moving the index does not mark the stage as not set
    // up. With five stages a saved 7 becomes 4 and a saved -3 becomes 0.
    SaveDocument(R"({"stageIndex":)" + std::to_string(saved) + R"(,"stageIsInitialized":true})");
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, loaded);
    EXPECT_TRUE(store.stageIsInitialized);
}

// Five stages: the last index is 4. A negative index cannot name a stage either.
INSTANTIATE_TEST_SUITE_P(Clamp, StageIndexClampTest,
                         ::testing::Values(std::pair{7, 4}, std::pair{4, 4}, std::pair{2, 2}, std::pair{0, 0},
                                           std::pair{-3, 0}));

// The pair is the number of factories in the save and the number after the load, which is 3 in
// each case because the scene has three.
class FactoryListRepairTest : public PermanentStoreTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FactoryListRepairTest, ShortListsGrowAndLongerOnesAreCut) {
    const auto [saved, expected] = GetParam();
    Json factories = Json::array();
    // Grades start at 1, so a saved record can be told from an added one, whose maxGrade is 0. Two
    // saved factories load as grades 1, 2, 0; four load as 1, 2, 3 and the record with grade 4 is
    // dropped.
    for (int i = 0; i < saved; ++i) factories.push_back({{"maxGrade", i + 1}, {"isActive", true}});
    SaveDocument(Json{{"stageIndex", 1}, {"pizzasFactories", factories}}.dump());
    store.LoadFromPlayerPrefs();
    ASSERT_EQ(static_cast<int>(store.pizzasFactories.size()), expected);
    for (int i = 0; i < expected; ++i) {
        // Saved records keep their order and values; added ones are defaults.
        EXPECT_EQ(store.pizzasFactories[i].maxGrade, i < saved ? i + 1 : 0) << i;
        EXPECT_EQ(store.pizzasFactories[i].isActive, i < saved) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Repair, FactoryListRepairTest,
                         ::testing::Values(std::pair{2, 3}, std::pair{4, 3}, std::pair{0, 3}, std::pair{3, 3}));

// A list in a save, by its place in the document, and what of it a load keeps.
struct OverlongListCase {
    // Used as the suffix of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    // A JSON pointer: a number in it, as in /createdPizzaList/0/topping3, is a place in a list.
    const char* pointer;
    Json (*element)(int index);  // entry `index`, told apart from the others
    int saved;
    int kept;
};

// GoogleTest finds this by its name and argument type, so it has to stay in the namespace of the
// struct. It makes a failure show the list and its length instead of the raw bytes of the case.
void PrintTo(const OverlongListCase& c, std::ostream* out) { *out << c.pointer << " of " << c.saved; }

class OverlongListTest : public PermanentStoreTest, public ::testing::WithParamInterface<OverlongListCase> {};

TEST_P(OverlongListTest, IsCutToItsLengthKeepingTheFirstEntries) {
    const OverlongListCase& c = GetParam();
    Json list = Json::array();
    for (int i = 0; i < c.saved; ++i) list.push_back(c.element(i));
    Json document = {{"stageIndex", 1}, {"stageIsInitialized", true}};
    // Indexing with a pointer creates the parents that are missing: objects for names, a list for
    // a number. For /createdPizzaList/0/topping3 that gives a list with one pizza that has
    // topping3 alone.
    document[Json::json_pointer(c.pointer)] = list;
    SaveDocument(document.dump());
    store.LoadFromPlayerPrefs();

    // Read back through the store's own output. Going through text gives plain Json values, the
    // same type that the element functions return.
    const Json loaded = Json::parse(store.ToJson().dump())[Json::json_pointer(c.pointer)];
    ASSERT_EQ(static_cast<int>(loaded.size()), c.kept);
    // Asserts instead of expects, so that a wrong list of a thousand entries stops at its first
    // difference.
    for (int i = 0; i < c.kept; ++i) ASSERT_EQ(loaded[i], c.element(i)) << i;
}

// Starts at 1, so no entry looks like the 0 that fills up a short list.
Json Number(int index) { return index + 1; }
// Whole records are compared after the load, so each member the store writes has to be here,
// defaults included. The index sits in grade, which keeps the entries apart.
Json GradedState(int index) {
    return {{"maxGrade", 0}, {"grade", index}, {"contributions", Json::array()}, {"isActive", false},
            {"stock", Store::SaveDocument::Write(Store::Stock{})}};
}
// The index becomes posX. Whole numbers of this size are exact in a float, so the piece compares
// equal after the trip through text.
Json Piece(int index) {
    return Store::SaveDocument::Write(Store::CreatedTopping{static_cast<float>(index), 0, 0, 0, 0, 0});
}
Json DecoratedPizza(int index) {
    return {{"topping1", Json::array({Piece(index)})}, {"topping2", Json::array()}, {"topping3", Json::array()}};
}

// The scene of the fixture: 3 pizza factories, 10 pizza kinds, 9 topping kinds, 5 stages, 1 worker.
INSTANTIATE_TEST_SUITE_P(
    Lists, OverlongListTest,
    ::testing::Values(OverlongListCase{"workers", "/workers", GradedState, 1000, 1},
                      OverlongListCase{"factories", "/pizzasFactories", GradedState, 4, 3},
                      OverlongListCase{"carried_pizzas", "/player/stock/pizzas", Number, 12, 10},
                      OverlongListCase{"carried_toppings", "/player/stock/topping", Number, 20, 9},
                      OverlongListCase{"sold_pizzas", "/player/soldPizzas", Number, 14, 10},
                      OverlongListCase{"decorated_pizzas", "/createdPizzaList", DecoratedPizza, 8, 5},
                      OverlongListCase{"mill_contributions", "/mill/contributions", Number, 100, 64},
                      OverlongListCase{"shop_contributions", "/factoryShop/contributions", Number, 65, 64},
                      OverlongListCase{"contributions_at_the_bound", "/tractor/contributions", Number, 64, 64},
                      OverlongListCase{"pieces", "/createdPizzaList/0/topping3", Piece, 5000, 1024},
                      OverlongListCase{"pieces_at_the_bound", "/createdPizzaList/0/topping1", Piece, 1024, 1024}),
    [](const auto& info) { return std::string(info.param.name); });

// The cut happens while reading: what lies past it is not even looked at.
TEST_F(PermanentStoreTest, EntriesPastTheCutAreNotRead) {
    // One worker is kept, so the word and the bad grade after it lie past the cut. Ten pizza kinds
    // are kept, so "eleven", the entry at index 10, is the first one past it.
    SaveDocument(R"({"stageIndex":1,"workers":[{"isActive":true},"not a record",{"grade":"x"}],)"
                 R"("player":{"stock":{"pizzas":[1,2,3,4,5,6,7,8,9,10,"eleven"]}}})");
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 1);
    ASSERT_EQ(store.workers.size(), 1u);
    EXPECT_TRUE(store.workers[0].isActive);
    EXPECT_EQ(store.player.stock.pizzas.back(), 10);
}

// Members that are absent take their defaults at each level: the stock has wheat but no lists, and
// the mill has no stock at all. The lists are then filled up to the scene's lengths.
TEST_F(PermanentStoreTest, OlderDocumentWithoutListsIsBroughtUpToShape) {
    SaveDocument(R"({"stageIndex":2,"player":{"grade":1,"stock":{"wheat":3}},"mill":{"isActive":true}})");
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 2);
    EXPECT_FALSE(store.stageIsInitialized);  // absent: the controller sets the stage up
    EXPECT_EQ(store.player.grade, 1);
    EXPECT_EQ(store.player.stock.wheat, 3);
    EXPECT_EQ(store.player.stock.pizzas.size(), 10u);
    EXPECT_EQ(store.player.stock.topping.size(), 9u);
    EXPECT_EQ(store.player.soldPizzas.size(), 10u);
    EXPECT_TRUE(store.mill.isActive);
    EXPECT_EQ(store.mill.stock, Store::Stock{});
    EXPECT_EQ(store.pizzasFactories.size(), 3u);
    EXPECT_EQ(store.workers.size(), 1u);
    EXPECT_EQ(store.createdPizzaList.size(), 5u);
}

// Covers a null in place of a record, a list and a number. A null as an entry inside a list is
// another matter: WrongTypeTest has it as an error.
TEST_F(PermanentStoreTest, NullMembersReadAsAbsent) {
    SaveDocument(R"({"stageIndex":1,"player":null,"pizzasFactories":null,"mill":{"grade":null,"isActive":true}})");
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 1);
    EXPECT_TRUE(store.mill.isActive);
    EXPECT_EQ(store.pizzasFactories.size(), 3u);
    EXPECT_EQ(store.player.stock.pizzas.size(), 10u);
}

// Gives the fields values other than their defaults first, so that a reset field and a kept one
// can be told apart afterwards.
TEST_F(PermanentStoreTest, NewStageKeepsWhatCarriesOverAndResetsTheRest) {
    store.LoadFromPlayerPrefs();
    store.stageIndex = 2;
    store.player.grade = 2;
    store.player.maxTotalStock = 24;
    store.player.stock.wheat = 4;
    store.player.soldPizzas[3] = 6;
    store.mill = {};
    store.mill.isActive = true;
    store.mill.maxGrade = 2;
    store.mill.grade = 1;
    store.mill.contributions = {3, 1};
    store.mill.stock.sources = 5;
    for (auto& factory : store.pizzasFactories) {
        factory.isActive = true;
        factory.maxGrade = 3;
        factory.grade = 2;
        factory.contributions = {1};
        factory.stock.doughs = 2;
    }
    store.tractor.isActive = true;
    store.tractor.grade = 1;
    store.tractor.contributions = {4};
    store.tractor.stock.distributions = 9;
    store.minecart.isActive = true;
    store.workers[0].isActive = true;
    store.workers[0].stock.sources = 2;
    store.factoryShop.maxGrade = 5;
    store.factoryShop.grade = 3;
    store.factoryShop.contributions = {2, 2};
    store.createdPizzaList[1].topping1.push_back({0.5f, 0.0f, -0.25f, 0.0f, 90.0f, 0.0f});
    // A copy taken before the new stage is set up, to compare with at the end: decorated pizzas
    // carry over.
    const auto decorated = store.createdPizzaList;

    // Cleared by hand because the first load has already set it; otherwise the check that
    // InitializeStage sets the flag would prove nothing.
    store.stageIsInitialized = false;
    store.InitializeStage();

    EXPECT_TRUE(store.stageIsInitialized);
    EXPECT_EQ(store.stageIndex, 2);
    EXPECT_EQ(store.player.grade, 2);
    EXPECT_EQ(store.player.maxTotalStock, 24);
    EXPECT_EQ(store.player.stock, (Store::PlayerStock{0, 0, std::vector<int32_t>(9, 0), std::vector<int32_t>(10, 0)}));
    EXPECT_EQ(store.player.soldPizzas, std::vector<int32_t>(10, 0));

    EXPECT_TRUE(store.mill.isActive);  // a built mill stays built
    EXPECT_EQ(store.mill.maxGrade, 2);
    EXPECT_EQ(store.mill.grade, 0);
    EXPECT_TRUE(store.mill.contributions.empty());
    EXPECT_EQ(store.mill.stock, Store::Stock{});
    // Unlike the mill, a factory has to be built again on the new stage. What both keep is
    // maxGrade, while grade, contributions and stock start over.
    for (const auto& factory : store.pizzasFactories) {
        EXPECT_FALSE(factory.isActive);
        EXPECT_EQ(factory.maxGrade, 3);
        EXPECT_EQ(factory.grade, 0);
        EXPECT_TRUE(factory.contributions.empty());
        EXPECT_EQ(factory.stock, Store::Stock{});
    }
    EXPECT_FALSE(store.tractor.isActive);
    EXPECT_EQ(store.tractor.stock, Store::Stock{});
    EXPECT_EQ(store.tractor.grade, 1);  // helpers' grades and contributions are left alone
    EXPECT_EQ(store.tractor.contributions, std::vector<int32_t>{4});
    EXPECT_FALSE(store.minecart.isActive);
    EXPECT_FALSE(store.workers[0].isActive);
    EXPECT_EQ(store.workers[0].stock, Store::Stock{});
    EXPECT_EQ(store.factoryShop.maxGrade, 5);
    EXPECT_EQ(store.factoryShop.grade, 0);
    EXPECT_TRUE(store.factoryShop.contributions.empty());
    EXPECT_EQ(store.createdPizzaList, decorated);
}

TEST_F(PermanentStoreTest, BackpackIsEmptyAfterEveryStart) {
    // The pizza list is saved with twelve entries and the sold list with two, so this start also
    // cuts one list to ten and fills the other up to ten.
    SaveDocument(R"({"stageIndex":1,"stageIsInitialized":true,"player":{"stock":{"wheat":5,"flour":2,"topping":[1,2],)"
                 R"("pizzas":[0,3,0,0,0,0,0,0,0,0,0,7]},"maxTotalStock":16,"grade":1,"soldPizzas":[0,2]}})");
    // The controller's start: load, set up a new stage when needed, then always empty the backpack.
    store.LoadFromPlayerPrefs();
    if (!store.stageIsInitialized) store.InitializeStage();
    // Outside the condition on purpose: here the stage is already set up, InitializeStage is
    // skipped, and the backpack still has to end up empty while grade, maxTotalStock and
    // soldPizzas stay.
    store.ResetPlayerStock();
    EXPECT_EQ(store.player.stock, (Store::PlayerStock{0, 0, std::vector<int32_t>(9, 0), std::vector<int32_t>(10, 0)}));
    EXPECT_EQ(store.player.grade, 1);
    EXPECT_EQ(store.player.maxTotalStock, 16);
    EXPECT_EQ(store.player.soldPizzas, (std::vector<int32_t>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Nested past any depth the game writes.
const std::string TOO_DEEP = "{\"stageIndex\":2,\"x\":" + std::string(300, '[') + std::string(300, ']') + "}";

// The parameter is a bare pointer, so the text behind it must outlive the tests. TOO_DEEP does,
// being a constant at namespace level.
class BrokenDocumentTest : public PermanentStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenDocumentTest, LoadsTheDefaults) {
    // Taken first, since the call replaces the saved value and would wipe out the document under
    // test.
    const std::string defaults = DefaultsDocument();
    // Leftovers in the instance, among them a pizza list longer than the scene allows. A load that
    // gave up without resetting the fields would keep them and fail the comparison.
    store.stageIndex = 4;
    store.mill.isActive = true;
    store.player.stock.pizzas.assign(12, 9);
    SaveDocument(GetParam());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.ToJson().dump(), defaults);
}

// Some of these are valid JSON: a list, a number, null and a string are refused because the
// document has to be an object. TOO_DEEP is a well-formed object, yet it is refused as a whole, so
// its stageIndex of 2 is not taken over.
INSTANTIATE_TEST_SUITE_P(Broken, BrokenDocumentTest,
                         ::testing::Values("", "{", "not json", "[1,2,3]", "42", "null", R"("text")",
                                           TOO_DEEP.c_str()));

// A member of the wrong kind costs that member alone: every other one is read.
struct WrongMemberCase {
    const char* name;
    const char* document;
    const char* fault;  // the path the warning names
};

class WrongMemberTest : public PermanentStoreTest, public ::testing::WithParamInterface<WrongMemberCase> {};

// Every document in the list has stageIndex 2 and an active mill with maxGrade 3, the values
// checked here, next to a single fault. A new case needs the same three values.
TEST_P(WrongMemberTest, KeepsEveryOtherMemberAndNamesTheOneLeftAtItsDefault) {
    // Has to exist before the load, so that the warning falls into it.
    testing_support::LogCapture log;
    SaveDocument(GetParam().document);
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 2);
    EXPECT_TRUE(store.mill.isActive);
    EXPECT_EQ(store.mill.maxGrade, 3);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << "one warning";
    EXPECT_NE(lines[0].find(GetParam().fault), std::string::npos) << lines[0];
}

// Paths count list entries from 0, so the "x" in [1,"x"] is pizzas[1]. A number of the wrong size
// or form is a fault too: 1e12 does not fit an int32_t, and 1.5 is not a whole number.
INSTANTIATE_TEST_SUITE_P(
    Members, WrongMemberTest,
    ::testing::Values(
        WrongMemberCase{"tractor_active_yes",
                        R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},"tractor":{"isActive":"yes"}})",
                        "tractor.isActive"},
        WrongMemberCase{"workers_not_a_list",
                        R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},"workers":{"isActive":true}})",
                        "workers"},
        WrongMemberCase{"pizza_count_not_a_number",
                        R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},"player":{"stock":{"pizzas":[1,"x"]}}})",
                        "player.stock.pizzas[1]"},
        WrongMemberCase{"huge_grade", R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true,"grade":1e12}})",
                        "mill.grade"},
        WrongMemberCase{"fraction", R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},"factoryShop":{"grade":1.5}})",
                        "factoryShop.grade"},
        WrongMemberCase{"piece_position_a_word",
                        R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},)"
                        R"("createdPizzaList":[{"topping1":[{"posX":"left"}]}]})",
                        "createdPizzaList[0].topping1[0].posX"},
        // Past a float's range: it would be held as infinity and saved as null.
        WrongMemberCase{"piece_position_past_a_float",
                        R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},)"
                        R"("createdPizzaList":[{"topping1":[{"posX":1e39}]}]})",
                        "createdPizzaList[0].topping1[0].posX"},
        WrongMemberCase{"factory_not_an_object",
                        R"({"stageIndex":2,"mill":{"maxGrade":3,"isActive":true},"pizzasFactories":[7,{"isActive":true}]})",
                        "pizzasFactories[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bad entry keeps its place. If it were skipped, the second factory's progress would move to
// the first. The third factory is added to reach the scene's three.
TEST_F(PermanentStoreTest, AFactoryOfTheWrongKindIsADefaultFactoryAndTheOthersStay) {
    SaveDocument(R"({"stageIndex":2,"pizzasFactories":[7,{"isActive":true,"grade":2}]})");
    store.LoadFromPlayerPrefs();
    ASSERT_EQ(store.pizzasFactories.size(), 3u);
    EXPECT_EQ(store.pizzasFactories[0], Store::PizzasFactoryState{});
    EXPECT_TRUE(store.pizzasFactories[1].isActive);
    EXPECT_EQ(store.pizzasFactories[1].grade, 2);
}

TEST_F(PermanentStoreTest, ClearPutsTheDefaultsInPlaceOfTheSave) {
    const std::string defaults = DefaultsDocument();
    store.LoadFromPlayerPrefs();
    store.stageIndex = 3;
    store.mill.isActive = true;
    store.Save();
    // Makes sure there is a save to clear; without it the checks below could pass with nothing
    // ever written.
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(PermanentStore::PlayerPrefsKey));

    store.Clear();
    // A missing document reads as lost (and its backup is brought back): a wipe leaves the defaults.
    EXPECT_EQ(engine::PlayerPrefs::GetString(PermanentStore::PlayerPrefsKey), defaults);
    EXPECT_EQ(store.stageIndex, 0);
    EXPECT_FALSE(store.mill.isActive);
    // Saving right after a clear writes the same text, which shows that the fields and the saved
    // document agree.
    store.Save();
    EXPECT_EQ(engine::PlayerPrefs::GetString(PermanentStore::PlayerPrefsKey), defaults);
}

TEST_F(PermanentStoreTest, SaveThenLoadRestoresEveryField) {
    store.LoadFromPlayerPrefs();
    store.stageIndex = 3;
    store.stageIsInitialized = true;
    store.player.stock.wheat = 2;
    store.player.stock.topping[4] = 3;
    store.player.stock.pizzas[9] = 1;
    store.player.maxTotalStock = 16;
    store.player.grade = 1;
    store.player.soldPizzas[2] = 5;
    store.mill.isActive = true;
    store.mill.maxGrade = 2;
    store.mill.contributions = {7, 1};
    // In field order: sources, doughs, the three toppings, processing, distributions. So the mill
    // has 4 sources, 2 in processing and 6 for distribution.
    store.mill.stock = {4, 0, 0, 0, 0, 2, 6};
    store.pizzasFactories[1].isActive = true;
    store.pizzasFactories[1].stock = {0, 3, 1, 2, 0, 1, 4};
    store.tractor.isActive = true;
    store.tractor.stock.distributions = 30;
    store.minecart.stock.sources = 16;
    store.workers[0].stock.sources = 3;
    store.factoryShop.grade = 4;
    store.factoryShop.contributions = {5};
    store.createdPizzaList[3].topping2 = {{0.1f, 0.02f, -0.3f, 10.5f, 359.9f, -45.0f}, {}};
    const std::string saved = store.ToJson().dump();
    store.Save();
    EXPECT_EQ(engine::PlayerPrefs::GetString(PermanentStore::PlayerPrefsKey), saved);

    // Puts defaults in the instance and under the key, so what is read next can come from the
    // saved text alone. The document has to be put back after this call, not before.
    store.Clear();
    SaveDocument(saved);
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.ToJson().dump(), saved);
    // Compared without a tolerance: the digits in the document must bring back the very same
    // float.
    EXPECT_EQ(store.createdPizzaList[3].topping2[0].posX, 0.1f);
    EXPECT_EQ(store.createdPizzaList[3].topping2[0].rotaY, 359.9f);
}

// Gives every saved field a value of its own by walking the records' own field lists, so a field
// added to a list later is filled, and so checked, without editing this test.
class FillEveryField {
public:
    // Counts before it assigns, so the first value is 1 and no number stays at 0.
    void operator()(const char*, int32_t& value) { value = ++_next; }
    // The added fraction would be lost if a float were written or read as a whole number.
    void operator()(const char*, float& value) { value = static_cast<float>(++_next) + 0.1f; }
    // A bool has no value of its own to take, so it is turned into the opposite of what it was.
    void operator()(const char*, bool& value) { value = !value; }
    // Goes down into a nested record through that record's own field list; the constraint keeps
    // other types away from this overload.
    template <Store::SavedRecord Record>
    void operator()(const char*, Record& record) {
        Record::Fields(record, *this);
    }
    // As many entries as a save may keep (at most three), so nothing is cut or added on load.
    template <class T>
    void operator()(const char* member, std::vector<T>& list, Store::ListLength length) {
        // In a scene of two, a list bound to a scene count gets 2 entries, the workers get 1, and
        // contributions, which may have 64, get 3.
        list.resize(static_cast<size_t>(std::min(PermanentStore::SavedListLimits().Of(length), 3)));
        for (T& element : list) (*this)(member, element);
    }

private:
    int32_t _next = 0;
};

// Compares the text and then some of the records themselves. The small scene keeps the filled
// document short.
TEST_F(PermanentStoreTest, EveryFieldOfEveryRecordSurvivesSaveAndLoad) {
    UseScene(2, 2, 2, 2);
    PermanentStore filled;
    PermanentStore::Fields(filled, FillEveryField{});
    // Set after the filling, since the load would clamp an index past 1 and the texts would
    // differ.
    filled.stageIndex = 1;  // a stage of the two
    const std::string saved = filled.ToJson().dump();
    // Guards against a filler that does nothing, which would let the round trip pass on defaults.
    // It also has to come before SaveDocument, because DefaultsDocument replaces the saved value.
    ASSERT_NE(saved, DefaultsDocument());

    SaveDocument(saved);
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.ToJson().dump(), saved);
    EXPECT_EQ(store.player, filled.player);
    EXPECT_EQ(store.pizzasFactories, filled.pizzasFactories);
    EXPECT_EQ(store.createdPizzaList, filled.createdPizzaList);
}

struct WrongTypeCase {
    const char* document;
    const char* member;
};

void PrintTo(const WrongTypeCase& c, std::ostream* out) { *out << c.document; }

class WrongTypeTest : public PermanentStoreTest, public ::testing::WithParamInterface<WrongTypeCase> {};

// The strict way to read: from_json throws at a wrong member, where LoadFromPlayerPrefs warns and
// goes on with the rest.
TEST_P(WrongTypeTest, ReadingNamesTheMember) {
    PermanentStore read;
    try {
        from_json(Json::parse(GetParam().document), read);
        FAIL() << "read without complaint";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().member), std::string::npos) << error.what();
    }
}

// No kind is converted into another: 1 is not a bool and true is not a number. The last case,
// -3.5e38, lies just below the lowest float, about -3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Members, WrongTypeTest,
    ::testing::Values(WrongTypeCase{R"({"stageIndex":"two"})", "stageIndex"},
                      WrongTypeCase{R"({"stageIsInitialized":1})", "stageIsInitialized"},
                      WrongTypeCase{R"({"player":{"stock":{"flour":2.5}}})", "flour"},
                      WrongTypeCase{R"({"mill":{"stock":[]}})", "stock"},
                      WrongTypeCase{R"({"workers":[{"isActive":"yes"}]})", "isActive"},
                      WrongTypeCase{R"({"factoryShop":{"contributions":[1,null]}})", "contributions"},
                      WrongTypeCase{R"({"createdPizzaList":[{"topping3":[{"rotaZ":true}]}]})", "rotaZ"},
                      WrongTypeCase{R"({"pizzasFactories":[7]})", "pizzasFactories"},
                      WrongTypeCase{R"({"createdPizzaList":[{"topping2":[{"posY":-3.5e38}]}]})", "posY"}));

// A load and a clear write into the records that are there, so a pointer taken earlier still shows
// the current state. For the factories this holds with the count unchanged: three before, three in
// the save, three after.
TEST_F(PermanentStoreTest, RecordsKeepTheirAddressesAcrossLoadAndClear) {
    store.LoadFromPlayerPrefs();
    const Store::PlayerState* player = &store.player;
    const Store::MillState* mill = &store.mill;
    const Store::PizzasFactoryState* factory = &store.pizzasFactories[0];
    SaveDocument(R"({"stageIndex":1,"pizzasFactories":[{"isActive":true},{},{}]})");
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(&store.player, player);
    EXPECT_EQ(&store.mill, mill);
    EXPECT_EQ(&store.pizzasFactories[0], factory);
    EXPECT_TRUE(factory->isActive);
    store.Clear();
    EXPECT_EQ(&store.pizzasFactories[0], factory);
    EXPECT_FALSE(factory->isActive);
}

// The save document member by member, in field order with base fields first; compact.
TEST_F(PermanentStoreTest, SaveDocumentHasTheExpectedShape) {
    UseScene(1, 2, 1, 1);
    // Gives the lists the lengths of the small scene just set. It also sets stageIsInitialized,
    // which the expected text has as true although the test does not assign it.
    store.Clear();
    store.stageIndex = 0;
    store.player.stock.flour = 2;
    store.player.maxTotalStock = 10;
    store.mill.isActive = true;
    store.mill.contributions = {3};
    store.pizzasFactories[0].stock.topping2 = 1;
    store.factoryShop.maxGrade = 2;
    // 0.5 and -1.25 are exact in binary, so they are written with few digits and the expected text
    // stays readable.
    store.createdPizzaList[0].topping1.push_back({0.5f, 0.0f, -1.25f, 0.0f, 90.0f, 0.0f});
    store.Save();

    // A helper at its defaults, used for the tractor, the minecart and the one worker. The mill
    // and the pizza factory differ from it and are spelled out below.
    const std::string factory = R"({"maxGrade":0,"grade":0,"contributions":[],"isActive":false,)"
                                R"("stock":{"sources":0,"doughs":0,"topping1":0,"topping2":0,"topping3":0,)"
                                R"("processing":0,"distributions":0}})";
    const std::string expected =
        R"({"stageIndex":0,"stageIsInitialized":true,)"
        R"("player":{"stock":{"wheat":0,"flour":2,"topping":[0],"pizzas":[0,0]},"maxTotalStock":10,"grade":0,)"
        R"("soldPizzas":[0,0],"soldFlour":0},)"
        R"("mill":{"maxGrade":0,"grade":0,"contributions":[3],"isActive":true,)"
        R"("stock":{"sources":0,"doughs":0,"topping1":0,"topping2":0,"topping3":0,"processing":0,"distributions":0}},)"
        R"("pizzasFactories":[{"maxGrade":0,"grade":0,"contributions":[],"isActive":false,)"
        R"("stock":{"sources":0,"doughs":0,"topping1":0,"topping2":1,"topping3":0,"processing":0,"distributions":0}}],)"
        R"("tractor":)" +
        factory + R"(,"minecart":)" + factory + R"(,"workers":[)" + factory + R"(],)" +
        R"("factoryShop":{"maxGrade":2,"grade":0,"contributions":[]},)"
        R"("createdPizzaList":[{"topping1":[{"posX":0.5,"posY":0.0,"posZ":-1.25,"rotaX":0.0,"rotaY":90.0,)"
        R"("rotaZ":0.0}],"topping2":[],"topping3":[]}]})";
    // Compared as text, so the order of the members and the absence of spaces count as well as the
    // values.
    EXPECT_EQ(engine::PlayerPrefs::GetString(PermanentStore::PlayerPrefsKey), expected);
}

}  // namespace
