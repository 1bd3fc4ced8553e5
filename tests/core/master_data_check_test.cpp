// Content faults are refused when master data loads, whichever stage or grade they sit in, with a
// message that names the file, the row and the field. Each case changes the small three-stage
// fixture in one place (or a few) and loads it through the resources, as start-up does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "engine/resources/resources.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One field of one row set to `raw`, JSON text written as is (so it can hold what a JSON library
// would not write: 1e39, 1e400). A row of -1 replaces the whole payload with `raw`.
struct Change {
    const char* resource;  // file name under TextAssets/Master, without .json
    // Zero-based position in the payload, while messages give the row's own key: row 1 of the
    // stages is reported as stageNumber 2.
    int row;
    // Not used when the whole payload is replaced; those cases pass an empty string.
    const char* field;
    // A JSON string needs its own quotes inside the text: "\"fast\"" puts in a string, "0" a
    // number.
    std::string raw;
};

// Range stands for std::out_of_range, thrown for a value that can be read but is not allowed, such
// as a speed of 0. Format stands for std::runtime_error, thrown when the text does not fit the
// field's type, such as 2147483648 for a 32-bit integer. None means the load succeeds.
enum class Refusal { None, Range, Format };

struct ContentCase {
    const char* name;
    // Applied in order to one copy of the fixture. Several entries are used where only the
    // combination matters, as when a target asks for player grade 3 and the player table is cut to
    // two grades.
    std::vector<Change> changes;
    Refusal refusal;
    // All of them must appear in the message, in any order. Cases that load leave the list empty.
    std::vector<std::string> fragments;  // file, row key, field (and value) the message names
};

// Keeps failure output to the case name instead of a dump of the struct's bytes.
void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case gets its own copy of the three-stage content, edits it on disk and points the
// resources at it, so the loader reads the fault from a file just as it would read real content.
class MasterDataContentCaseTest : public ::testing::TestWithParam<ContentCase> {
protected:
    void SetUp() override {
        root = data.Path() / "content";
        // Copying keeps the edits away from the fixture in the source tree, which the other cases
        // start from as well.
        fs::copy(fs::path(CRUSTLINE_TEST_DIR) / "core/fixtures/three_stages", root, fs::copy_options::recursive);
        // The edits are on disk before the root is switched, so nothing can be read through the
        // resources in its unedited form.
        for (const Change& change : GetParam().changes) Apply(change);
        engine::Resources::SetRoot(root);
    }
    // The root is shared by the whole process; left as it is, later tests would read this case's
    // edited content.
    void TearDown() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }

    // Puts a marker string where the value belongs, writes the document as text, then swaps the
    // quoted marker for the raw text. For a speed of 1e39 the text goes from "speed":"@@raw@@" to
    // "speed":1e39, and the JSON library never handles the number.
    void Apply(const Change& change) const {
        const fs::path file = root / "TextAssets/Master" / (std::string(change.resource) + ".json");
        // Reads the file again for each change, so changes to the same file add up. The text left
        // by an earlier change must therefore still parse: a value like 1e400, which the parser
        // refuses, can only be the last change to its file.
        Json document = Json::parse(std::ifstream(file));
        const std::string placeholder = "@@raw@@";
        if (change.row < 0) {
            document["payload"] = placeholder;
        } else {
            // at() throws for a row that does not exist, where [] would quietly extend the array
            // with null rows. The field does use [], so one that is absent from the row gets
            // added.
            document["payload"].at(static_cast<size_t>(change.row))[change.field] = placeholder;
        }
        std::string text = document.dump();
        // The two extra characters are the quotes around the marker, so nine characters are
        // replaced. Leaving the quotes in would turn each raw value into a string. Only the first
        // match is replaced, which is enough because one call places one marker.
        text.replace(text.find("\"" + placeholder + "\""), placeholder.size() + 2, change.raw);
        // The temporary stream closes at the end of the statement, so the full text is on disk
        // before the next change or the loader opens the file.
        std::ofstream(file, std::ios::trunc) << text;
    }

    testing_support::TempDir data;
    fs::path root;
};

// Runs one load and sorts the outcome by exception type, then checks the message. The checks are
// EXPECTs, so a wrong kind of refusal still reports which fragments are absent.
TEST_P(MasterDataContentCaseTest, LoadsOrStopsNamingFileRowAndField) {
    const ContentCase& c = GetParam();
    std::string message;
    // Stays None unless one of the handlers runs, so a load that wrongly succeeds shows up as a
    // mismatch with the expected refusal.
    Refusal refusal = Refusal::None;
    // The two caught types are unrelated, as std::out_of_range is a logic_error, so the order of
    // the handlers does not matter. The JSON library's own exceptions derive from neither; one
    // that reached this point would escape and fail the test, so the loader has to turn parse
    // errors into a runtime_error.
    try {
        MasterData::Load();
    } catch (const std::out_of_range& error) {
        refusal = Refusal::Range;
        // Copied into a string because the text of what() belongs to the exception, which is gone
        // after the handler.
        message = error.what();
    } catch (const std::runtime_error& error) {
        refusal = Refusal::Format;
        message = error.what();
    }
    EXPECT_EQ(refusal, c.refusal) << message;
    // Does nothing for a case that loads; its message is empty and also passes the two checks
    // below.
    for (const std::string& fragment : c.fragments) {
        EXPECT_NE(message.find(fragment), std::string::npos) << "missing " << fragment << " in: " << message;
    }
    // Whatever a content file holds, the message prints safely and stays a line.
    for (const char ch : message) {
        // The cast matters where char is signed: the bytes of UTF-8 labels such as トマト would be
        // negative, count as below 0x20 and fail. An escape byte in a label has to arrive as the
        // four visible characters \x1b.
        EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << "raw control byte in: " << message;
    }
    // Counts bytes, not characters, and a kana takes three. The 500-letter label stays under the
    // limit because the message keeps its first 40 letters and adds "...".
    EXPECT_LT(message.size(), 300u) << message;
}

// Messages name the resource without .json. The grade tables also appear in the factory-shop
// cases, where the message gives both the target row and the table that lacks the grade.
const std::string STAGES = "TextAssets/Master/stages";
const std::string PLAYER = "TextAssets/Master/playerGrades";
const std::string MILL = "TextAssets/Master/millGrades";
const std::string FACTORY = "TextAssets/Master/pizzasFactoryGrades";
const std::string TARGETS = "TextAssets/Master/factoryShopTargets";

// Some cases need their numbers. 2147483648 is one past the largest 32-bit integer. A mill rate of
// 1e-40 is above zero, but a minute divided by it is 6e41 seconds, more than a 32-bit float can
// hold. Rows with stageNumber 0 or -1 do not count as stages, so a table with nothing else is
// refused as empty. Likewise a target row with minStageNumber 0 is skipped, and its unknown label
// "?" does no harm. New cases need a unique name made of letters and digits, since it becomes the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Content, MasterDataContentCaseTest,
    ::testing::Values(
        ContentCase{"FixtureAsShipped", {}, Refusal::None, {}},
        // Pizza numbers 1, 0, 3 with a goal on the empty slot: kept (the tables are checked in
        // MasterDataSlotTest); a later stage row defines kind 3.
        ContentCase{"GapSlotIsKept",
                    {{"stages", 1, "pizzasNumber02", "0"},
                     {"stages", 1, "salesGoalPizzas02", "2"},
                     {"stages", 1, "pizzasNumber03", "3"},
                     {"stages", 1, "appearanceNumber03", "1"},
                     {"stages", 1, "salesGoalPizzas03", "4"}},
                    Refusal::None,
                    {}},

        // Topping slots in use come first and differ: a factory would take in what it never bakes.
        ContentCase{"ToppingAfterAnEmptySlot",
                    {{"stages", 0, "topping03", "\"トマト\""}},
                    Refusal::Range,
                    {STAGES, "stageNumber 1", "topping03 follows an empty slot"}},
        ContentCase{"ToppingInTwoSlots",
                    {{"stages", 2, "topping03", "\"ハーブ\""}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "topping03 repeats the topping of topping01"}},
        // A slot in use with no pieces to place: the kitchen could never finish it.
        ContentCase{"ToppingWithNoPieces",
                    {{"stages", 1, "toppingCount02", "0"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 2", "toppingCount02 0 must be 1 or more"}},
        ContentCase{"NoPiecesForAnEmptySlot", {{"stages", 0, "toppingCount02", "0"}}, Refusal::None, {}},

        // Stages: every row is checked, the last one included, not only the stage being started.
        ContentCase{"AppearanceInTheLastStageOnly",
                    {{"stages", 2, "appearanceNumber01", "4"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "appearanceNumber01 4", "not a stage"}},
        ContentCase{"AppearanceZeroForAUsedSlot",
                    {{"stages", 1, "appearanceNumber02", "0"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 2", "appearanceNumber02 0"}},
        ContentCase{"PizzaKindWithoutAStageRow",
                    {{"stages", 1, "pizzasNumber02", "7"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 2", "pizzasNumber02 7 has no stage row for its toppings"}},
        ContentCase{"PizzaKindPastTheTen",
                    {{"stages", 2, "pizzasNumber01", "11"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "pizzasNumber01 11", "not a pizza kind"}},
        ContentCase{"NegativePizzaNumber",
                    {{"stages", 2, "pizzasNumber04", "-1"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "pizzasNumber04 -1"}},
        ContentCase{"NegativeSalesGoal",
                    {{"stages", 1, "salesGoalPizzas01", "-5"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 2", "salesGoalPizzas01 -5"}},
        ContentCase{"NegativeFactoryCost",
                    {{"stages", 1, "requiredFlour02", "-3"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 2", "requiredFlour02 -3"}},
        ContentCase{"NegativeToppingCount",
                    {{"stages", 2, "toppingCount02", "-1"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "toppingCount02 -1"}},
        ContentCase{"NegativeGardenCount",
                    {{"stages", 2, "topping3GardenCount", "-2"}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "topping3GardenCount -2"}},
        ContentCase{"GardenCountPastInt32",
                    {{"stages", 0, "wheatGardenCount", "2147483648"}},
                    Refusal::Format,
                    {STAGES, "stageNumber 1", "wheatGardenCount", "32-bit integer"}},
        ContentCase{"UnknownToppingInTheLastStage",
                    {{"stages", 2, "topping03", "\"アンチョビ\""}},
                    Refusal::Range,
                    {STAGES, "stageNumber 3", "\"アンチョビ\"", "topping03"}},
        ContentCase{"ToppingLabelWithNulAndEscape",
                    {{"stages", 0, "topping01", "\"サラ\\u0000ミ\\u001b[2J\""}},
                    Refusal::Range,
                    {STAGES, "stageNumber 1", "\"サラ\\0ミ\\x1b[2J\"", "topping01"}},
        ContentCase{"NoStageRow", {{"stages", -1, "", "[]"}}, Refusal::Range, {STAGES, "no stage row"}},
        ContentCase{"OnlyTemplateStageRows",
                    {{"stages", -1, "", R"([{"stageNumber": 0}, {"stageNumber": -1}])"}},
                    Refusal::Range,
                    {STAGES, "no stage row"}},

        // Player grades.
        ContentCase{
            "PlayerSpeedZero", {{"playerGrades", 1, "speed", "0"}}, Refusal::Range, {PLAYER, "grade 2", "speed 0"}},
        ContentCase{"PlayerSpeedNegative",
                    {{"playerGrades", 0, "speed", "-4.5"}},
                    Refusal::Range,
                    {PLAYER, "grade 1", "speed -4.5"}},
        ContentCase{"PlayerSpeedThroughTheWalls",
                    {{"playerGrades", 2, "speed", "300"}},
                    Refusal::Range,
                    {PLAYER, "grade 3", "speed 300", "at most 100"}},
        ContentCase{"PlayerSpeedPastTheFloatRange",
                    {{"playerGrades", 2, "speed", "1e39"}},
                    Refusal::Format,
                    {PLAYER, "grade 3", "speed", "finite 32-bit float"}},
        // The JSON parser refuses this one itself, before there are rows to name.
        ContentCase{"PlayerSpeedPastTheDoubleRange",
                    {{"playerGrades", 2, "speed", "1e400"}},
                    Refusal::Format,
                    {PLAYER, "\"1e400\""}},
        ContentCase{"EmptyBackpack",
                    {{"playerGrades", 0, "maxStocks", "0"}},
                    Refusal::Range,
                    {PLAYER, "grade 1", "maxStocks 0"}},
        ContentCase{"NoPlayerGrade", {{"playerGrades", -1, "", "[]"}}, Refusal::Range, {PLAYER, "no player grade"}},

        // Mill and pizza-factory grades.
        ContentCase{"MillRateZero",
                    {{"millGrades", 1, "processCountPerMin", "0"}},
                    Refusal::Range,
                    {MILL, "grade 2", "processCountPerMin 0"}},
        ContentCase{"MillRateTooSmallToBeATime",
                    {{"millGrades", 0, "processCountPerMin", "1e-40"}},
                    Refusal::Range,
                    {MILL, "grade 1", "processCountPerMin"}},
        ContentCase{"MillSourceCapacityZero",
                    {{"millGrades", 0, "maxStocksSource", "0"}},
                    Refusal::Range,
                    {MILL, "grade 1", "maxStocksSource 0"}},
        ContentCase{"MillProcessingCapacityZero",
                    {{"millGrades", 1, "maxStocksProcessing", "0"}},
                    Refusal::Range,
                    {MILL, "grade 2", "maxStocksProcessing 0"}},
        ContentCase{"MillDistributionCapacityNegative",
                    {{"millGrades", 1, "maxStocksDistribution", "-1"}},
                    Refusal::Range,
                    {MILL, "grade 2", "maxStocksDistribution -1"}},
        ContentCase{"MillNegativeRequirement",
                    {{"millGrades", 1, "requiredWheat", "-10"}},
                    Refusal::Range,
                    {MILL, "grade 2", "requiredWheat -10"}},
        ContentCase{"NoMillGrade", {{"millGrades", -1, "", "[]"}}, Refusal::Range, {MILL, "no mill grade"}},
        ContentCase{"FactoryRateNotANumber",
                    {{"pizzasFactoryGrades", 1, "processCountPerMin", "\"fast\""}},
                    Refusal::Format,
                    {FACTORY, "grade 2", "processCountPerMin", "\"fast\""}},
        ContentCase{"FactoryRatePastTheFloatRange",
                    {{"pizzasFactoryGrades", 0, "processCountPerMin", "3.5e38"}},
                    Refusal::Format,
                    {FACTORY, "grade 1", "processCountPerMin"}},
        ContentCase{"FactorySourceCapacityZero",
                    {{"pizzasFactoryGrades", 1, "maxStocksSource", "0"}},
                    Refusal::Range,
                    {FACTORY, "grade 2", "maxStocksSource 0"}},
        ContentCase{"FactoryCapacityPastInt32",
                    {{"pizzasFactoryGrades", 1, "maxStocksDistribution", "1e10"}},
                    Refusal::Format,
                    {FACTORY, "grade 2", "maxStocksDistribution"}},
        ContentCase{"NoFactoryGrade",
                    {{"pizzasFactoryGrades", -1, "", "[]"}},
                    Refusal::Range,
                    {FACTORY, "no pizza factory grade"}},

        // Factory-shop targets: named by file position and minStageNumber.
        ContentCase{"UnknownTargetLabel",
                    {{"factoryShopTargets", 1, "target", "\"ピザ工場追加\""}},
                    Refusal::Range,
                    {TARGETS, "row 2 (minStageNumber 2)", "\"ピザ工場追加\"", "target"}},
        ContentCase{"LongTargetLabelIsCut",
                    {{"factoryShopTargets", 0, "target", "\"" + std::string(500, 'x') + "\""}},
                    Refusal::Range,
                    {TARGETS, "row 1 (minStageNumber 1)", "\"" + std::string(40, 'x') + "\"..."}},
        ContentCase{"TargetNegativeRequirement",
                    {{"factoryShopTargets", 1, "requiredFlour", "-5"}},
                    Refusal::Range,
                    {TARGETS, "row 2 (minStageNumber 2)", "requiredFlour -5"}},
        ContentCase{
            "MillMaxGradeWithoutItsRow",
            {{"factoryShopTargets", 1, "target", "\"製粉機 Max Lv\""}, {"factoryShopTargets", 1, "targetGrade", "3"}},
            Refusal::Range,
            {TARGETS, "row 2 (minStageNumber 2)", "targetGrade 3", MILL}},
        ContentCase{
            "FactoryMaxGradeZero",
            {{"factoryShopTargets", 1, "target", "\"ピザ工場 Max Lv\""}, {"factoryShopTargets", 1, "targetGrade", "0"}},
            Refusal::Range,
            {TARGETS, "row 2 (minStageNumber 2)", "targetGrade 0", FACTORY}},
        ContentCase{"BikeStepWithTwoPlayerGrades",
                    {{"factoryShopTargets", 1, "target", "\"プレイヤー Lv (バイク)\""},
                     {"playerGrades", -1, "",
                      R"([{"grade": 1, "speed": 5.0, "maxStocks": 10}, {"grade": 2, "speed": 6.0, "maxStocks": 20}])"}},
                    Refusal::Range,
                    {TARGETS, "row 2 (minStageNumber 2)", "PlayerGrade3", PLAYER}},
        ContentCase{"TargetRowWithKeyZeroIsNotChecked",
                    {{"factoryShopTargets", 1, "minStageNumber", "0"}, {"factoryShopTargets", 1, "target", "\"?\""}},
                    Refusal::None,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
