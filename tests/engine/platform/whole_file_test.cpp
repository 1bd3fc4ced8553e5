// Files named from outside: every way a write can fail is a failure that says why, never a file
// taken for written.
#include "engine/platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(WholeFile, WritesEveryByteAndReadsThemBack) {
    testing_support::TempDir folder;
    const std::filesystem::path file = folder.Path() / "picture.png";
    const std::string bytes(300'000, '\x89');
    ASSERT_EQ(engine::WriteWholeFile(file, "a longer text that the next write must replace"), std::nullopt);
    ASSERT_EQ(engine::WriteWholeFile(file, bytes), std::nullopt);
    EXPECT_EQ(engine::ReadWholeFile(file, bytes.size()), bytes);
    EXPECT_THROW(engine::ReadWholeFile(file, bytes.size() - 1), std::runtime_error) << "one byte over the bound";
}

TEST(WholeFile, AWriteThatCannotBeDoneSaysWhy) {
    testing_support::TempDir folder;
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {"/dev/full", "No space left on device"},  // takes nothing: a full disk
        {folder.Path(), "Is a directory"},
        {folder.Path() / "missing" / "x.json", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto failure = engine::WriteWholeFile(c.path, "bytes");
        ASSERT_TRUE(failure) << c.path;
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        EXPECT_NE(failure->find("\"" + c.path.string() + "\""), std::string::npos) << *failure;
    }
}

}  // namespace
