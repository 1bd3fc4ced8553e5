/*
 * Checks timed input scripts from text to effect: parsing into events, the errors for text or
 * files that cannot be used, and playback into a scene's input. Good scripts are compared with a
 * full event list, while bad ones must raise InputScriptError with a message that names the cause.
 * The playback tests parse a short script, hand the events to an InputScriptPlayer and step the
 * scene in fixed frames, reading the input state between steps. Those frames go through HostFrame,
 * so events land after the previous frame's edges are cleared and before the scene runs.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/input/host_frame.h"
#include "engine/input/input.h"

namespace engine {
namespace {

struct GoodScript {
    const char* name;
    const char* text;
    std::vector<InputScriptEvent> events;
};

struct GoodScriptTest : ::testing::TestWithParam<GoodScript> {};

TEST_P(GoodScriptTest, Parses) {
    EXPECT_EQ(ParseInputScript(GetParam().text), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    InputScript, GoodScriptTest,
    ::testing::Values(
        GoodScript{"Empty", "", {}},
        GoodScript{"OnlyCommentsAndBlanks", "# a tap\n\n   \t\n", {}},
        GoodScript{"TapAndDrag",
                   "0.5 down 0.5 0.25\n0.75 move 1 0\n1 up\n",
                   {{0.5, ScriptAction::Down, {0.5f, 0.25f}, 1},
                    {0.75, ScriptAction::Move, {1.0f, 0.0f}, 2},
                    {1.0, ScriptAction::Up, {}, 3}}},
        GoodScript{"CommentsAfterEventsAndCrLf",
                   "# start\r\n2 down 0.1 0.9   # the shop button\r\n\r\n2 up\r\n",
                   {{2.0, ScriptAction::Down, {0.1f, 0.9f}, 2}, {2.0, ScriptAction::Up, {}, 4}}},
        GoodScript{"NoFinalNewline", "0 down 0 0", {{0.0, ScriptAction::Down, {0.0f, 0.0f}, 1}}},
        GoodScript{"KeysBesideThePointer",
                   "0 key down up\n0.5 down 0.5 0.5\n1 key up up # done\n1 up\n",
                   {{0.0, ScriptAction::KeyDown, {}, 1, Key::Up},
                    {0.5, ScriptAction::Down, {0.5f, 0.5f}, 2},
                    {1.0, ScriptAction::KeyUp, {}, 3, Key::Up},
                    {1.0, ScriptAction::Up, {}, 4}}}),
    [](const auto& info) { return info.param.name; });

// `line` is the 1-based line the error must report, and `mentions` is a piece of text its message
// must contain, either the offending word or part of the reason.
struct BadScript {
    const char* name;
    const char* text;
    int line;
    const char* mentions;
};

struct BadScriptTest : ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, ThrowsNamingTheLine) {
    try {
        ParseInputScript(GetParam().text);
        // FAIL returns from the test without throwing, so the handler below sees only what the
        // parser threw.
        FAIL() << "no error for: " << GetParam().text;
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.Line(), GetParam().line);
        const std::string message = e.what();
        EXPECT_NE(message.find("line " + std::to_string(GetParam().line)), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputScript, BadScriptTest,
    ::testing::Values(BadScript{"UnknownAction", "0 down 0.5 0.5\n1 tap 0.5 0.5\n", 2, "tap"},
                      BadScript{"TimeNotANumber", "# x\nsoon down 0 0\n", 2, "soon"},
                      BadScript{"NegativeTime", "-1 up\n", 1, "-1"},
                      BadScript{"TimeGoesBack", "2 down 0 0\n1 up\n", 2, "back"},
                      BadScript{"MissingAction", "\n\n3\n", 3, "missing action"},
                      BadScript{"DownWithoutPosition", "0 down\n", 1, "X and Y"},
                      BadScript{"UpWithPosition", "0 down 0 0\n1 up 0 0\n", 2, "no position"},
                      BadScript{"PositionNotNumbers", "0 move 0.5 abc\n", 1, "two numbers"},
                      BadScript{"PositionOutsideViewport", "0 down 1.5 0.5\n", 1, "outside"},
                      BadScript{"TrailingJunk", "0 down 0.5 0.5 0.5\n", 1, "X and Y"},
                      BadScript{"NumberWithSuffix", "1s up\n", 1, "1s"},
                      BadScript{"UnknownKey", "0 key down f1\n", 1, "f1"},
                      BadScript{"KeyWithoutName", "0 key down\n", 1, "key name"},
                      BadScript{"KeyNeitherDownNorUp", "0 key tap escape\n", 1, "down or up"}),
    [](const auto& info) { return info.param.name; });

TEST(InputScriptFile, AMissingFileIsAnError) {
    EXPECT_THROW(LoadInputScript("/nonexistent/crustline-input-script.txt"), InputScriptError);
}

// Neither is taken for an empty script, and a device that never ends is not read for ever.
TEST(InputScriptFile, AFolderOrAnEndlessFileIsAnErrorNamingIt) {
    // Both pairs deduce to two const char pointers, which the braced list needs, as its elements
    // must share one type. ADD_FAILURE lets the second path run even if the first is accepted.
    for (const auto& [path, reason] : {std::pair{"/tmp", "is a folder"}, std::pair{"/dev/zero", "holds more than"}}) {
        try {
            LoadInputScript(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string("\"") + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
}

// A word echoed from a script is escaped and cut, so the message prints as one readable line.
TEST(InputScriptMessage, QuotesHostileWordsSafely) {
    using namespace std::string_literals;
    // Held as std::string because a script may contain a NUL byte. The first case also needs the s
    // suffix, since a plain literal would end at that NUL and lose the rest of the word.
    struct Hostile {
        std::string text;
        std::string shown;
    };
    // The last case has a 300-letter word: 40 letters are shown, and the dots come after the
    // closing quote, so the cut is not taken for part of the word.
    const Hostile cases[] = {
        {"0 ta\0p 0 0\n"s, "\"ta\\0p\""},
        {"0 \x1b[2Jdown 0 0\n", "\"\\x1b[2Jdown\""},
        {"soon\x07 up\n", "\"soon\\x07\""},
        {"0 " + std::string(300, 'z') + " 0 0\n", "\"" + std::string(40, 'z') + "\"..."},
    };
    for (const Hostile& c : cases) {
        try {
            ParseInputScript(c.text);
            ADD_FAILURE() << "accepted: " << c.shown;
        } catch (const InputScriptError& e) {
            const std::string message = e.what();
            // Read as a C string, the way a log or terminal gets it.
            EXPECT_NE(std::string(message.c_str()).find(c.shown), std::string::npos) << message;
            // The cast matters where char is signed: a byte above 0x7f would otherwise be negative
            // and fail as if it were a control character.
            for (const char ch : message) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << message;
            EXPECT_LT(message.size(), 120u) << message;
        }
    }
}

TEST(InputScriptMessage, AnUnreadablePathIsQuoted) {
    try {
        LoadInputScript("/nonexistent/line\nbreak.txt");
        FAIL() << "no error";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("\"/nonexistent/line\\nbreak.txt\""), std::string::npos) << e.what();
    }
}

// `scene` must stay declared before `input`, which is a reference obtained from it during
// construction.
struct InputScriptPlayback : ::testing::Test {
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    static constexpr float DT = 0.1f;

    void SetUp() override { scene.Load(); }
    // One host frame with the script applied for the time the frame will reach.
    void Frame(InputScriptPlayer& player) {
        // The events run before scene.Frame moves the clock, so DT is added to get the time this
        // frame ends at. Without it, each event would arrive a frame late.
        testing::HostFrame(scene, input, [&](Input& in) { player.Apply(in, scene.GetTime().unscaledTime + DT); }, DT);
    }
};

TEST_F(InputScriptPlayback, EventsApplyOnTheFirstFrameTheirTimeHasPassed) {
    // With frames ending at 0.1, 0.2, 0.3 and so on, the press at 0.25 waits for the third frame
    // and the move at 0.45 for the fifth.
    InputScriptPlayer player(ParseInputScript("0.25 down 0.5 0.5\n0.45 move 0.25 1\n0.6 up\n"));
    Frame(player);  // 0.1
    Frame(player);  // 0.2
    EXPECT_FALSE(input.RawDown());
    Frame(player);  // 0.3
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Viewport fractions become pixels: 0.5 and 0.5 give 270 and 480, so the view is 540 by 960.
    // The later move to 0.25 and 1 gives 135 and 960.
    EXPECT_EQ(input.MousePosition(), (Vector2{270, 480}));
    Frame(player);  // 0.4
    EXPECT_EQ(input.MousePosition(), (Vector2{270, 480}));
    Frame(player);  // 0.5
    EXPECT_EQ(input.MousePosition(), (Vector2{135, 960}));
    EXPECT_TRUE(input.GetMouseButton(0));
    Frame(player);  // 0.6
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(player.Finished());
}

TEST_F(InputScriptPlayback, SeveralEventsDueInOneFrameApplyInOrder) {
    InputScriptPlayer player(ParseInputScript("0.01 down 0.1 0.1\n0.02 move 0.2 0.2\n0.03 up\n0.05 down 0.9 0.9\n"));
    Frame(player);
    // Both edges are reported for this one frame, so a tap shorter than a frame is not lost.
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The second press began after the first ended: held again, at its own place.
    EXPECT_TRUE(input.RawHeld());
    EXPECT_FLOAT_EQ(input.MouseViewportPosition().x, 0.9f);
    EXPECT_EQ(player.AppliedCount(), 4u);
}

TEST_F(InputScriptPlayback, KeysArePressedAndReleasedOnTheirFrames) {
    // The release at 0.15 falls between the frames ending at 0.1 and 0.2, so the key stays down
    // through the first and is up by the second.
    InputScriptPlayer player(ParseInputScript("0.05 key down escape\n0.15 key up escape\n"));
    Frame(player);  // 0.1
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    Frame(player);  // 0.2
    EXPECT_FALSE(input.GetKey(Key::Escape));
    EXPECT_TRUE(player.Finished());
}

}  // namespace
}  // namespace engine
