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
    fs::path Unread(int n = 1) const { return data.Path() / ("PermanentStore.unread-" + std::to_string(n)); }
    // The files as a save leaves them: `main` and `backup` are the values under the store's key.
    // A `main` that is a discarded value: the key is missing from the main file.
    void WriteFiles(const Json& main, const Json& backup) {
        Json file = {{"volume", 0.5}};
        if (!main.is_discarded()) file[PermanentStore::PlayerPrefsKey] = main;
        WriteAll(Main(), file.dump());
        WriteAll(Backup(), Json{{PermanentStore::PlayerPrefsKey, backup}, {"volume", 0.5}}.dump());
    }
    // The game's save: the store's document into the preference store, then onto disk.
    void SaveToDisk() {
        store.Save();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    static Json SavedIn(const fs::path& file) {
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
    const std::string backupBytes = ReadAll(Backup());
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();

    EXPECT_EQ(store.stageIndex, 3);
    EXPECT_TRUE(store.mill.isActive);
    EXPECT_EQ(store.mill.maxGrade, 2);
    // What could not be read is kept in a file of its own, written once.
    const std::string unread = broken.is_discarded() ? ""
                               : broken.is_string()  ? broken.get<std::string>()
                                                     : broken.dump();
    if (unread.empty()) {
        EXPECT_FALSE(fs::exists(Unread())) << "nothing to keep";
    } else {
        EXPECT_EQ(ReadAll(Unread()), unread);
    }

    SaveToDisk();
    EXPECT_EQ(ReadAll(Backup()), backupBytes) << "the good backup was replaced";
    Json main = Json::parse(ReadAll(Main()));
    EXPECT_EQ(main[PermanentStore::PlayerPrefsKey], store.ToJson().dump());
    EXPECT_FALSE(main.contains(PermanentStore::UNREAD_PLAYER_PREFS_KEY)) << "not written again with every save";
    EXPECT_EQ(main["volume"], 0.5);

    // Once the main file is sound again, each save keeps the one before as the backup.
    store.stageIndex = 4;
    SaveToDisk();
    EXPECT_EQ(SavedIn(Backup())["stageIndex"], 3);
    EXPECT_EQ(SavedIn(Main())["stageIndex"], 4);
}

INSTANTIATE_TEST_SUITE_P(Documents, UnreadableSaveTest,
                         ::testing::Values(Json(R"({"stageIndex":3,"mill":{"isAc)"),  // truncated
                                           Json(R"({"stageIndex":"3"})"),              // wrong type
                                           Json(R"({"stageIndex":1,"player":{"stock":[]}})"),
                                           Json("not json"),
                                           Json::parse(R"({"stageIndex":1,"mill":{"isActive":true}})"),
                                           Json::parse("[1,2,3]"), Json(7.5), Json(true), Json(nullptr),
                                           // Missing or empty: lost as surely as a broken one.
                                           Json(""), Json(Json::value_t::discarded)));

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
    SaveToDisk();
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(ReadAll(Unread()), "{broken");
}

// A save that was cleared on purpose (the debug menu's wipe) is not brought back from the backup.
TEST_F(StoreBackupTest, ClearedSaveIsNotTakenFromTheBackup) {
    WriteFiles(GOOD_DOCUMENT, GOOD_DOCUMENT);
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    ASSERT_EQ(store.stageIndex, 3);
    store.Clear();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 0);
    EXPECT_FALSE(store.mill.isActive);
    EXPECT_FALSE(fs::exists(Unread()));
}

// A stage-2 save with one member of the wrong kind and no backup that reads: the rest is kept.
TEST_F(StoreBackupTest, AWrongMemberWithNoGoodBackupKeepsTheRestAndTheDocument) {
    const std::string document =
        R"({"stageIndex":2,"stageIsInitialized":true,"mill":{"maxGrade":2,"isActive":true},"tractor":{"isActive":"yes"}})";
    WriteFiles(document, "{broken");
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 2);
    EXPECT_TRUE(store.mill.isActive);
    EXPECT_FALSE(store.tractor.isActive);
    EXPECT_EQ(ReadAll(Unread()), document);
}

// A document kept aside by an earlier version under a key of its own is moved to its own file
// once, and no save writes it again.
TEST_F(StoreBackupTest, AnUnreadDocumentKeptUnderAKeyMovesToItsOwnFile) {
    const std::string big(1 << 20, 'x');
    WriteAll(Main(), Json{{PermanentStore::PlayerPrefsKey, GOOD_DOCUMENT}, {PermanentStore::UNREAD_PLAYER_PREFS_KEY, big}}
                         .dump());
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(store.stageIndex, 3);
    SaveToDisk();
    EXPECT_EQ(ReadAll(Unread()), big);
    EXPECT_FALSE(Json::parse(ReadAll(Main())).contains(PermanentStore::UNREAD_PLAYER_PREFS_KEY));
}

// Each unreadable document gets a file of its own; none is written over.
TEST_F(StoreBackupTest, EachUnreadDocumentKeepsItsOwnFile) {
    WriteFiles("{first", GOOD_DOCUMENT);
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    PlayerPrefs::Close();
    WriteFiles("{second", GOOD_DOCUMENT);
    PlayerPrefs::Open(data.Path());
    store.LoadFromPlayerPrefs();
    EXPECT_EQ(ReadAll(Unread(1)), "{first");
    EXPECT_EQ(ReadAll(Unread(2)), "{second");
}

}  // namespace
