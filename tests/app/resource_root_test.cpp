#include "app/resource_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace app {
namespace {

namespace fs = std::filesystem;

// A prefix with bin/crustline in it; each case adds the content folders it needs.
struct ResourceRootTest : ::testing::Test {
    fs::path prefix;
    fs::path executable;
    void SetUp() override {
        // The process id and the test's name keep cases apart when several test processes run at
        // once.
        prefix = fs::temp_directory_path() / ("crustline_root_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
        executable = prefix / "bin" / "crustline";
        std::ofstream(executable) << "#";
    }
    void TearDown() override { fs::remove_all(prefix); }
};

TEST_F(ResourceRootTest, AnInstalledGameReadsTheShareFolderBeforeAnyCopyBesideIt) {
    fs::create_directories(prefix / "share" / "crustline");
    fs::create_directories(prefix / "bin" / "resources");
    EXPECT_EQ(FindResourceRoot(executable), (prefix / "share" / "crustline").lexically_normal());
}

TEST_F(ResourceRootTest, ABuildTreeReadsTheCopyNextToTheBinary) {
    fs::create_directories(prefix / "bin" / "resources");
    EXPECT_EQ(FindResourceRoot(executable), prefix / "bin" / "resources");
}

TEST_F(ResourceRootTest, NothingFoundIsEmptyAndTheCandidatesSayWhereItLooked) {
    // A file by the folder's name is not content.
    fs::create_directories(prefix / "share");
    std::ofstream(prefix / "share" / "crustline") << "not a folder";
    EXPECT_TRUE(FindResourceRoot(executable).empty());
    const auto candidates = ResourceRootCandidates(executable);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], (prefix / "share" / "crustline").lexically_normal());
    EXPECT_EQ(candidates[1], prefix / "bin" / "resources");
}

TEST(RunningExecutable, IsThisProgramsRealPath) {
    const fs::path self = RunningExecutable("");
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(self.is_absolute());
    // Compares the files themselves, not the spelling of their paths.
    EXPECT_TRUE(fs::equivalent(self, fs::canonical("/proc/self/exe")));
}

}  // namespace
}  // namespace app
