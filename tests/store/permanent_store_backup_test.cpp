// A save document that cannot be read, with the preference files on disk: the backup's progress is
// used and kept, never replaced by the broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "store/permanent_store.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;
using Json = nlohmann::json;
using Store::PermanentStore;
using engine::PlayerPrefs;

// The values differ from the defaults of a cleared store, which are stage 0, grade 0 and an
// unbuilt mill, so a load that fell back to defaults cannot pass for one that read the backup.
const std::string GOOD_DOCUMENT = R"({"stageIndex":3,"stageIsInitialized":true,"mill":{"maxGrade":2,"isActive":true}})";

class StoreBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        PermanentStore::SetStageCount(5);
        PermanentStore::SetPizzasFactoriesCount(3);
        PermanentStore::SetPizzasTypesCount(10);
        PermanentStore::SetToppingTypesCount(9);
    }
    void TearDown() override {
        // Clear also deletes the store's key from the preferences, so they are closed first. The
        // fields have to go back to defaults because the next test works on the same instance.
        PlayerPrefs::Close();
        store.Clear();
    }

    fs::path Main() const { return data.Path() / "prefs.json"; }
    fs::path Backup() const { return data.Path() / "prefs.json.bak"; }
    // The files as a save leaves them: `main` and `backup` are the values under the store's key.
    void WriteFiles(const Json& main, const Json& backup) {
        // The value goes in as it is given: a text becomes a JSON string holding escaped JSON,
        // which is the form the store itself saves, while an array, number or null stays a bare
        // JSON value.
        WriteAll(Main(), Json{{PermanentStore::PlayerPrefsKey, main}, {"volume", 0.5}}.dump());
        WriteAll(Backup(), Json{{PermanentStore::PlayerPrefsKey, backup}, {"volume", 0.5}}.dump());
    }
    // The game's save: the store's document into the preference store, then onto disk.
    void SaveToDisk() {
        store.Save();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    static Json SavedIn(const fs::path& file) {
        // It takes two parses, because the file is a JSON object and the value under the key is a
        // string that holds JSON again. A missing key or a value that is not a string throws and
        // fails the test.
        return Json::parse(Json::parse(ReadAll(file))[PermanentStore::PlayerPrefsKey].get<std::string>());
    }

    // gtest builds a new fixture for each test, so each has a directory of its own. It is
    // destroyed after TearDown, when the preferences are already closed.
    testing_support::TempDir data;
    PermanentStore& store = PermanentStore::Instance();
};

class UnreadableSaveTest : public StoreBackupTest, public ::testing::WithParamInterface<Json> {};

TEST_P(UnreadableSaveTest, GoesOnFromTheBackupAndKeepsIt) {
    const Json& broken = GetParam();
    WriteFiles(broken, GOOD_DOCUMENT);
    // Raw bytes are compared later, so a backup with the same content in another layout would fail
    // too.
    const std::string backupBytes = ReadAll(Backup());
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();

    EXPECT_EQ(store.stageIndex, 3);
    EXPECT_TRUE(store.mill.isActive);
    EXPECT_EQ(store.mill.maxGrade, 2);
    // A string is set aside as its bare text, anything else as its JSON text: the array of the
    // sixth case is kept as "[1,2,3]", the null as "null".
    const std::string unread = broken.is_string() ? broken.get<std::string>() : broken.dump();
    EXPECT_EQ(PlayerPrefs::GetString(PermanentStore::UNREAD_PLAYER_PREFS_KEY), unread);

    SaveToDisk();
    EXPECT_EQ(ReadAll(Backup()), backupBytes) << "the good backup was replaced";
    Json main = Json::parse(ReadAll(Main()));
    EXPECT_EQ(main[PermanentStore::PlayerPrefsKey], store.ToJson().dump());
    EXPECT_EQ(main[PermanentStore::UNREAD_PLAYER_PREFS_KEY], unread);
    EXPECT_EQ(main["volume"], 0.5);

    // Once the main file is sound again, each save keeps the one before as the backup.
    store.stageIndex = 4;
    SaveToDisk();
    // The first save left stage 3 in the main file, so the second moves 3 to the backup and writes
    // 4.
    EXPECT_EQ(SavedIn(Backup())["stageIndex"], 3);
    EXPECT_EQ(SavedIn(Main())["stageIndex"], 4);
}

// The first four are texts that do not parse or hold a member of the wrong type; the rest are not
// strings. The fifth would be a good document as text, but as a bare object it counts as
// unreadable, and so does a null under the key.
INSTANTIATE_TEST_SUITE_P(Documents, UnreadableSaveTest,
                         ::testing::Values(Json(R"({"stageIndex":3,"mill":{"isAc)"),  // truncated
                                           Json(R"({"stageIndex":"3"})"),              // wrong type
                                           Json(R"({"stageIndex":1,"player":{"stock":[]}})"),
                                           Json("not json"),
                                           Json::parse(R"({"stageIndex":1,"mill":{"isActive":true}})"),
                                           Json::parse("[1,2,3]"), Json(7.5), Json(true), Json(nullptr)));

TEST_F(StoreBackupTest, BothUnreadableStartsAfreshAndStillKeepsTheBackup) {
    // The main text does not parse; the backup parses but has a list where a number belongs.
    // Neither can be used, yet the backup's bytes still have to survive the save.
    WriteFiles("{broken", R"({"stageIndex":[]})");
    const std::string backupBytes = ReadAll(Backup());
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 0);
    EXPECT_FALSE(store.mill.isActive);
    SaveToDisk();
    EXPECT_EQ(ReadAll(Backup()), backupBytes);
    EXPECT_EQ(SavedIn(Main())["stageIndex"], 0);
}

TEST_F(StoreBackupTest, UnreadableSaveWithoutBackupLeavesNoBrokenBackup) {
    WriteAll(Main(), Json{{PermanentStore::PlayerPrefsKey, "{broken"}}.dump());
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 0);
    // A save normally turns the old main file into the backup. Here that file is broken, so no
    // backup may appear, and its text lives on under the unread key.
    SaveToDisk();
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(Json::parse(ReadAll(Main()))[PermanentStore::UNREAD_PLAYER_PREFS_KEY], "{broken");
}

// A save that was cleared on purpose is not brought back from the backup.
TEST_F(StoreBackupTest, ClearedSaveIsNotTakenFromTheBackup) {
    // The store's key is absent here, as Clear leaves it. That means a fresh start and nothing set
    // aside, unlike a key that is present with an unreadable value.
    WriteAll(Main(), Json{{"volume", 0.5}}.dump());
    WriteAll(Backup(), Json{{PermanentStore::PlayerPrefsKey, GOOD_DOCUMENT}}.dump());
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 0);
    EXPECT_FALSE(store.mill.isActive);
    EXPECT_FALSE(PlayerPrefs::HasKey(PermanentStore::UNREAD_PLAYER_PREFS_KEY));
}

}  // namespace
