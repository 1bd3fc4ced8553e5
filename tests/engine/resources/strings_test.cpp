// The strings table: texts by key in the current language, placeholders that each language may
// reorder, digit grouping, the system locale, and tables that stop the load with the file and the key.
#include "engine/resources/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/resources/resources.h"
#include "support/log_capture.h"

namespace {

using engine::Strings;

// The texts cover the forms a format can take: {} filled in order, numbered placeholders that
// Japanese puts the other way round, and doubled braces that stand for a single literal one.
constexpr const char* TABLE = R"({"strings": {
    "hello": {"en": "Hello", "ja": "こんにちは"},
    "stage": {"en": "Stage {}", "ja": "ステージ{}"},
    "ofTotal": {"en": "{0} of {1}", "ja": "{1}個中{0}個"},
    "braces": {"en": "{{literal}}", "ja": "{{そのまま}}"}
}})";

// Each case starts from a small table in English and leaves the shipped table in English behind.
class StringsTable : public ::testing::Test {
protected:
    void SetUp() override {
        Strings::LoadJson("test table", TABLE);
        Strings::SetLanguage(Strings::ENGLISH);
    }
    void TearDown() override {
        // Load reads through Resources, so the root must point at the source tree's resources
        // while it runs and goes back to the default only after that.
        engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
        Strings::Load();
        Strings::SetLanguage(Strings::ENGLISH);
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    }
};

// What one language should give for fixed arguments: stage with 7, and ofTotal with 3 and 10.
struct LookupCase {
    const char* language;
    const char* hello;
    const char* stage7;
    const char* threeOfTen;
    const char* braces;
    const char* grouped;  // GroupNumber(-1234567)
};

TEST_F(StringsTable, GetFormatAndGroupNumberFollowTheLanguage) {
    const LookupCase cases[] = {
        {"en", "Hello", "Stage 7", "3 of 10", "{literal}", "-1,234,567"},
        {"ja", "こんにちは", "ステージ7", "10個中3個", "{そのまま}", "-1,234,567"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.language);
        Strings::SetLanguage(c.language);
        EXPECT_EQ(Strings::Language(), c.language);
        EXPECT_EQ(Strings::Get("hello"), c.hello);
        EXPECT_EQ(Strings::Format("stage", 7), c.stage7);
        // Argument 0 is 3 and argument 1 is 10 in both languages. Japanese names {1} first, so 10
        // comes before 3 there.
        EXPECT_EQ(Strings::Format("ofTotal", 3, 10), c.threeOfTen);
        // The same text, filled from arguments that are already strings.
        EXPECT_EQ(Strings::FormatList("ofTotal", {"3", "10"}), c.threeOfTen);
        // Get turns doubled braces into single ones as Format does, so a text without placeholders
        // reads the same through either call.
        EXPECT_EQ(Strings::Get("braces"), c.braces);
        EXPECT_EQ(Strings::Format("braces"), c.braces);
        EXPECT_EQ(Strings::GroupNumber(-1234567), c.grouped);
    }
}

TEST_F(StringsTable, GroupNumberGroupsEveryThreeDigitsToTheExtremes) {
    // -100 and -100000 check that the sign is not counted as a digit, which would give "-,100".
    // The lowest value is written as a subtraction because its digits alone do not fit a long
    // long; it has no positive counterpart either, so grouping cannot simply negate it first.
    const std::map<long long, std::string> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {-100, "-100"},
        {-100000, "-100,000"},
        {9223372036854775807LL, "9,223,372,036,854,775,807"},
        {-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Strings::GroupNumber(value), text) << value;
}

TEST_F(StringsTable, RevisionGrowsOnlyWhenTheLanguageChanges) {
    const uint64_t start = Strings::Revision();
    Strings::SetLanguage(Strings::ENGLISH);
    EXPECT_EQ(Strings::Revision(), start) << "the same language again";
    Strings::SetLanguage(Strings::JAPANESE);
    EXPECT_GT(Strings::Revision(), start);
    const uint64_t japanese = Strings::Revision();
    // The unknown code falls back to English. The language was Japanese until now, so this is a
    // real change and the revision grows.
    Strings::SetLanguage("fr");
    EXPECT_EQ(Strings::Language(), Strings::ENGLISH) << "an unknown language reads as English";
    EXPECT_GT(Strings::Revision(), japanese);
}

TEST_F(StringsTable, AMissingKeyOrAFormatThatDoesNotFitShowsTheTextAndIsLoggedOnce) {
    testing_support::LogCapture log;
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    // Get and Format share one record of what was reported: the three calls with this key make a
    // single log line.
    EXPECT_EQ(Strings::Format("no.such.key", 3), "no.such.key");
    // A format that lacks an argument is shown whole, with its placeholders, and not filled in
    // halfway.
    EXPECT_EQ(Strings::Format("ofTotal", 3), "{0} of {1}") << "one argument short";
    EXPECT_EQ(Strings::Format("ofTotal", 3), "{0} of {1}");
    const auto lines = log.Lines();
    // Asserted, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no.such.key"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("ofTotal"), std::string::npos) << lines[1];
}

TEST_F(StringsTable, DefinedContentKeysJoinTheTableAndAreChecked) {
    // The texts come in a fixed language order, English first and then Japanese.
    Strings::Define("TextAssets/PizzaNames", "pizza.1", {"Margherita", "マルゲリータ"});
    EXPECT_EQ(Strings::Get("pizza.1"), "Margherita");
    Strings::SetLanguage(Strings::JAPANESE);
    EXPECT_EQ(Strings::Get("pizza.1"), "マルゲリータ");
    // One text for two languages is refused.
    EXPECT_THROW(Strings::Define("TextAssets/PizzaNames", "pizza.2", {"Only English"}), std::runtime_error);
    // English has a placeholder and Japanese has none, so a value would vanish in Japanese.
    EXPECT_THROW(Strings::Define("TextAssets/PizzaNames", "pizza.3", {"{} slices", "スライス"}), std::runtime_error);
    // A refused definition must not leave its key behind.
    EXPECT_FALSE(Strings::Has("pizza.3"));
}

struct BadTable {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* json;
    const char* mentions;  // besides the resource's name
};

// Takes setup and teardown from StringsTable and adds only the parameter interface; TestWithParam
// would bring in a second ::testing::Test base.
class BadStringsTable : public StringsTable, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadStringsTable, StopsTheLoadNamingTheKeyAndKeepsTheTableInUse) {
    const BadTable& c = GetParam();
    std::string message;
    try {
        Strings::LoadJson("Strings/strings", c.json);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    // The message is set only in the handler, so an empty one means that no error was thrown.
    ASSERT_FALSE(message.empty()) << "loaded";
    EXPECT_NE(message.find("Strings/strings"), std::string::npos) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    // This text comes from the table loaded in SetUp. It survives only if the new table is checked
    // in full before it replaces the old one.
    EXPECT_EQ(Strings::Get("hello"), "Hello") << "the table in use is kept";
}

// The first two tables fail before a key is reached, so their expected text names none. In
// PlaceholderNumbersDiffer both texts have two placeholders, yet 0 and 2 are not 0 and 1, so
// comparing counts alone would miss it. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStringsTable,
    ::testing::Values(
        BadTable{"NotJson", R"({"strings": {"a": )", "not valid JSON"},
        BadTable{"NoStringsObject", R"({"texts": {}})", "\"strings\" object"},
        BadTable{"KeyWithoutJapanese", R"({"strings": {"start.tap": {"en": "Tap"}}})", "\"start.tap\": ja is missing"},
        BadTable{"KeyWithoutEnglish", R"({"strings": {"start.tap": {"ja": "タップ"}}})", "\"start.tap\": en is missing"},
        BadTable{"EmptyText", R"({"strings": {"start.tap": {"en": "Tap", "ja": ""}}})", "\"start.tap\": ja is empty"},
        BadTable{"TextNotAString", R"({"strings": {"k": {"en": "Tap", "ja": 3}}})", "\"k\": ja must be text"},
        BadTable{"UnknownLanguage", R"({"strings": {"k": {"en": "a", "ja": "b", "jp": "c"}}})", "unknown language \"jp\""},
        BadTable{"EntryNotAnObject", R"({"strings": {"k": "Tap"}})", "\"k\": expected an object"},
        BadTable{"PlaceholderMissingInJapanese", R"({"strings": {"level": {"en": "LEVEL{}", "ja": "レベル"}}})",
                 "\"level\": the placeholders of ja"},
        BadTable{"PlaceholderNumbersDiffer", R"({"strings": {"k": {"en": "{0} of {1}", "ja": "{0}と{2}"}}})",
                 "\"k\": the placeholders of ja (0, 2) differ from those of en (0, 1)"},
        BadTable{"LoneBrace", R"({"strings": {"k": {"en": "a { b", "ja": "a"}}})", "\"k\": en text a '{' without"},
        BadTable{"NamedPlaceholder", R"({"strings": {"k": {"en": "{count}", "ja": "{count}"}}})",
                 "\"k\": en text placeholder \"count\""},
        BadTable{"MixedNumbering", R"({"strings": {"k": {"en": "{} {1}", "ja": "{} {1}"}}})", "\"k\": en text mixes"}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return info.param.name; });

TEST(StringsShippedTable, EveryKeyHasEveryLanguageWithTheSamePlaceholders) {
    // Load is the check: it refuses a key without a language or with placeholders that differ.
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    // This check does not end the test when it fails, so the root is put back in either case.
    EXPECT_NO_THROW(Strings::Load());
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    // Guards against a table that loads cleanly because it is empty or the wrong one.
    EXPECT_TRUE(Strings::Has("startPanel.tapToStart"));
}

struct LocaleCase {
    // Stands for the process environment; a variable that is not in the map is unset.
    std::map<std::string, std::string> environment;
    const char* language;
};

TEST(StringsSystemLanguage, FollowsTheFirstLocaleVariableThatIsSet) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty value counts as unset. A
    // LANGUAGE list goes before them all and its first known entry wins, so fr:ja:en gives
    // Japanese. If it has no known entry the result is English, even with a Japanese LANG. The
    // whole language part is compared, so jam_JM is not taken for ja, while a territory, encoding
    // or modifier after it is ignored.
    const LocaleCase cases[] = {
        {{}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "ja"}}, "ja"},
        {{{"LANG", "jam_JM"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "ja_JP.eucJP"}}, "ja"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANGUAGE", "en_US:ja"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "fr:ja:en"}}, "ja"},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "ja_JP@cjknarrow"}}, "ja"},
    };
    for (const LocaleCase& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
        // Answers like getenv, with a null pointer for an unset name. The pointer it returns
        // refers to the case's own string, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Strings::SystemLanguage(lookup), c.language) << described;
    }
}

TEST_F(StringsTable, AnEmptyCodeFollowsTheEnvironment) {
    const char* saved = std::getenv("LANGUAGE");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    // LANGUAGE outranks the other locale variables, so the result does not depend on how the
    // machine is set up.
    setenv("LANGUAGE", "ja_JP", 1);
    Strings::SetLanguage("");
    // Does not stop the test on failure, so the variable is restored below whatever the outcome.
    EXPECT_EQ(Strings::Language(), Strings::JAPANESE);
    // A variable that was unset is removed again and not left empty; the null pointer from getenv
    // tells the two apart.
    if (saved) {
        setenv("LANGUAGE", previous.c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
}

}  // namespace
