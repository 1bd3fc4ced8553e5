/*
 * Builds small JSON documents in code, feeds them to the MasterData loaders and compares the
 * tables that come out with hand-written values. Row helpers produce valid rows, a test changes
 * the fields it is about, and Payload wraps the rows as a loader expects them. Two kinds of state
 * are shared by the whole process: the static tables and the resource root. Tests that read tables
 * therefore load them first, and those that move the root put it back afterwards. The failure
 * tests load known data before the bad data, so that a table overwritten halfway would show.
 */
#include "core/master_data.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/resources/resources.h"

namespace {

using Json = nlohmann::json;
using Pairs = std::vector<MasterData::SalesGoalPair>;

const std::string NO_TOPPING = "トッピングなし";

// A stage row with every field present; slots default to empty and toppings to none.
Json StageRow(int stageNumber, std::array<int, 4> pizzaNumbers = {}, std::array<int, 4> goals = {}) {
    Json row = {{"stageNumber", stageNumber}};
    for (int i = 0; i < 4; ++i) {
        const std::string k = "0" + std::to_string(i + 1);
        row["pizzasNumber" + k] = pizzaNumbers[i];
        // An appearance is given only to a filled slot, and it is the row's own stage number. In
        // stage 1 with pizza numbers {1, 0, 3, 0} the four appearances are 1, 0, 1, 0.
        row["appearanceNumber" + k] = pizzaNumbers[i] > 0 ? stageNumber : 0;
        row["salesGoalPizzas" + k] = goals[i];
        // Wheat and flour differ from slot to slot, even in empty ones, so a pizza definition
        // tells which slot it was read from: slot 3 carries 30 wheat and 3 flour.
        row["requiredWheat" + k] = 10 * (i + 1);
        row["requiredFlour" + k] = i + 1;
    }
    for (int i = 1; i <= 3; ++i) {
        row["topping0" + std::to_string(i)] = NO_TOPPING;
        row["toppingCount0" + std::to_string(i)] = 0;
    }
    row["wheatGardenCount"] = stageNumber;
    row["topping1GardenCount"] = 0;
    row["topping2GardenCount"] = 0;
    row["topping3GardenCount"] = 0;
    return row;
}

// Rows as a vector: a braced list holding one json value would not reliably make an array.
std::string Payload(const std::vector<Json>& rows) {
    // Starts from an explicit object and array, so an empty row list still gives a valid document
    // with "payload": [].
    Json document = Json::object();
    document["payload"] = Json::array();
    for (const Json& row : rows) document["payload"].push_back(row);
    return document.dump();
}

// The three capacities are offset from the grade by different amounts, so a loader that mixed up
// two of them would be caught. Grade 2 gives source 12, processing 2 and distribution 22.
Json GradeRow(int grade, int wheat, int flour, double perMin = 30.0) {
    return {{"grade", grade},
            {"requiredWheat", wheat},
            {"requiredFlour", flour},
            {"processCountPerMin", perMin},
            {"maxStocksSource", 10 + grade},
            {"maxStocksProcessing", grade},
            {"maxStocksDistribution", 20 + grade}};
}

// The stage number and target grade are 1-based, as in the JSON, while the loaded table is
// 0-based. The default cost of 3 wheat and no flour gives a row one required item.
Json TargetRow(int minStage, const std::string& label, int targetGrade = 1, bool prior = false, int wheat = 3,
               int flour = 0) {
    return {{"minStageNumber", minStage}, {"requiredWheat", wheat}, {"requiredFlour", flour}, {"target", label},
            {"targetGrade", targetGrade}, {"isPrior", prior}};
}

// Runs the call and returns the text of what it threw, so a test can look for fragments in it. The
// handler for the expected type has to come first, because the std::exception handler would also
// catch it. The other two outcomes become readable text too, which then appears in the assertion
// output.
template <class Exception, class F>
std::string MessageOf(F call) {
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("(wrong exception type) ") + error.what();
    }
    return "(nothing thrown)";
}

// ---- stages --------------------------------------------------------------------------------------

TEST(MasterDataStagesTest, KeepsPositiveKeysSortedByStageNumber) {
    // The rows are out of order and two have keys that are not positive. Stage numbers 0 and -2
    // are dropped, which leaves 1, 2 and 3 for indices 0 to 2.
    MasterData::LoadStages(Payload({StageRow(3), StageRow(0), StageRow(1), StageRow(-2), StageRow(2)}));
    ASSERT_EQ(MasterData::TotalStageCount(), 3);
    // The wheat garden count of each row is its stage number, so it shows which row landed where.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MasterData::GardenCountOfStage()[i][0][0], i + 1);
}

// Both rows with stage number 1 are kept, not merged. The sort has to be stable: an unstable one
// could swap the counts 7 and 8.
TEST(MasterDataStagesTest, EqualStageNumbersKeepFileOrder) {
    Json first = StageRow(1), second = StageRow(1);
    first["wheatGardenCount"] = 7;
    second["wheatGardenCount"] = 8;
    MasterData::LoadStages(Payload({StageRow(2), first, second}));
    ASSERT_EQ(MasterData::TotalStageCount(), 3);
    EXPECT_EQ(MasterData::GardenCountOfStage()[0][0][0], 7);
    EXPECT_EQ(MasterData::GardenCountOfStage()[1][0][0], 8);
}

// Input and expected result for one stage row. The inputs hold 1-based pizza numbers with 0 for an
// empty slot; the expected values hold 0-based pizza indices, and each salesGoal pair is an index
// followed by its goal.
struct SlotCase {
    std::array<int, 4> pizzaNumbers;
    std::array<int, 4> goals;
    int factoryCount;
    Pairs salesGoal;
    std::vector<int> definedPizzaIndices;
};

class MasterDataSlotTest : public ::testing::TestWithParam<SlotCase> {};

// Stage rows 2 to 4 define the toppings of pizza kinds 2 to 4.
std::string StagesWithFirst(const Json& first, int stageCount = 4) {
    // The row under test carries stage number 1 and the added ones start at 2, so after sorting it
    // is still found at index 0 of every stage table.
    std::vector<Json> rows = {first};
    for (int stage = 2; stage <= stageCount; ++stage) rows.push_back(StageRow(stage));
    return Payload(rows);
}

// Checks three results taken from the same four slots that treat gaps differently: the factory
// count ends at a gap, the goal list can keep it as a pair with index -1, and the definitions
// leave it out.
TEST_P(MasterDataSlotTest, DerivesFactoryCountSalesGoalAndDefinitions) {
    const SlotCase& c = GetParam();
    MasterData::LoadStages(StagesWithFirst(StageRow(1, c.pizzaNumbers, c.goals)));
    EXPECT_EQ(MasterData::FactorieOfStage().at(0), c.factoryCount);
    EXPECT_EQ(MasterData::SalesGoalOfStage().at(0), c.salesGoal);
    std::vector<int> defined;
    for (const MasterData::PizzaDefinition& d : MasterData::PizzasOfStage().at(0)) defined.push_back(d.pizzasIndex);
    EXPECT_EQ(defined, c.definedPizzaIndices);
}

// The cases without a note cover the extremes. Four pizzas with no goals still count four
// factories, but every pair is a trailing zero and the goal list ends up empty. The numbers {4, 3,
// 2, 1} come back as indices 3, 2, 1, 0, which shows that slot order is kept and not sorted.
INSTANTIATE_TEST_SUITE_P(Slots, MasterDataSlotTest,
                         ::testing::Values(
                             // Trailing empty slots drop out of the goal.
                             SlotCase{{1, 2, 0, 0}, {5, 3, 0, 0}, 2, {{0, 5}, {1, 3}}, {0, 1}},
                             // Only the trailing zero goal goes; the inner one stays.
                             SlotCase{{1, 2, 3, 0}, {5, 0, 4, 0}, 3, {{0, 5}, {1, 0}, {2, 4}}, {0, 1, 2}},
                             // The count stops at the first empty slot; the definitions skip it.
                             SlotCase{{1, 0, 3, 0}, {5, 0, 4, 0}, 1, {{0, 5}, {-1, 0}, {2, 4}}, {0, 2}},
                             // A gap slot with a goal of its own keeps its pair, index -1 and all; the
                             // goal code is the one that must pass over it.
                             SlotCase{{1, 0, 3, 0}, {5, 2, 4, 0}, 1, {{0, 5}, {-1, 2}, {2, 4}}, {0, 2}},
                             SlotCase{{1, 2, 3, 4}, {0, 0, 0, 0}, 4, {}, {0, 1, 2, 3}},
                             SlotCase{{0, 0, 0, 0}, {0, 0, 0, 0}, 0, {}, {}},
                             SlotCase{{4, 3, 2, 1}, {1, 1, 1, 1}, 4, {{3, 1}, {2, 1}, {1, 1}, {0, 1}}, {3, 2, 1, 0}}));

TEST(MasterDataStagesTest, PizzaDefinitionsConvertNumbersToIndices) {
    // Pizza numbers and appearance numbers both drop by one, while the costs are copied as they
    // are. Slot 1 holds pizza 3 with appearance 1 and becomes {2, 0, 10, 1}; slot 3 holds pizza 5
    // with appearance 4 and becomes {4, 3, 30, 3}.
    Json row = StageRow(1, {3, 0, 5, 0}, {2, 0, 2, 0});
    row["appearanceNumber01"] = 1;
    row["appearanceNumber03"] = 4;
    // Five rows instead of the default four, so that pizza kind 5 has a stage row as well.
    MasterData::LoadStages(StagesWithFirst(row, 5));
    const std::vector<MasterData::PizzaDefinition> expected = {{2, 0, 10, 1}, {4, 3, 30, 3}};
    EXPECT_EQ(MasterData::PizzasOfStage().at(0), expected);
}

TEST(MasterDataStagesTest, ReadsToppingSlotsCountsAndGardens) {
    // The two rows together use six topping labels. The third label of this row maps to Topping6,
    // so a loader that numbered toppings by slot position would fail.
    Json row = StageRow(1);
    row["topping01"] = "サラミ";
    row["topping02"] = "ハーブ";
    row["topping03"] = "パプリカ";
    row["toppingCount01"] = 3;
    row["toppingCount02"] = 4;
    row["toppingCount03"] = 5;
    row["wheatGardenCount"] = 4;
    row["topping1GardenCount"] = 2;
    row["topping2GardenCount"] = 1;
    row["topping3GardenCount"] = 2;
    Json second = StageRow(2);
    second["topping01"] = "チーズ";
    second["topping02"] = "トマト";
    second["topping03"] = "タマネギ";
    for (const char* count : {"toppingCount01", "toppingCount02", "toppingCount03"}) second[count] = 1;
    MasterData::LoadStages(Payload({row, second}));

    using Slots = MasterData::ToppingSlots;
    ASSERT_EQ(MasterData::ToppingOfStage().size(), 2u);
    // Each stage holds a list with a single entry, which is why the lookups here go through
    // [stage][0]. In the garden entry wheat comes first, so the gardens of topping slot k, counted
    // from 0, are at position k + 1.
    ASSERT_EQ(MasterData::ToppingOfStage()[0].size(), 1u);
    EXPECT_EQ(MasterData::ToppingOfStage()[0][0], (Slots{ItemType::Topping1, ItemType::Topping2, ItemType::Topping6}));
    EXPECT_EQ(MasterData::ToppingOfStage()[1][0], (Slots{ItemType::Topping3, ItemType::Topping4, ItemType::Topping5}));
    EXPECT_EQ(MasterData::ToppingCountOfStage()[0], (std::vector<MasterData::ToppingCounts>{{3, 4, 5}}));
    EXPECT_EQ(MasterData::GardenCountOfStage()[0], (std::vector<MasterData::GardenCounts>{{4, 2, 1, 2}}));
}

TEST(MasterDataStagesTest, NoToppingLabelIsTheNoToppingMarker) {
    MasterData::LoadStages(Payload({StageRow(1)}));
    EXPECT_EQ(MasterData::ToppingOfStage()[0][0],
              (MasterData::ToppingSlots{ItemType::Topping0, ItemType::Topping0, ItemType::Topping0}));
}

TEST(MasterDataStagesTest, UnknownToppingLabelStopsLoadingAndLeavesTablesAsTheyWere) {
    // The earlier load leaves one stage with one pizza and a goal of 2. The failing document has
    // two good rows ahead of the bad one, so a loader that filled its tables row by row would
    // leave different sizes behind.
    MasterData::LoadStages(Payload({StageRow(1, {1, 0, 0, 0}, {2, 0, 0, 0})}));
    Json bad = StageRow(3);
    bad["topping02"] = "ペパロニ";
    const std::string message = MessageOf<std::out_of_range>([&] {
        MasterData::LoadStages(Payload({StageRow(1), StageRow(2), bad}));
    });
    // The message must lead to the faulty entry: the resource, the row by its own key, and the
    // label as written.
    EXPECT_NE(message.find("TextAssets/Master/stages"), std::string::npos) << message;
    EXPECT_NE(message.find("stageNumber 3"), std::string::npos) << message;
    EXPECT_NE(message.find("ペパロニ"), std::string::npos) << message;
    // Every table of the loader still holds the previous load.
    EXPECT_EQ(MasterData::TotalStageCount(), 1);
    EXPECT_EQ(MasterData::SalesGoalOfStage(), (std::vector<Pairs>{{{0, 2}}}));
    EXPECT_EQ(MasterData::FactorieOfStage(), (std::vector<int32_t>{1}));
    EXPECT_EQ(MasterData::PizzasOfStage().size(), 1u);
    EXPECT_EQ(MasterData::GardenCountOfStage().size(), 1u);
}

TEST(MasterDataStagesTest, MissingToppingLabelIsAConfigurationError) {
    // A topping label has no default. Leaving it out is refused, whereas an empty slot has to be
    // spelled out with the no-topping label.
    Json row = StageRow(2);
    row.erase("topping03");
    const std::string message = MessageOf<std::out_of_range>([&] { MasterData::LoadStages(Payload({row})); });
    EXPECT_NE(message.find("stageNumber 2"), std::string::npos) << message;
    EXPECT_NE(message.find("topping03"), std::string::npos) << message;
}

TEST(MasterDataStagesTest, AbsentNumbersReadAsZero) {
    // Just the stage number and the three labels are given. The numeric fields left out read as 0,
    // so there are no pizzas, no goals and no gardens.
    const Json row = {
        {"stageNumber", 1}, {"topping01", NO_TOPPING}, {"topping02", NO_TOPPING}, {"topping03", NO_TOPPING}};
    MasterData::LoadStages(Payload({row}));
    EXPECT_EQ(MasterData::FactorieOfStage()[0], 0);
    EXPECT_TRUE(MasterData::SalesGoalOfStage()[0].empty());
    EXPECT_EQ(MasterData::GardenCountOfStage()[0][0], (MasterData::GardenCounts{0, 0, 0, 0}));
}

struct BadDocumentCase {
    // Used as the suffix of the generated test name. GoogleTest requires it to be unique within
    // the suite and made of letters and digits.
    const char* name;
    std::string text;
    const char* expectedFragment;
};

class MasterDataBadDocumentTest : public ::testing::TestWithParam<BadDocumentCase> {};

TEST_P(MasterDataBadDocumentTest, ThrowsNamingTheResource) {
    const BadDocumentCase& c = GetParam();
    // Document errors are expected as std::runtime_error, unlike unknown labels, which are
    // std::out_of_range. The two types are unrelated below std::exception, so a handler for one
    // does not catch the other.
    const std::string message = MessageOf<std::runtime_error>([&] { MasterData::LoadStages(c.text); });
    EXPECT_NE(message.find("TextAssets/Master/stages"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expectedFragment), std::string::npos) << message;
}

// A row that is not an object has no stage number to be named by, so it is reported by its
// position, counted from 1. The last three cases demand a real integer in range: 4294967296 is
// 2^32, and cutting it to 32 bits would give 0, which would look like a row to be dropped instead
// of an error.
INSTANTIATE_TEST_SUITE_P(
    Documents, MasterDataBadDocumentTest,
    ::testing::Values(BadDocumentCase{"Truncated", R"({"payload": [{"stageNumber": 1)", "JSON"},
                      BadDocumentCase{"NoPayload", R"({"rows": []})", "payload"},
                      BadDocumentCase{"PayloadNotArray", R"({"payload": {}})", "payload"},
                      BadDocumentCase{"RowNotObject", R"({"payload": [3]})", "row 1"},
                      BadDocumentCase{"TextNumber", R"({"payload": [{"stageNumber": "1"}]})", "stageNumber"},
                      BadDocumentCase{"Fraction", R"({"payload": [{"stageNumber": 1.5}]})", "stageNumber"},
                      BadDocumentCase{"TooLarge", R"({"payload": [{"stageNumber": 4294967296}]})", "stageNumber"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- grades --------------------------------------------------------------------------------------

TEST(MasterDataGradesTest, PlayerGradesAreSortedByGrade) {
    // Grade 0 is dropped and the rest are packed together in order. Grade 3 thus lands at index 1
    // because grade 2 is absent: an index equals grade minus one only while the grades run without
    // gaps.
    MasterData::LoadPlayerGrades(Payload({{{"grade", 3}, {"speed", 8.0}, {"maxStocks", 24}},
                                          {{"grade", 0}, {"speed", 1.0}, {"maxStocks", 1}},
                                          {{"grade", 1}, {"speed", 5.0}, {"maxStocks", 10}}}));
    EXPECT_EQ(MasterData::PlayerSpeedOfGrade(), (std::vector<float>{5.0f, 8.0f}));
    EXPECT_EQ(MasterData::PlayerMaxStocksOfGrade(), (std::vector<int32_t>{10, 24}));
}

TEST(MasterDataGradesTest, MillRequirementsPutWheatFirstAndSkipZeros) {
    MasterData::LoadMillGrades(
        Payload({GradeRow(4, 3, 2), GradeRow(2, 0, 10), GradeRow(1, 0, 0, 20.0), GradeRow(3, 6, 0)}));
    using Items = std::vector<MasterData::ItemCount>;
    // One entry per grade after sorting, covering each combination: no cost, flour only, wheat
    // only, and both with wheat first. A zero amount gives no item at all, so grade 1 has an empty
    // list.
    const std::vector<Items> expected = {
        {}, {{ItemType::Flour, 10}}, {{ItemType::Wheat, 6}}, {{ItemType::Wheat, 3}, {ItemType::Flour, 2}}};
    EXPECT_EQ(MasterData::MillRequiredContributionsToGrade(), expected);
    // Only the grade 1 row has a rate of 20, so finding it in front shows that the rates were
    // sorted along with the costs.
    EXPECT_EQ(MasterData::MillProcessCountPerMinOfGrade(), (std::vector<float>{20.0f, 30.0f, 30.0f, 30.0f}));
}

TEST(MasterDataGradesTest, MillCapacitiesUseSourceProcessingAndDistributionOnly) {
    MasterData::LoadMillGrades(Payload({GradeRow(1, 0, 0)}));
    // The topping and flour limits are not set here. Comparing the whole struct therefore also
    // checks that the mill loader does not fill them the way the factory loader does.
    MasterData::StockLimits expected;
    expected.sources = 11;
    expected.processing = 1;
    expected.distributions = 21;
    EXPECT_EQ(MasterData::MillMaxStocksOfGrade(), (std::vector<MasterData::StockLimits>{expected}));
}

TEST(MasterDataGradesTest, FactoryCapacitiesShareTheSourceCapacityAcrossFlourAndToppings) {
    MasterData::LoadPizzasFactoryGrades(Payload({GradeRow(2, 4, 1, 20.0), GradeRow(1, 0, 0, 12.0)}));
    // Index 1 is the row of grade 2, since the grade 1 row sorts ahead of it. Its source capacity
    // of 12 is repeated in the first five limits, followed by processing 2 and distribution 22.
    const MasterData::StockLimits& grade1 = MasterData::PizzasFactoryMaxStocksOfGrade().at(1);
    EXPECT_EQ(grade1, (MasterData::StockLimits{12, 12, 12, 12, 12, 2, 22}));
    EXPECT_EQ(MasterData::PizzasFactoryProcessCountPerMinOfGrade(), (std::vector<float>{12.0f, 20.0f}));
    EXPECT_EQ(MasterData::PizzasFactoryRequiredContributionsToGrade().at(1),
              (std::vector<MasterData::ItemCount>{{ItemType::Wheat, 4}, {ItemType::Flour, 1}}));
}

// ---- factory shop targets ------------------------------------------------------------------------

TEST(MasterDataTargetsTest, KeepsFileOrderAndConvertsToZeroBased) {
    MasterData::LoadFactoryShopGradeUpTargets(
        Payload({TargetRow(3, "トラクター追加", 1, false, 10, 4), TargetRow(0, "従業員追加"),
                 TargetRow(1, "製粉機立ち上げ", 1, true, 5, 0), TargetRow(2, "ピザ工場 Max Lv", 3, false, 0, 6)}));
    // Targets are not sorted, unlike stages and grades: minimum stages 3, 1, 2 stay in that order
    // as indices 2, 0, 1. The row with minimum stage 0 is dropped, target grade 3 becomes 2, and a
    // zero wheat or flour cost adds no item.
    const auto& targets = MasterData::FactoryShopGradeUpTargets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0], (MasterData::FactoryShopTarget{
                              2, {{ItemType::Wheat, 10}, {ItemType::Flour, 4}}, GradeUpTarget::AddTractor, 0, false}));
    EXPECT_EQ(targets[1],
              (MasterData::FactoryShopTarget{0, {{ItemType::Wheat, 5}}, GradeUpTarget::BuildMill, 0, true}));
    EXPECT_EQ(targets[2], (MasterData::FactoryShopTarget{
                              1, {{ItemType::Flour, 6}}, GradeUpTarget::PizzasFactoryMaxGrade, 2, false}));
}

TEST(MasterDataLabelsTest, KnownLabelsMapAndOthersAreRefusedQuoted) {
    EXPECT_EQ(MasterData::ToppingOfLabel("チーズ"), ItemType::Topping3);
    EXPECT_EQ(MasterData::ToppingOfLabel("トッピングなし"), ItemType::Topping0);
    EXPECT_EQ(MasterData::TargetOfLabel("トロッコ追加"), GradeUpTarget::AddMinecart);
    EXPECT_EQ(MasterData::TargetOfLabel("プレイヤー Lv (バイク)"), GradeUpTarget::PlayerGrade3);

    // Near misses are not labels: a trailing space, a prefix, a label of the other table.
    EXPECT_THROW(MasterData::ToppingOfLabel("サラミ "), std::out_of_range);
    EXPECT_THROW(MasterData::TargetOfLabel("製粉機"), std::out_of_range);
    EXPECT_THROW(MasterData::TargetOfLabel("サラミ"), std::out_of_range);

    const std::string unknown = MessageOf<std::out_of_range>([] { MasterData::ToppingOfLabel("ペパロニ"); });
    EXPECT_NE(unknown.find("\"ペパロニ\""), std::string::npos) << unknown;

    // A NUL must not end the message where it is read as a C string, and a terminal escape must
    // arrive escaped.
    const std::string hostile = MessageOf<std::out_of_range>(
        [] { MasterData::TargetOfLabel(std::string("トラクター\0追加\x1b[2J", 26)); });
    // The label takes 26 bytes in UTF-8: 15 + 1 + 6 + 1 + 3. The length is passed explicitly
    // because the literal would otherwise end at the NUL. Going through c_str() cuts the message
    // at the first raw NUL, so finding the text after it proves that the NUL was escaped.
    EXPECT_NE(std::string_view(hostile.c_str()).find("トラクター\\0追加\\x1b[2J"), std::string_view::npos) << hostile;
    EXPECT_EQ(hostile.find('\x1b'), std::string::npos) << hostile;
}

TEST(MasterDataTargetsTest, UnknownTargetLabelNamesResourceRowAndLabel) {
    // The earlier load and the good row of the failing document each give one target, so the size
    // alone could not tell them apart. The check for BuildMill at the end does.
    MasterData::LoadFactoryShopGradeUpTargets(Payload({TargetRow(1, "製粉機立ち上げ")}));
    const std::string message = MessageOf<std::out_of_range>([] {
        MasterData::LoadFactoryShopGradeUpTargets(
            Payload({TargetRow(1, "トロッコ追加"), TargetRow(2, "ピザ工場追加")}));
    });
    EXPECT_NE(message.find("TextAssets/Master/factoryShopTargets"), std::string::npos) << message;
    EXPECT_NE(message.find("minStageNumber 2"), std::string::npos) << message;
    EXPECT_NE(message.find("ピザ工場追加"), std::string::npos) << message;
    ASSERT_EQ(MasterData::FactoryShopGradeUpTargets().size(), 1u);
    EXPECT_EQ(MasterData::FactoryShopGradeUpTargets()[0].target, GradeUpTarget::BuildMill);
}

// ---- loading through resources -------------------------------------------------------------------

class MasterDataResourcesTest : public ::testing::Test {
protected:
    // The root applies to the whole process, so it is reset even when an assertion ends a test
    // early. The tables are not restored, and later tests have to load their own.
    void TearDown() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }

    static std::filesystem::path Fixture() {
        return std::filesystem::path(CRUSTLINE_TEST_DIR) / "core" / "master_data_fixture";
    }
};

TEST_F(MasterDataResourcesTest, LoadReadsEveryResourceUnderTheRoot) {
    // Every loader gets at least one check below, so a resource that Load skipped would leave an
    // older table behind and be likely to show up here.
    engine::Resources::SetRoot(Fixture());
    MasterData::Load();
    EXPECT_EQ(MasterData::TotalStageCount(), 2);
    EXPECT_EQ(MasterData::GardenCountOfStage()[0][0][0], 1);  // stage 1 sorted ahead of stage 2
    EXPECT_EQ(MasterData::PizzasOfStage()[1], (std::vector<MasterData::PizzaDefinition>{{0, 0, 4, 1}}));
    EXPECT_EQ(MasterData::PlayerMaxStocksOfGrade(), (std::vector<int32_t>{10, 16}));
    EXPECT_EQ(MasterData::MillProcessCountPerMinOfGrade(), (std::vector<float>{20.0f}));
    EXPECT_EQ(MasterData::PizzasFactoryMaxStocksOfGrade().size(), 1u);
    ASSERT_EQ(MasterData::FactoryShopGradeUpTargets().size(), 1u);
    EXPECT_TRUE(MasterData::FactoryShopGradeUpTargets()[0].isPrior);
}

TEST_F(MasterDataResourcesTest, FailingLoaderKeepsTheTablesOfLoadersBeforeIt) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "master_data_bad_target";
    // Clears what an interrupted run may have left, since copying onto existing files is an error
    // without an overwrite option.
    std::filesystem::remove_all(root);
    // The copy creates just the last directory of its target path, so the parent has to exist
    // beforehand.
    std::filesystem::create_directories(root / "TextAssets");
    std::filesystem::copy(Fixture() / "TextAssets" / "Master", root / "TextAssets" / "Master");
    {
        // The block closes the stream, which flushes the file to disk before Load reads it.
        std::ofstream out(root / "TextAssets" / "Master" / "factoryShopTargets.json", std::ios::trunc);
        out << Payload({TargetRow(4, "宇宙船追加")});
    }
    // Both tables start with values that differ from the fixture's. Stocks of {10, 16} can then
    // only come from the new load, and two targets only from the old one, because the fixture and
    // the bad file have one each.
    MasterData::LoadPlayerGrades(Payload({{{"grade", 1}, {"speed", 2.0}, {"maxStocks", 3}}}));
    MasterData::LoadFactoryShopGradeUpTargets(Payload({TargetRow(1, "従業員追加"), TargetRow(1, "従業員追加")}));
    engine::Resources::SetRoot(root);

    const std::string message = MessageOf<std::out_of_range>([] { MasterData::Load(); });
    EXPECT_NE(message.find("minStageNumber 4"), std::string::npos) << message;
    // Load is not undone as a whole. The player grades were already replaced when the targets
    // failed, and just the failing loader keeps its old table.
    EXPECT_EQ(MasterData::PlayerMaxStocksOfGrade(), (std::vector<int32_t>{10, 16}));
    EXPECT_EQ(MasterData::FactoryShopGradeUpTargets().size(), 2u);
    // The root still points at this directory until TearDown resets it, so nothing may be loaded
    // after this line.
    std::filesystem::remove_all(root);
}

TEST_F(MasterDataResourcesTest, MissingResourceNamesItsPath) {
    // With the whole root absent, the stages resource is the one reported.
    engine::Resources::SetRoot(std::filesystem::path(::testing::TempDir()) / "no_such_resources");
    const std::string message = MessageOf<std::runtime_error>([] { MasterData::Load(); });
    EXPECT_NE(message.find("TextAssets/Master/stages"), std::string::npos) << message;
}

}  // namespace
