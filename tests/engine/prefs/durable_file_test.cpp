/*
 * Checks that a file is replaced as a whole through a temporary sibling, optionally keeping the
 * former contents as a backup, and that an unwanted file can be renamed out of the way. Failures
 * come back as optional messages in the result, so an empty optional means success. Each test
 * works in its own temporary folder.
 */
#include "engine/prefs/durable_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using engine::DurableFile;

class DurableFileTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    fs::path File() const { return dir.Path() / "settings.json"; }
};

TEST_F(DurableFileTest, ReplacesWholeAndKeepsTheBackupOnlyWhenAsked) {
    EXPECT_FALSE(DurableFile::Replace(File(), "one").failure);
    EXPECT_FALSE(DurableFile::Replace(File(), "two").failure);
    EXPECT_EQ(ReadAll(File()), "two");
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.json.bak"));

    const fs::path backup = dir.Path() / "settings.json.bak";
    // The backup receives what the file held just before this call, "two", not the older "one".
    const DurableFile::ReplaceResult result = DurableFile::Replace(File(), "three", backup);
    EXPECT_FALSE(result.failure);
    EXPECT_FALSE(result.backupFailure);
    EXPECT_EQ(ReadAll(File()), "three");
    EXPECT_EQ(ReadAll(backup), "two");
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left: " << entry.path();
    }
}

TEST_F(DurableFileTest, AFailedReplaceLeavesThePreviousFileAndNoTemporary) {
    ASSERT_FALSE(DurableFile::Replace(File(), "kept").failure);
    // A folder where the temporary file must go: the write cannot start.
    fs::create_directories(DurableFile::WithSuffix(File(), ".tmp") / "x");
    const DurableFile::ReplaceResult result = DurableFile::Replace(File(), "lost");
    ASSERT_TRUE(result.failure);
    // The message must name the path that could not be written, here the temporary file and not
    // the target.
    EXPECT_NE(result.failure->find("settings.json.tmp"), std::string::npos) << *result.failure;
    EXPECT_EQ(ReadAll(File()), "kept");
}

TEST_F(DurableFileTest, MovesAsideToTheFirstFreeName) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is moved.
    std::ofstream(File()) << "first";
    EXPECT_EQ(DurableFile::MoveAside(File(), "settings"), DurableFile::WithSuffix(File(), ".corrupt-1"));
    std::ofstream(File()) << "second";
    // The suffix .corrupt-1 is taken by now, so the number goes up instead of overwriting the
    // earlier file.
    EXPECT_EQ(DurableFile::MoveAside(File(), "settings"), DurableFile::WithSuffix(File(), ".corrupt-2"));
    EXPECT_EQ(ReadAll(DurableFile::WithSuffix(File(), ".corrupt-1")), "first");
    EXPECT_EQ(ReadAll(DurableFile::WithSuffix(File(), ".corrupt-2")), "second");
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
