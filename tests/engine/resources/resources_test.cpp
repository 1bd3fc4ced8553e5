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
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "TextAssets" / "Master");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(Resources::DefaultRoot());
        std::error_code error;
        fs::remove_all(root, error);
    }
    void Write(const fs::path& relative, const std::string& text) const {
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
    fs::create_directory(root / "TextAssets" / "Master" / "folder");
    for (const char* path : {"TextAssets/Master/stages", "TextAssets/Master/folder"}) {
        try {
            Resources::LoadText(path);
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

TEST(ResourcesDefaultRootTest, IsTheResourcesFolderBesideTheExecutable) {
    EXPECT_EQ(Resources::DefaultRoot(), fs::read_symlink("/proc/self/exe").parent_path() / "resources");
}

}  // namespace
