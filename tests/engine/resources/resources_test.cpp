/*
 * Checks how a resource path becomes a file, how its text is read and parsed, and what the error
 * says when that fails. The root folder is static state of Resources: the fixture points it at a
 * fresh temporary folder before each test and puts the default back afterwards. Tests write files
 * under that root and load them by relative path, while ParseJson takes the text directly and uses
 * the path to name it in errors. The failures tested here are expected as std::runtime_error.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "resources-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and `pattern`
        // holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "TextAssets" / "Master");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(Resources::DefaultRoot());
        std::error_code error;
        // The overload with an error code does not throw on a failed removal, so cleanup cannot
        // fail a test that passed.
        fs::remove_all(root, error);
    }
    void Write(const fs::path& relative, const std::string& text) const {
        // Binary mode keeps the bytes as given. The stream does not create folders, so the parent
        // of `relative` must exist already.
        std::ofstream out(root / relative, std::ios::binary);
        out << text;
    }

    fs::path root;
};

TEST_F(ResourcesTest, FindsJsonThenTextThenTheExactPath) {
    Write("TextAssets/Master/both.json", "json");
    Write("TextAssets/Master/both.txt", "txt");
    Write("TextAssets/Master/text.txt", "plain text");
    Write("TextAssets/Master/exact.cfg", "exact");
    EXPECT_EQ(Resources::LoadText("TextAssets/Master/both"), "json");
    EXPECT_EQ(Resources::LoadText("TextAssets/Master/text"), "plain text");
    EXPECT_EQ(Resources::LoadText("TextAssets/Master/exact.cfg"), "exact");
    EXPECT_EQ(Resources::LoadText("TextAssets/Master/both.txt"), "txt");
}

TEST_F(ResourcesTest, MissingResourceThrowsNamingThePath) {
    // A folder at the exact path exists but is no readable resource, so a bare existence check
    // would not be enough.
    fs::create_directory(root / "TextAssets" / "Master" / "folder");
    for (const char* path : {"TextAssets/Master/stages", "TextAssets/Master/folder"}) {
        try {
            Resources::LoadText(path);
            // Records the failure and goes on to the next path, where FAIL would leave the test.
            ADD_FAILURE() << path << " was found";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST_F(ResourcesTest, LoadJsonParsesAndNamesThePathOfBadText) {
    Write("settings.json", R"({"logLevel": 2})");
    Write("broken.json", R"({"logLevel": )");
    EXPECT_EQ(Resources::LoadJson("settings")["logLevel"], 2);
    try {
        Resources::LoadJson("broken");
        ADD_FAILURE() << "broken JSON was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("broken"), std::string::npos) << error.what();
    }
}

// Text from a content file or a path from the command line reaches the message escaped and cut.
TEST_F(ResourcesTest, BadJsonMessageQuotesTheTextSafely) {
    // The raw escape byte is not allowed inside a JSON string, so parsing stops there. The 500 x's
    // make the text longer than the 300 characters the message must stay under, so it passes only
    // if the excerpt is cut.
    Write("hostile.json", "{\"label\": \"\x1b[2J" + std::string(500, 'x') + "\u0007\"}");
    try {
        Resources::LoadJson("hostile");
        FAIL() << "hostile JSON was accepted";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"hostile\""), std::string::npos) << message;
        EXPECT_NE(message.find("control character"), std::string::npos) << "the parser's reason stays: " << message;
        // Plain char may be signed, and a byte from 0x80 up would then compare as negative and
        // fail without the cast.
        for (const char ch : message) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << message;
        EXPECT_LT(message.size(), 300u) << message;
    }
}

TEST_F(ResourcesTest, TruncatedJsonNamesWhereItStopped) {
    const std::string text = R"({"payload": [{"stageNumber": 1)";
    try {
        Resources::ParseJson("TextAssets/Master/stages", text);
        FAIL() << "truncated JSON was accepted";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"TextAssets/Master/stages\" is not valid JSON"), std::string::npos) << message;
        EXPECT_NE(message.find("end of input"), std::string::npos) << message;
        // Unescaped, this expects near "\"stageNumber\": 1": the excerpt is quoted, with its inner
        // quotes escaped by a backslash.
        EXPECT_NE(message.find("near \"\\\"stageNumber\\\": 1\""), std::string::npos) << message;
    }
}

// Content nested past any depth the game reads is refused as it is parsed, before anything walks it.
TEST_F(ResourcesTest, JsonNestedTooDeepIsRefusedNamingTheResource) {
    const size_t depth = 100000;
    try {
        // The brackets balance, so the text is valid JSON and only its depth can be the reason to
        // refuse it.
        Resources::ParseJson("TextAssets/Master/stages", std::string(depth, '[') + std::string(depth, ']'));
        FAIL() << "JSON nested too deep was accepted";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"TextAssets/Master/stages\""), std::string::npos) << message;
        EXPECT_NE(message.find("nested deeper than"), std::string::npos) << message;
    }
    // Within the limit it reads.
    EXPECT_NO_THROW(Resources::ParseJson("TextAssets/Master/stages", std::string(200, '[') + std::string(200, ']')));
}

// The parser refuses a number past the double range with an error of its own kind; it still
// names the resource and arrives as the loader's error.
TEST_F(ResourcesTest, NumberPastTheDoubleRangeNamesTheResource) {
    Write("huge.json", R"({"speed": 1e400})");
    // A 1 with 400 zeros and e400 is 1e800, past the double limit of about 1.8e308. The number
    // alone takes 405 characters, so the message stays below 200 only if it is shortened.
    Write("longer.json", "{\"speed\": 1" + std::string(400, '0') + "e400}");
    for (const char* path : {"huge", "longer"}) {
        try {
            Resources::LoadJson(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"" + std::string(path) + "\" is not valid JSON"), std::string::npos) << message;
            EXPECT_NE(message.find("overflow"), std::string::npos) << message;
            EXPECT_LT(message.size(), 200u) << message;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not the loader's error: " << error.what();
        }
    }
}

TEST_F(ResourcesTest, MissingResourceQuotesAHostileRoot) {
    Resources::SetRoot(root / "no\x1b[31mroot");
    try {
        Resources::LoadText("TextAssets/Master/stages");
        FAIL() << "found under a missing root";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // Expects the escape byte spelled out as the four characters \x1b, with the closing quote
        // right after the root's last letter.
        EXPECT_NE(message.find("no\\x1b[31mroot\""), std::string::npos) << message;
        EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    }
}

TEST(ResourcesDefaultRootTest, IsTheResourcesFolderBesideTheExecutable) {
    // On Linux this link points at the running program, so the expected folder follows the test
    // binary wherever it is built.
    EXPECT_EQ(Resources::DefaultRoot(), fs::read_symlink("/proc/self/exe").parent_path() / "resources");
}

}  // namespace
