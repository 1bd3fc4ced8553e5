/*
 * Exercises a process-wide key-value store that is loaded from a JSON file by Open, changed in
 * memory and written back by Save or Close. A save replaces prefs.json through a temporary file
 * and keeps the former contents as prefs.json.bak, which Open falls back to when the main file is
 * missing or unreadable. The tests damage or block these files between calls and then compare the
 * values in memory, the bytes on disk and the logged warnings. The last test kills a saving child
 * process to show that the files stay complete.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;
using testing_support::InodeOf;
using engine::PlayerPrefs;

// Routes warnings into memory for the life of the object.
using testing_support::LogCapture;

// Gives each test a fresh folder and a closed store. The store is static, so without the Close on
// both sides keys and an open folder would carry over into the next test.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place with a unique ending, so the string holds the real
        // folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Close writes pending changes, so it has to run while the folder still exists.
        PlayerPrefs::Close();
        std::error_code error;
        fs::remove_all(dir, error);
    }

    fs::path Main() const { return dir / "prefs.json"; }
    fs::path Backup() const { return dir / "prefs.json.bak"; }

    // Two saves, so the main file holds "new" and the backup "old".
    void SaveOldThenNew() {
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetString("save", "old");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SetString("save", "new");
        ASSERT_TRUE(PlayerPrefs::Save());
        // Nothing has changed since the last save, so this Close must not write again; another
        // write would push "new" into the backup.
        PlayerPrefs::Close();
    }

    fs::path dir;
};

TEST_F(PlayerPrefsTest, WritesOneJsonObjectWhoseMembersAreTheKeys) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetString("PermanentStore", R"({"stageIndex":2})");
    PlayerPrefs::SetFloat("DebugTimer__TotalTime", 0.1f);
    PlayerPrefs::SetString("名前", "ピザ");
    ASSERT_TRUE(PlayerPrefs::Save());

    const nlohmann::json file = nlohmann::json::parse(ReadAll(Main()));
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file.size(), 3u);
    EXPECT_EQ(file["PermanentStore"], R"({"stageIndex":2})");
    EXPECT_TRUE(file["DebugTimer__TotalTime"].is_number());
    EXPECT_EQ(file["名前"], "ピザ");
    // Members are written in sorted order, so this one comes first and a comma follows it. Finding
    // "0.1," shows that the float was not widened to a double, which would print as
    // 0.10000000149011612.
    EXPECT_NE(ReadAll(Main()).find("0.1,"), std::string::npos) << ReadAll(Main());

    PlayerPrefs::Close();
    // With the store emptied by Close, the values checked after the next Open can only come from
    // the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("PermanentStore"));
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetString("PermanentStore"), R"({"stageIndex":2})");
    EXPECT_EQ(PlayerPrefs::GetFloat("DebugTimer__TotalTime"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("名前"), "ピザ");
}

TEST_F(PlayerPrefsTest, KeysHoldOneKindOfValue) {
    // No folder is opened here: the store also works purely in memory.
    PlayerPrefs::SetString("a", "text");
    // Asking for the wrong kind gives the caller's fallback and does not convert the value;
    // setting the other kind below replaces the value.
    EXPECT_EQ(PlayerPrefs::GetFloat("a", 7.0f), 7.0f);
    PlayerPrefs::SetFloat("a", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("a", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("a"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // An empty string is a value like others, so the key exists.
    PlayerPrefs::SetString("b", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SaveRewritesOnlyAfterAChange) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetString("k", "v");
    PlayerPrefs::SetFloat("f", 1.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A save puts a new file in place of the old one, which changes the inode. An unchanged inode
    // therefore proves that nothing was written, without relying on the resolution of timestamps.
    const ino_t written = InodeOf(Main());
    ASSERT_NE(written, 0u);

    ASSERT_TRUE(PlayerPrefs::Save());
    // Setting equal values and deleting a key that does not exist do not count as changes.
    PlayerPrefs::SetString("k", "v");
    PlayerPrefs::SetFloat("f", 1.0f);
    PlayerPrefs::DeleteKey("never-set");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(InodeOf(Main()), written);

    PlayerPrefs::SetString("k", "w");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(InodeOf(Main()), written);
}

TEST_F(PlayerPrefsTest, KeepsThePreviousFileAsBackupAndNoTemporaryFile) {
    SaveOldThenNew();
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Main()))["save"], "new");
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Backup()))["save"], "old");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PlayerPrefsTest, CloseSavesAndForgets) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetFloat("f", 3.0f);
    // There is no Save before this, so the value can reach the file only through Close.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Main()))["f"], 3.0);
}

// The parameter is the full content put in place of a good main file.
class CorruptMainTest : public PlayerPrefsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptMainTest, IsMovedAsideAndTheBackupIsRead) {
    SaveOldThenNew();
    WriteAll(Main(), GetParam());
    {
        LogCapture log;
        PlayerPrefs::Open(dir);
        // Falling back to older data must not happen silently.
        EXPECT_FALSE(log.Lines().empty());
    }
    EXPECT_EQ(PlayerPrefs::GetString("save"), "old");
    // The damaged bytes are kept exactly, so they can still be examined or recovered by hand.
    EXPECT_EQ(ReadAll(dir / "prefs.json.corrupt-1"), GetParam());

    // The next save writes the main file again and leaves the backup as it was.
    ASSERT_TRUE(PlayerPrefs::Save());
    // No value was set after Open, yet Save had to write, because the main file had been moved
    // away.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Main()))["save"], "old");
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Backup()))["save"], "old");
}

// The cases are an empty file, JSON cut off in the middle, valid JSON whose top level is no
// object, and binary data. The last one needs its explicit length of 12, three bytes plus "
// garbage" plus the literal's closing NUL, since its very first byte is a NUL.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptMainTest,
                         ::testing::Values(std::string(), std::string(R"({"save":"ne)"), std::string("[]"),
                                           std::string("null"), std::string("\x00\x01\xff garbage", 12)));

// Kept members are written back by a walk that goes one call deeper per level; a file nested past
// any the game writes would overflow the stack at every start.
TEST_F(PlayerPrefsTest, AFileNestedTooDeepIsMovedAsideAndTheBackupIsRead) {
    SaveOldThenNew();
    const size_t depth = 200000;
    // The brackets are balanced and the document is valid JSON, so depth is the only reason to
    // reject it.
    const std::string deep = R"({"save":"new","deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    WriteAll(Main(), deep);
    {
        LogCapture log;
        PlayerPrefs::Open(dir);
        EXPECT_FALSE(log.Lines().empty());
    }
    EXPECT_EQ(PlayerPrefs::GetString("save"), "old");
    EXPECT_FALSE(PlayerPrefs::HasKey("deep"));
    EXPECT_EQ(ReadAll(dir / "prefs.json.corrupt-1"), deep);
}

TEST_F(PlayerPrefsTest, EachCorruptFileGetsItsOwnName) {
    SaveOldThenNew();
    WriteAll(Main(), "first");
    PlayerPrefs::Open(dir);
    PlayerPrefs::Close();
    WriteAll(Main(), "second");
    PlayerPrefs::Open(dir);
    EXPECT_EQ(ReadAll(dir / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(ReadAll(dir / "prefs.json.corrupt-2"), "second");
    // The backup is read for the second time here and still holds "old": neither corrupt file was
    // rotated into it.
    EXPECT_EQ(PlayerPrefs::GetString("save"), "old");
}

TEST_F(PlayerPrefsTest, BothFilesUnreadableStartsEmptyAndKeepsBoth) {
    SaveOldThenNew();
    WriteAll(Main(), "{broken");
    WriteAll(Backup(), "{also broken");
    PlayerPrefs::Open(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("save"));
    EXPECT_EQ(ReadAll(dir / "prefs.json.corrupt-1"), "{broken");
    // The backup is moved aside under a name built from its own, so the two damaged files cannot
    // collide.
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak.corrupt-1"), "{also broken");
}

TEST_F(PlayerPrefsTest, MissingMainFileReadsTheBackup) {
    SaveOldThenNew();
    fs::remove(Main());
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetString("save"), "old");
}

TEST_F(PlayerPrefsTest, WriteFailureKeepsTheLastGoodFileAndIsLoggedOnce) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetString("save", "good");
    ASSERT_TRUE(PlayerPrefs::Save());
    // A folder where the temporary file must go makes every write fail, whoever runs the test.
    fs::create_directory(dir / "prefs.json.tmp");

    LogCapture log;
    PlayerPrefs::SetString("save", "lost?");
    // Two failures in a row give one log line, so a game that saves often does not flood the log.
    EXPECT_FALSE(PlayerPrefs::Save());
    PlayerPrefs::SetString("save", "later");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Main()))["save"], "good");
    // A failed save leaves memory alone, so the newest value is still there to be written later.
    EXPECT_EQ(PlayerPrefs::GetString("save"), "later");

    fs::remove(dir / "prefs.json.tmp");
    // Nothing is set before this call: the failed saves left the change pending, and this one
    // writes it.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Main()))["save"], "later");

    // A new failure after a success is reported again.
    fs::create_directory(dir / "prefs.json.tmp");
    PlayerPrefs::SetString("save", "again");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A member that is neither a string nor a number is no key this program reads, but it is not ours to drop.
TEST_F(PlayerPrefsTest, MembersOfOtherKindsAreKeptAsTheyAre) {
    WriteAll(Main(), R"({"doc":{"z":[1,2],"a":null},"list":[1,"x"],"flag":true,"none":null,"s":"t"})");
    PlayerPrefs::Open(dir);
    // HasKey is true for a member of any kind, while HasString is true only for strings.
    EXPECT_TRUE(PlayerPrefs::HasKey("doc"));
    EXPECT_FALSE(PlayerPrefs::HasString("doc"));
    EXPECT_TRUE(PlayerPrefs::HasString("s"));
    EXPECT_EQ(PlayerPrefs::GetString("doc", "default"), "default");
    EXPECT_EQ(PlayerPrefs::GetFloat("flag", 2.0f), 2.0f);
    // Inside a kept member the order stays as read, "z" before "a". Only the top-level members are
    // sorted on saving, which is why "flag" comes before "list" in the file below.
    EXPECT_EQ(PlayerPrefs::GetJson("doc"), R"({"z":[1,2],"a":null})");
    EXPECT_EQ(PlayerPrefs::GetJson("s"), R"("t")");
    EXPECT_EQ(PlayerPrefs::GetJson("missing"), "");

    PlayerPrefs::SetString("s", "u");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadAll(Main()), R"({"doc":{"z":[1,2],"a":null},"flag":true,"list":[1,"x"],"none":null,"s":"u"})");
    // A kept member is not locked: setting its key replaces it as usual.
    PlayerPrefs::SetString("doc", "replaced");
    EXPECT_EQ(PlayerPrefs::GetString("doc"), "replaced");
}

// A float holds it as infinity, which a save would write as null: the number is kept as its text.
TEST_F(PlayerPrefsTest, NumbersPastAFloatAreKeptAsTheyAre) {
    // The largest float is about 3.4e38, so 1e39 and -4e38 are both out of range while 0.5 is held
    // exactly.
    WriteAll(Main(), R"({"big":1e39,"small":-4e38,"fits":0.5,"s":"t"})");
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetFloat("fits"), 0.5f);
    // An out-of-range number gives the fallback, not infinity.
    EXPECT_EQ(PlayerPrefs::GetFloat("big", 2.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetJson("big"), "1e+39");

    PlayerPrefs::SetString("s", "u");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadAll(Main()), R"({"big":1e+39,"fits":0.5,"s":"u","small":-4e+38})");
}

TEST_F(PlayerPrefsTest, BackupStringIsReadFromTheBackupFile) {
    SaveOldThenNew();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetString("save"), "new");
    EXPECT_EQ(PlayerPrefs::GetBackupString("save"), "old");
    EXPECT_EQ(PlayerPrefs::GetBackupString("missing", "none"), "none");
    // The backup is changed after Open and the next call already sees it, so the file is read at
    // each call and not cached. A member that is no string, broken JSON and a missing file all
    // give the fallback.
    WriteAll(Backup(), R"({"save":{"old":true}})");
    EXPECT_EQ(PlayerPrefs::GetBackupString("save", "none"), "none");
    WriteAll(Backup(), "{broken");
    EXPECT_EQ(PlayerPrefs::GetBackupString("save", "none"), "none");
    fs::remove(Backup());
    EXPECT_EQ(PlayerPrefs::GetBackupString("save", "none"), "none");
}

TEST_F(PlayerPrefsTest, KeepBackupOnNextSaveLeavesTheBackupForOneSave) {
    SaveOldThenNew();
    PlayerPrefs::Open(dir);
    // The request covers one successful save: the main file becomes "newer" while the backup stays
    // "old".
    PlayerPrefs::KeepBackupOnNextSave();
    PlayerPrefs::SetString("save", "newer");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Main()))["save"], "newer");
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Backup()))["save"], "old");

    PlayerPrefs::SetString("save", "newest");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The request is used up, so this save rotates as usual and the backup gets "newer", the
    // content just replaced.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Backup()))["save"], "newer");
}

TEST_F(PlayerPrefsTest, KeepBackupOnNextSaveHoldsUntilASaveSucceeds) {
    SaveOldThenNew();
    PlayerPrefs::Open(dir);
    PlayerPrefs::KeepBackupOnNextSave();
    fs::create_directory(dir / "prefs.json.tmp");
    PlayerPrefs::SetString("save", "newer");
    EXPECT_FALSE(PlayerPrefs::Save());
    fs::remove(dir / "prefs.json.tmp");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The failed save did not use up the request. Had it done so, the second save would have put
    // "new" here.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(Backup()))["save"], "old");
}

// The parameter tells whether a good file was saved before the failure.
class SaveFailureMessageTest : public PlayerPrefsTest, public ::testing::WithParamInterface<bool> {};

// The message says the previous file is kept only when there is one.
TEST_P(SaveFailureMessageTest, SaysWhatIsKept) {
    const bool previous = GetParam();
    PlayerPrefs::Open(dir);
    if (previous) {
        PlayerPrefs::SetString("save", "good");
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    fs::create_directory(dir / "prefs.json.tmp");
    LogCapture log;
    PlayerPrefs::SetString("save", "lost");
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(log.Lines().size(), 1u);
    // Comparing with the parameter checks both directions: the phrase must appear when a previous
    // file exists and must be absent when none does.
    EXPECT_EQ(log.Lines()[0].find("previous file is kept") != std::string::npos, previous) << log.Lines()[0];
    EXPECT_NE(PlayerPrefs::LastSaveFailure().find("prefs.json.tmp"), std::string::npos) << PlayerPrefs::LastSaveFailure();

    fs::remove(dir / "prefs.json.tmp");
    EXPECT_TRUE(PlayerPrefs::Save());
    // A successful save clears the stored failure text.
    EXPECT_EQ(PlayerPrefs::LastSaveFailure(), "");
}

INSTANTIATE_TEST_SUITE_P(PreviousFile, SaveFailureMessageTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "there" : "none"; });

TEST_F(PlayerPrefsTest, UnusableFolderKeepsValuesInMemory) {
    WriteAll(dir / "file", "x");
    LogCapture log;
    // The parent of this path is a regular file, so the folder can never be created, whatever
    // rights the test runs with.
    PlayerPrefs::Open(dir / "file" / "sub");
    PlayerPrefs::SetString("k", "v");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
    // The one line covers Open and both failed saves together.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(PlayerPrefs::LastSaveFailure(), "");
}

struct DataDirCase {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    const char* expected;
};

// The environment belongs to the whole process, so the fixture records both variables and puts
// them back. An empty optional stands for unset, which must be kept apart from set but empty.
class DefaultDataDirTest : public ::testing::TestWithParam<DataDirCase> {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_P(DefaultDataDirTest, FollowsTheDesktopConvention) {
    Set("XDG_DATA_HOME", GetParam().xdg);
    Set("HOME", GetParam().home);
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path(GetParam().expected));
}

// An absolute XDG_DATA_HOME wins; an unset, empty or relative one falls back to HOME, and without
// HOME the result is a relative folder.
INSTANTIATE_TEST_SUITE_P(Environment, DefaultDataDirTest,
                         ::testing::Values(DataDirCase{"/data", "/home/a", "/data/crustline"},
                                           DataDirCase{nullptr, "/home/a", "/home/a/.local/share/crustline"},
                                           DataDirCase{"", "/home/a", "/home/a/.local/share/crustline"},
                                           // A relative XDG_DATA_HOME is invalid by the convention and ignored.
                                           DataDirCase{"relative", "/home/a", "/home/a/.local/share/crustline"},
                                           DataDirCase{nullptr, nullptr, "crustline-data"}));

// A child process saves in a loop and is killed at random moments. Whatever moment the kill lands on,
// the folder must hold a complete document, the last one saved or an earlier one, never a mix.
std::string Document(int generation) {
    // The whole text is one letter chosen by the generation, so 27 gives 'b', and a mix of two
    // neighbouring generations would show two letters.
    return std::string(48 * 1024, static_cast<char>('a' + generation % 26));
}

TEST_F(PlayerPrefsTest, KilledWhileSavingLeavesACompleteOldOrNewDocument) {
    // The fixed seed repeats the same delays in each run, though the exact point a kill hits still
    // depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int lastGeneration = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The store must be closed before the fork, so that the child starts from the file and the
        // parent holds no state that it could write over the child's.
        PlayerPrefs::Close();
        int ready[2] = {};
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            PlayerPrefs::Open(dir);
            int generation = static_cast<int>(PlayerPrefs::GetFloat("generation"));
            for (bool told = false;; told = true) {
                ++generation;
                PlayerPrefs::SetFloat("generation", static_cast<float>(generation));
                PlayerPrefs::SetString("document", Document(generation));
                // _exit skips the exit handlers and buffers inherited from the test process. The
                // codes 3 and 4 tell a failed save from a failed pipe write.
                if (!PlayerPrefs::Save()) ::_exit(3);
                if (!told && ::write(ready[1], "s", 1) != 1) ::_exit(4);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // instead of blocking. The byte arrives after the first complete save, so a main file
        // exists before the kill.
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The checks wait until the child has been killed and reaped, since a failed assertion
        // returns at once and would leave it running.
        ASSERT_TRUE(started) << "the child did not complete a first save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);

        // The main file is replaced by a rename, so it is never missing or half written.
        const nlohmann::json file = nlohmann::json::parse(ReadAll(Main()), nullptr, false);
        ASSERT_FALSE(file.is_discarded()) << "prefs.json is not a complete document";
        if (round > 0) {
            // From the second round on a previous file existed at every save, so a backup always does.
            const nlohmann::json backup = nlohmann::json::parse(ReadAll(Backup()), nullptr, false);
            EXPECT_FALSE(backup.is_discarded()) << "prefs.json.bak is missing or not a complete document";
        }
        PlayerPrefs::Open(dir);
        const int generation = static_cast<int>(PlayerPrefs::GetFloat("generation"));
        // The child saved at least once beyond the generation it loaded, so the number must grow
        // in each round.
        EXPECT_GT(generation, lastGeneration);
        // Both keys were set before the same save, so number and text must agree.
        EXPECT_EQ(PlayerPrefs::GetString("document"), Document(generation));
        lastGeneration = generation;
    }
}

}  // namespace
