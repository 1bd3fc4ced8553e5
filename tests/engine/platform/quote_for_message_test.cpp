/*
 * Checks how text is quoted for a message: printable characters stay, control characters, bidi
 * overrides and malformed bytes become visible escapes, and long text is cut with an ellipsis
 * after the closing quote. A table of cases drives one parameterized test with the default limit,
 * and a separate test passes limits of its own.
 */
#include "engine/platform/quote_for_message.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using namespace std::string_literals;

// The name becomes the test's suffix, so it must be unique and purely alphanumeric. Text is a
// std::string because one case carries an embedded NUL.
struct QuoteCase {
    const char* name;
    std::string text;
    std::string expected;
};

struct QuoteForMessageTest : ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteForMessageTest, QuotesEscapesAndCuts) {
    EXPECT_EQ(QuoteForMessage(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Words, QuoteForMessageTest,
                         ::testing::Values(QuoteCase{"Plain", "tap", "\"tap\""}, QuoteCase{"Empty", "", "\"\""},
                                           QuoteCase{"JapaneseLabelKeptWhole", "ペパロニ", "\"ペパロニ\""},
                                           QuoteCase{"LineBreaksAndTabs", "a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
                                           QuoteCase{"NulDoesNotCutTheText", "サラ\0ミ"s, "\"サラ\\0ミ\""},
                                           QuoteCase{"TerminalEscape", "\x1b[2Jgone", "\"\\x1b[2Jgone\""},
                                           QuoteCase{"Delete", "a\x7f", "\"a\\x7f\""},
                                           QuoteCase{"C1ControlAsUtf8",
                                                     "a\xc2\x9b"
                                                     "31m",
                                                     "\"a\\u{9b}31m\""},
                                           QuoteCase{"BidiOverride",
                                                     "abc\xe2\x80\xae"
                                                     "def",
                                                     "\"abc\\u{202e}def\""},
                                           QuoteCase{"QuoteAndBackslash", "say \"hi\\\"", "\"say \\\"hi\\\\\\\"\""},
                                           QuoteCase{"InvalidUtf8Bytes", "a\xff\xc3", "\"a\\xff\\xc3\""},
                                           QuoteCase{"OverlongSlash", "\xc0\xaf", "\"\\xc0\\xaf\""},
                                           QuoteCase{"EncodedSurrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
                                           QuoteCase{"FortyCharactersStayWhole", std::string(40, 'x'),
                                                     "\"" + std::string(40, 'x') + "\""},
                                           QuoteCase{"LongerIsCutWithAnEllipsis", std::string(41, 'x'),
                                                     "\"" + std::string(40, 'x') + "\"..."},
                                           // Cut by characters, never inside a UTF-8 sequence.
                                           QuoteCase{"CutCountsCharactersNotBytes",
                                                     std::string(13, 'a') +
                                                         [] {
                                                             // The input has 13 + 30 = 43 characters, three past
                                                             // the limit.
                                                             std::string s;
                                                             for (int i = 0; i < 30; ++i) s += "ピ";
                                                             return s;
                                                         }(),
                                                     "\"" + std::string(13, 'a') +
                                                         [] {
                                                             std::string s;
                                                             // Of the 40 characters kept, 13 are letters and 27
                                                             // are three-byte kana, 94 bytes in all. Counting
                                                             // bytes would have stopped after nine kana.
                                                             for (int i = 0; i < 27; ++i) s += "ピ";
                                                             return s;
                                                         }() +
                                                         "\"..."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteForMessageLimitTest, AnEscapeCountsAsOneCharacterAndTheLimitCanBeRaised) {
    // Three newlines fit the limit of 3 although their escapes take six characters of output; the
    // fourth is cut.
    EXPECT_EQ(QuoteForMessage("\n\n\n\n", 3), "\"\\n\\n\\n\"...");
    const std::string path = "/tmp/" + std::string(60, 'p') + "/script.txt";
    // The path has 5 + 60 + 11 = 76 characters, so the default limit of 40 would cut it.
    EXPECT_EQ(QuoteForMessage(path, QUOTE_MAX_PATH_CHARACTERS), "\"" + path + "\"");
}

}  // namespace
}  // namespace engine
