/*
 * Checks that an argument list comes out of ParseCommandLine as one of two things: filled-in
 * Options, or a ParseError with a message. Accepted lines are read back field by field. Refused
 * ones run as a table, each row pairing the arguments with a piece of text its message must
 * contain. The variant is tested with holds_alternative before std::get, which throws when the
 * other alternative is held. The help text is checked against its own list of option names, so a
 * new option has to be added there by hand.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using app::Options;
using app::ParseCommandLine;
using app::ParseError;

TEST(CommandLine, ReadsEveryOption) {
    // Both spellings of a value are mixed on purpose: "--seconds" takes 12.5 from the next
    // argument, while "--frames=30" carries it after the equals sign.
    const auto parsed =
        ParseCommandLine({"--headless", "--seconds", "12.5", "--frames=30", "--data-dir", "/tmp/d", "--resources",
                          "/tmp/r", "--dump-state", "s.json", "--screenshot", "a.png", "--input-script", "in.txt", "--mute"});
    // The streamed message is evaluated only when the assertion fails. The variant then holds the
    // error, so this std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<ParseError>(parsed).message;
    const Options& o = std::get<Options>(parsed);
    EXPECT_EQ(o.mode, app::RunMode::Headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "/tmp/r");
    EXPECT_EQ(o.dumpState, "s.json");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_TRUE(o.mute);
    // The flag has to be off when it is not given, or the check above would pass without --mute
    // being read at all.
    EXPECT_FALSE(std::get<Options>(ParseCommandLine({"--headless"})).mute);
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--language", "ja"})).language, "ja");
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--language=en"})).language, "en");
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--headless"})).language, "") << "the system's";
}

struct BadCase {
    std::vector<std::string> args;
    // Searched for as a C string, so it would end at an embedded NUL. The row with a NUL in its
    // argument therefore looks for the escaped spelling, a backslash and a 0.
    const char* mentions;
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedWithOneLineNamingTheProblem) {
    const auto parsed = ParseCommandLine(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed));
    const std::string& message = std::get<ParseError>(parsed).message;
    EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    // Searching for a single char also finds a NUL inside the std::string, where a C-string search
    // for it would look for nothing.
    for (const char raw : {'\x1b', '\0'}) EXPECT_EQ(message.find(raw), std::string::npos) << message;
}

// Where the bad value identifies the problem, the row looks for that value; where it is missing,
// empty or a bare 0, it looks for the option's name. 99999999999 is beyond a 32-bit int, whose
// largest value is 2147483647. The last row passes the length 4 explicitly: without it the string
// would end at the NUL and become "ja", which is an accepted language.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadCase{{"--fly"}, "--fly"}, BadCase{{"--seconds"}, "--seconds"},
                      BadCase{{"--seconds", "soon"}, "soon"}, BadCase{{"--frames", "-3"}, "-3"},
                      BadCase{{"--frames", "2.5"}, "2.5"}, BadCase{{"--frames", "0"}, "--frames"},
                      BadCase{{"--seconds", "0"}, "--seconds"}, BadCase{{"--seconds", "inf"}, "inf"},
                      BadCase{{"--seconds", "nan"}, "nan"}, BadCase{{"--frames", "99999999999"}, "99999999999"},
                      BadCase{{"--headless=yes"}, "--headless"}, BadCase{{"--mute=1"}, "--mute"}, BadCase{{"headless"}, "headless"},
                      BadCase{{"--control"}, "--headless or --offscreen"},
                      BadCase{{"--language", "jp"}, "\"jp\""}, BadCase{{"--language"}, "--language"},
                      BadCase{{"--headless", "--control", "--frames", "10"}, "--frames"},
                      BadCase{{"--offscreen", "--control", "--input-script", "x"}, "--input-script"},
                      BadCase{{"--window-size", "800"}, "800"}, BadCase{{"--window-size", "0x600"}, "0x600"},
                      BadCase{{"--window-size", "800x-6"}, "800x-6"}, BadCase{{"--window-size", "99999x600"}, "99999x600"},
                      // An empty name is not "none given": an empty --data-dir would play on the real save.
                      BadCase{{"--data-dir", ""}, "--data-dir"}, BadCase{{"--resources="}, "--resources"},
                      BadCase{{"--dump-state", ""}, "--dump-state"}, BadCase{{"--screenshot", ""}, "--screenshot"},
                      BadCase{{"--input-script="}, "--input-script"}, BadCase{{"--screenshot", "/tmp"}, "folder"},
                      BadCase{{"--dump-state=/"}, "folder"},
                      BadCase{{"--window-size", "800x600x2"}, "800x600x2"},
                      BadCase{{"--offscreen", "--window-size", "800x600"}, "--window-size"},
                      BadCase{{"--offscreen-size", "720x1280"}, "--offscreen-size"},
                      BadCase{{"--offscreen", "--offscreen-size", "720"}, "720"},
                      // What was typed comes back quoted and escaped: a newline or an escape in it
                      // would forge a line or rewrite the terminal.
                      BadCase{{"--frames", "1\n\x1b[31m"}, "\"1\\n\\x1b[31m\""},
                      BadCase{{"--fly\x1b[2J"}, "\"--fly\\x1b[2J\""},
                      BadCase{{"--language", std::string("ja\0x", 4)}, "\"ja\\0x\""}));

// The number before the x is the width, so 1280x720 must not come back as 720 wide.
TEST(CommandLine, AWindowSizeIsTheWindowsFirstSize) {
    const auto parsed = ParseCommandLine({"--window-size=1280x720"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<ParseError>(parsed).message;
    EXPECT_EQ(std::get<Options>(parsed).width, 1280);
    EXPECT_EQ(std::get<Options>(parsed).height, 720);
}

TEST(CommandLine, HelpDescribesEveryOption) {
    const std::string help = app::HelpText();
    for (const char* option :
         {"--headless", "--offscreen", "--frames", "--seconds", "--data-dir", "--resources", "--dump-state",
          "--screenshot", "--input-script", "--control", "--mute", "--language", "--test-scene", "--window-size",
          "--offscreen-size", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(std::get<Options>(ParseCommandLine({"-h"})).help);
}

}  // namespace
