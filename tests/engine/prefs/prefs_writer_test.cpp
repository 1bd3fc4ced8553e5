// Both writers the preference store can use keep the same promises: the bytes handed over are on
// disk once the writer is idle, the file before them is kept as the backup unless told not to, a
// failure comes back as the outcome of the bytes it concerns (never as a success), and a writer
// going out of use finishes its last write.
#include "engine/prefs/prefs_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsWriter;
using testing_support::ReadAll;

using MakeWriter = std::function<std::unique_ptr<PrefsWriter>(const fs::path&, const fs::path&)>;

struct WriterCase {
    const char* name;
    MakeWriter make;
};

class PrefsWriterTest : public ::testing::TestWithParam<WriterCase> {
protected:
    fs::path File() const { return dir.Path() / "prefs.json"; }
    fs::path Backup() const { return dir.Path() / "prefs.json.bak"; }
    std::unique_ptr<PrefsWriter> Writer() const { return GetParam().make(File(), Backup()); }

    testing_support::TempDir dir;
};

TEST_P(PrefsWriterTest, WritesKeepsTheBackupAndHandsBackABuffer) {
    const auto writer = Writer();
    std::string bytes = "first";
    writer->Submit(bytes, false, 1);
    writer->WaitUntilIdle();
    auto outcome = writer->TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->generation, 1u);
    EXPECT_FALSE(outcome->failure);
    EXPECT_EQ(ReadAll(File()), "first");
    EXPECT_FALSE(writer->TakeOutcome()) << "an outcome is taken once";

    bytes = "second";
    writer->Submit(bytes, false, 2);
    writer->WaitUntilIdle();
    ASSERT_TRUE(writer->TakeOutcome());
    EXPECT_EQ(ReadAll(File()), "second");
    EXPECT_EQ(ReadAll(Backup()), "first");

    // Told to keep the backup: the file is replaced, the backup stays.
    bytes = "third";
    writer->Submit(bytes, true, 3);
    writer->WaitUntilIdle();
    outcome = writer->TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->keptBackup);
    EXPECT_EQ(ReadAll(File()), "third");
    EXPECT_EQ(ReadAll(Backup()), "first");
}

TEST_P(PrefsWriterTest, AFailureIsTheOutcomeOfTheBytesItConcerns) {
    const auto writer = Writer();
    std::string bytes = "good";
    writer->Submit(bytes, false, 1);
    writer->WaitUntilIdle();
    ASSERT_TRUE(writer->TakeOutcome());
    // A folder where the temporary file must go makes the write fail.
    fs::create_directory(dir.Path() / "prefs.json.tmp");
    bytes = "lost";
    writer->Submit(bytes, false, 2);
    writer->WaitUntilIdle();
    const auto outcome = writer->TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->generation, 2u);
    ASSERT_TRUE(outcome->failure);
    EXPECT_NE(outcome->failure->find("prefs.json.tmp"), std::string::npos) << *outcome->failure;
    EXPECT_EQ(ReadAll(File()), "good") << "the last good file stays";
}

// A writer going out of use finishes what it was given first.
TEST_P(PrefsWriterTest, WhatWasHandedOverIsWrittenBeforeTheWriterGoes) {
    {
        const auto writer = Writer();
        std::string bytes = "last words";
        writer->Submit(bytes, false, 1);
    }
    EXPECT_EQ(ReadAll(File()), "last words");
}

INSTANTIATE_TEST_SUITE_P(Writers, PrefsWriterTest,
                         ::testing::Values(WriterCase{"threaded", PrefsWriter::Threaded},
                                           WriterCase{"synchronous", PrefsWriter::Synchronous}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
