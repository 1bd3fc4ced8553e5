// The stage cards and pizza names are content: the shipped files load, gaps fall back to plain
// titles, and bad documents stop the load with a message naming the resource, the row and the field.
#include "scene/stage_title_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/item_type.h"
#include "core/master_data.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"

namespace {

using scene::StageCard;
using scene::StageTitleTexts;

// Loads the resources in the source tree, wherever the test is run from. The resource root is
// shared by the whole process, so TearDown puts the default back for later tests.
class ShippedStageTitleTexts : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources"); }
    void TearDown() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }
};

TEST_F(ShippedStageTitleTexts, EveryStageHasItsOwnCardAndEveryPizzaKindItsName) {
    const StageTitleTexts texts = StageTitleTexts::Load();
    // The stage count comes from the loaded stages, so this precedes the loop, and the assertion
    // after it keeps an empty list from passing unchecked.
    MasterData::LoadStages();
    ASSERT_GT(MasterData::TotalStageCount(), 0);
    for (int stage = 0; stage < MasterData::TotalStageCount(); ++stage) {
        const StageCard card = texts.CardOfStage(stage);
        EXPECT_EQ(card.name, "Stage " + std::to_string(stage + 1));
        // The fallback title is also "Stage N" with an empty line, so the name alone cannot show
        // that a card exists; a non-empty line can.
        EXPECT_FALSE(card.line.empty()) << "stage index " << stage << " shows only the plain title";
    }
    EXPECT_EQ(texts.CardOfStage(0).line, "Harvest wheat, build the mill and sell 3 flour at the pizza shop.");
    for (int pizza = 0; pizza < ItemTypeExtension::PIZZA_TYPE_COUNT; ++pizza) {
        // "Pizza N" is the name given to a kind without a row, so any other name shows that the
        // file has one.
        EXPECT_NE(texts.PizzaName(pizza), "Pizza " + std::to_string(pizza + 1)) << "pizza index " << pizza;
    }
    EXPECT_EQ(texts.PizzaName(2), "Margherita");
}

TEST(StageTitleTexts, StagesAndPizzasWithoutARowGetPlainNames) {
    StageTitleTexts texts;
    // Row numbers start at 1 and lookups at 0, so stageNumber 2 answers CardOfStage(1). The row
    // numbered 0 is accepted despite its empty name and belongs to no stage, and 4.0 counts as a
    // whole number.
    texts.LoadStageCards(R"({"payload": [
        {"stageNumber": 2, "name": "Second", "line": ""},
        {"stageNumber": 0, "name": "", "line": "switched off"},
        {"stageNumber": 4.0, "name": "Fourth", "line": "Four"}]})");
    texts.LoadPizzaNames(R"({"payload": [{"pizzaNumber": 3, "name": "Margherita"}]})");
    EXPECT_EQ(texts.CardOfStage(0), (StageCard{"Stage 1", ""}));
    EXPECT_EQ(texts.CardOfStage(1), (StageCard{"Second", ""}));
    EXPECT_EQ(texts.CardOfStage(2), (StageCard{"Stage 3", ""})) << "a gap";
    EXPECT_EQ(texts.CardOfStage(3), (StageCard{"Fourth", "Four"}));
    EXPECT_EQ(texts.CardOfStage(9), (StageCard{"Stage 10", ""})) << "past the last card";
    EXPECT_EQ(texts.PizzaName(2), "Margherita");
    EXPECT_EQ(texts.PizzaName(0), "Pizza 1");
}

TEST(StageTitleTexts, TextsByLanguageFollowTheLanguageAndOneTextServesEvery) {
    StageTitleTexts texts;
    texts.LoadStageCards(R"({"payload": [
        {"stageNumber": 1, "name": {"en": "First", "ja": "はじめ"}, "line": {"en": "Go.", "ja": ""}},
        {"stageNumber": 2, "name": "Zwei", "line": ""}]})");
    texts.LoadPizzaNames(R"({"payload": [{"pizzaNumber": 1, "name": {"en": "Plain", "ja": "プレーン"}}]})");
    // Comes after both loads, so that the keys checked below can be looked up in the string table.
    texts.DefineStrings();
    EXPECT_EQ(texts.CardOfStage(0), (StageCard{"First", "Go."}));
    EXPECT_EQ(texts.CardNameKey(0).key, "stageCard.1.name");
    // A line that is empty in every language gets an empty key. Stage 0's line has English text,
    // so it keeps a key even though its Japanese text is empty.
    EXPECT_EQ(texts.CardLineKey(1).key, "") << "no line in any language";
    EXPECT_EQ(texts.CardNameKey(2).key, "stageTitle.defaultName");
    // The fallback title is one shared string whose argument is the one-based stage number: index
    // 2 gives "3".
    EXPECT_EQ(texts.CardNameKey(2).args, (std::vector<std::string>{"3"}));
    engine::Strings::SetLanguage(engine::Strings::JAPANESE);
    // An empty Japanese line stays empty and does not fall back to the English "Go.".
    EXPECT_EQ(texts.CardOfStage(0), (StageCard{"はじめ", ""}));
    // A name given as plain text rather than by language reads the same in both languages.
    EXPECT_EQ(texts.CardOfStage(1), (StageCard{"Zwei", ""}));
    EXPECT_EQ(texts.CardOfStage(2), (StageCard{"ステージ3", ""}));
    EXPECT_EQ(texts.PizzaName(0), "プレーン");
    EXPECT_EQ(texts.PizzaName(1), "ピザ2");
    EXPECT_EQ(engine::Strings::Get(texts.PizzaNameKey(0).key), "プレーン");
    EXPECT_EQ(engine::Strings::Get(texts.CardLineKey(0).key), "") << "an empty Japanese line";
    // The language is process-wide and other tests here expect English names. EXPECT failures do
    // not leave the function, so this line is still reached; an ASSERT added above could skip it.
    engine::Strings::SetLanguage(engine::Strings::ENGLISH);
}

// One document that must be refused, with the text its error message has to contain.
struct BadDocument {
    const char* name;
    // Picks both the loader that is called and the resource path the message must start with.
    bool stageCards;  // else pizza names
    const char* document;
    const char* mentions;  // besides the resource's path
};

// A name nested deeper than a message's printing may walk.
const std::string DEEP_NAME = R"({"payload": [{"stageNumber": 1, "name": )" + std::string(200000, '[') +
                              std::string(200000, ']') + R"(, "line": "B"}]})";

// Runs once for each refused document in the list at the end.
class BadStageTitleTexts : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BadStageTitleTexts, AreRefusedNamingTheResourceRowAndFieldAndKeepTheLastGoodTexts) {
    const BadDocument& c = GetParam();
    StageTitleTexts texts;
    // Good texts go in first, so the checks at the end can tell whether a refused document changed
    // anything.
    texts.LoadStageCards(R"({"payload": [{"stageNumber": 1, "name": "Good", "line": "Kept"}]})");
    texts.LoadPizzaNames(R"({"payload": [{"pizzaNumber": 1, "name": "Kept Pizza"}]})");
    std::string message;
    try {
        // Only std::runtime_error is caught. Another exception type escapes and fails the test,
        // while a document that is accepted leaves the message empty.
        if (c.stageCards) {
            texts.LoadStageCards(c.document);
        } else {
            texts.LoadPizzaNames(c.document);
        }
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "accepted: " << c.document;
    const std::string_view resource =
        c.stageCards ? StageTitleTexts::STAGE_CARDS_RESOURCE : StageTitleTexts::PIZZA_NAMES_RESOURCE;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the resource path and a colon.
    EXPECT_EQ(message.rfind(std::string(resource) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    // In row_not_an_object, row 1 is a valid card named "A" for this same stage and row 2 is the
    // bad one. A loader that stored rows as it read them would leave "A" here instead of "Good".
    EXPECT_EQ(texts.CardOfStage(0), (StageCard{"Good", "Kept"}));
    // Checked for stage card documents as well: a refused document of one kind must not disturb
    // the texts of the other.
    EXPECT_EQ(texts.PizzaName(0), "Kept Pizza");
}

// Each case's first field becomes part of the test name, so it must be unique and use only
// letters, digits and underscores. Rows in the expected messages count from 1, and the row's
// number appears in brackets once it has been read: "row 1: stageNumber is missing", but "row 1
// (stageNumber 3): name is missing". The deep case keeps a pointer into DEEP_NAME, so that string
// must outlive the tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStageTitleTexts,
    ::testing::Values(
        BadDocument{"not_json", true, R"({"payload": [)", "not valid JSON"},
        BadDocument{"no_payload", true, R"({"rows": []})", "\"payload\" array"},
        BadDocument{"number_past_a_double", true, R"({"payload": [{"stageNumber": 1e999, "name": "A", "line": "B"}]})",
                    "not valid JSON"},
        BadDocument{"payload_not_a_list", false, R"({"payload": {"pizzaNumber": 1}})", "\"payload\" array"},
        BadDocument{"row_not_an_object", true, R"({"payload": [{"stageNumber": 1, "name": "A", "line": ""}, 7]})",
                    "row 2 is not an object"},
        BadDocument{"number_missing", true, R"({"payload": [{"name": "A", "line": "B"}]})",
                    "row 1: stageNumber is missing"},
        BadDocument{"number_not_whole", false, R"({"payload": [{"pizzaNumber": 1.5, "name": "A"}]})",
                    "row 1: pizzaNumber must be a whole number, not 1.5"},
        BadDocument{"number_as_text", true, R"({"payload": [{"stageNumber": "2", "name": "A", "line": "B"}]})",
                    "stageNumber must be a whole number, not \"2\""},
        BadDocument{"number_too_big", true, R"({"payload": [{"stageNumber": 99999999999, "name": "A", "line": "B"}]})",
                    "stageNumber must be a whole number"},
        BadDocument{"name_missing", true, R"({"payload": [{"stageNumber": 3, "line": "B"}]})",
                    "row 1 (stageNumber 3): name is missing"},
        BadDocument{"name_empty", false, R"({"payload": [{"pizzaNumber": 4, "name": ""}]})",
                    "row 1 (pizzaNumber 4): name is empty"},
        BadDocument{"name_not_text", true, R"({"payload": [{"stageNumber": 1, "name": 5, "line": "B"}]})",
                    "row 1 (stageNumber 1): name must be text, not 5"},
        BadDocument{"line_missing", true, R"({"payload": [{"stageNumber": 2, "name": "A", "lines": "B"}]})",
                    "row 1 (stageNumber 2): line is missing"},
        BadDocument{"japanese_missing", true,
                    R"({"payload": [{"stageNumber": 1, "name": {"en": "A"}, "line": "B"}]})",
                    "row 1 (stageNumber 1): name.ja is missing"},
        BadDocument{"japanese_empty", false, R"({"payload": [{"pizzaNumber": 1, "name": {"en": "A", "ja": ""}}]})",
                    "row 1 (pizzaNumber 1): name.ja is empty"},
        BadDocument{"unknown_language", true,
                    R"({"payload": [{"stageNumber": 1, "name": "A", "line": {"en": "B", "ja": "C", "de": "D"}}]})",
                    "row 1 (stageNumber 1): line has an unknown language \"de\""},
        BadDocument{"translation_not_text", false,
                    R"({"payload": [{"pizzaNumber": 1, "name": {"en": "A", "ja": 3}}]})",
                    "row 1 (pizzaNumber 1): name.ja must be text, not 3"},
        BadDocument{"given_twice", false,
                    R"({"payload": [{"pizzaNumber": 2, "name": "A"}, {"pizzaNumber": 2, "name": "B"}]})",
                    "row 2 (pizzaNumber 2): pizzaNumber 2 is given twice"},
        BadDocument{"name_nested_deep", true, DEEP_NAME.c_str(), "row 1 (stageNumber 1): name must be text, not an array"},
        BadDocument{"name_a_list", false, R"({"payload": [{"pizzaNumber": 4, "name": ["A", "B"]}]})",
                    "name must be text, not an array"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
