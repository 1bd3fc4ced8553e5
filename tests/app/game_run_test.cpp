// Runs the real program headless, as a player or a tool would, and reads what it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::RunResult;

// Fixture for runs that need a data folder. GoogleTest builds a new object for each test, so a
// test finds just the save that it wrote itself or that one of its own earlier runs left.
class GameRun : public ::testing::Test {
protected:
    testing_support::TempDir data;

    std::string Args(const std::string& more) { return "--headless --data-dir " + data.Str() + " " + more; }
    // Parses twice, because prefs.json is an object whose PermanentStore value is itself JSON kept
    // as a string. The lookup on a const object needs the key to exist, so call this after a run
    // that saved.
    nlohmann::json SavedStore() {
        const auto prefs = nlohmann::json::parse(ReadFile(data.Path() / "prefs.json"));
        return nlohmann::json::parse(prefs["PermanentStore"].get<std::string>());
    }
    // The inverse of SavedStore: the inner dump makes the store a string and the outer one escapes
    // it. The unnamed stream closes at the end of the statement, so the file is complete before a
    // run reads it.
    void WriteSave(const nlohmann::json& store) {
        std::ofstream(data.Path() / "prefs.json") << nlohmann::json{{"PermanentStore", store.dump()}}.dump();
    }
};

TEST_F(GameRun, HeadlessRunSavesReportsAndDumpsItsState) {
    const fs::path dump = data.Path() / "state.json";
    const RunResult r = RunGame(Args("--seconds 3 --dump-state " + dump.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("stage index 0, remaining goal: Flour 3"), std::string::npos) << r.out;
    const auto state = nlohmann::json::parse(ReadFile(dump));
    // Game time moves in whole frames, so the end may miss 3.0 by a little.
    EXPECT_NEAR(state["time"].get<double>(), 3.0, 1.0 / 60.0);
    EXPECT_EQ(state["stageIndex"], 0);
    EXPECT_EQ(state["remainingGoal"], nlohmann::json::parse("[[1, 3]]"));
    EXPECT_EQ(state["store"], SavedStore()) << "the dump's store is the saved document";
    EXPECT_EQ(state["panels"]["gameStart"], true);
    EXPECT_EQ(state["panels"]["makePizza"], false);
    EXPECT_EQ(state["player"]["grade"], 0);
    EXPECT_EQ(state["camera"]["position"].size(), 3u);
}

// Two runs share one data folder, and the save carries the progress between them. Stage indices
// count from zero: the save starts at index 1, the first run must leave 2, and the second must
// report 2.
TEST_F(GameRun, SecondRunContinuesFromTheSave) {
    // A save in which stage 2's goal is already sold: the first run clears it.
    nlohmann::json store = {{"stageIndex", 1},
                            {"stageIsInitialized", true},
                            {"player", {{"grade", 1}, {"soldPizzas", std::vector<int>(10, 999)}}}};
    WriteSave(store);
    RunResult r = RunGame(Args("--seconds 1"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(SavedStore()["stageIndex"], 2);
    EXPECT_EQ(SavedStore()["stageIsInitialized"], false);

    const fs::path dump = data.Path() / "state.json";
    r = RunGame(Args("--seconds 1 --dump-state " + dump.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("stage index 2"), std::string::npos) << r.out;
    const auto state = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(state["player"]["grade"], 1) << "the grade carries over";
    EXPECT_EQ(state["store"]["stageIsInitialized"], true) << "the new stage was set up";
    EXPECT_EQ(state["panels"]["makePizza"], true);
}

TEST_F(GameRun, SaveThatIsNotJsonStartsAfreshSilently) {
    // Written by hand because WriteSave dumps a JSON value and so cannot produce a broken store.
    // The outer object is valid; just the string inside it fails to parse.
    std::ofstream(data.Path() / "prefs.json") << nlohmann::json{{"PermanentStore", "{not json"}}.dump();
    const RunResult r = RunGame(Args("--seconds 1"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("stage index 0"), std::string::npos);
    EXPECT_EQ(SavedStore()["stageIndex"], 0);
}

// Unusable content must end the run with status 2 before anything is saved. The save is put there
// first, so that a write at exit would show as a changed file.
TEST_F(GameRun, BadLabelStopsStartUpNamingItAndKeepsTheProgress) {
    WriteSave({{"stageIndex", 2}, {"stageIsInitialized", true}});
    const std::string before = ReadFile(data.Path() / "prefs.json");
    const fs::path resources = data.Path() / "content";
    // The test changes a copy, which leaves the source tree's resources as they are for other
    // tests.
    fs::copy(fs::path(CRUSTLINE_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
    const fs::path stages = resources / "TextAssets/Master/stages.json";
    auto doc = nlohmann::json::parse(ReadFile(stages));
    // Taken from the file, so the expected message follows the content if the stages are
    // renumbered. Index 1 is the second row.
    const int stageNumber = doc["payload"][1]["stageNumber"];
    // The test relies on this being a label the game does not know.
    doc["payload"][1]["topping02"] = "アンチョビ";
    std::ofstream(stages) << doc.dump();

    const RunResult r = RunGame(Args("--seconds 1 --resources " + resources.string()));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("TextAssets/Master/stages"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stageNumber " + std::to_string(stageNumber)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("アンチョビ"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before) << "nothing saved over the progress";
}

// Data folders where no save can be written. Tests run as root here, where permissions stop no write,
// so the read-only folder is only tried as another user; a path through a file and a folder standing
// where the temporary file must go fail for everyone.
enum class Unsavable { DataDirIsAFile, TemporaryFileBlocked, ReadOnlyFolder };

// One way to make saving fail. The name becomes the test's suffix, and previousSave also decides
// whether the message may speak of a previous save.
struct UnsavableCase {
    const char* name;
    Unsavable how;
    bool previousSave;  // a prefs.json from an earlier run is there
};

// GoogleTest finds this by the argument's type, so it has to stay in the struct's namespace.
void PrintTo(const UnsavableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsavableRun : public GameRun, public ::testing::WithParamInterface<UnsavableCase> {};

TEST_P(UnsavableRun, ExitsOneSayingTheProgressWasNotSaved) {
    const UnsavableCase& c = GetParam();
    if (c.how == Unsavable::ReadOnlyFolder && ::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // The earlier save has to be written before the switch, which may take away write access to
    // the folder.
    if (c.previousSave) WriteSave({{"stageIndex", 1}, {"stageIsInitialized", true}});
    const std::string before = c.previousSave ? ReadFile(data.Path() / "prefs.json") : "";
    fs::path dataDir = data.Path();
    switch (c.how) {
        case Unsavable::DataDirIsAFile:
            // The data folder is replaced by a plain file inside the temporary folder, so no path
            // below it can be created.
            dataDir = data.Path() / "file";
            std::ofstream(dataDir) << "not a folder";
            break;
        case Unsavable::TemporaryFileBlocked:
            // A folder holds the name the temporary file needs, and opening a folder for writing
            // fails even for root.
            fs::create_directory(data.Path() / "prefs.json.tmp");
            break;
        case Unsavable::ReadOnlyFolder:
            // Read and search permission remain, so the run can still load the previous save, but
            // creating or renaming a file in the folder is refused.
            fs::permissions(data.Path(), fs::perms::owner_read | fs::perms::owner_exec);
            break;
    }

    const RunResult r = RunGame("--headless --data-dir " + dataDir.string() + " --seconds 2");
    // Write access returns before the checks, whatever their result, because deleting the folder's
    // contents needs it.
    fs::permissions(data.Path(), fs::perms::owner_all);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the progress was not saved"), std::string::npos) << r.out;
    // Only a save that is there may be said to be kept.
    EXPECT_EQ(r.out.find("previous") != std::string::npos, c.previousSave) << r.out;
    if (c.previousSave) {
        EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before) << "the previous save was touched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnsavableRun,
    ::testing::Values(UnsavableCase{"data_dir_is_a_file", Unsavable::DataDirIsAFile, false},
                      UnsavableCase{"temporary_file_blocked", Unsavable::TemporaryFileBlocked, false},
                      UnsavableCase{"temporary_file_blocked_with_a_save", Unsavable::TemporaryFileBlocked, true},
                      UnsavableCase{"read_only_folder_with_a_save", Unsavable::ReadOnlyFolder, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Removes one field from a card and expects the message to locate it. The message counts rows from
// one, so payload index 2 is reported as row 3.
TEST_F(GameRun, BadStageCardStopsStartUpNamingItsRowAndField) {
    WriteSave({{"stageIndex", 2}, {"stageIsInitialized", true}});
    const std::string before = ReadFile(data.Path() / "prefs.json");
    const fs::path resources = data.Path() / "content";
    fs::copy(fs::path(CRUSTLINE_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
    const fs::path cards = resources / "TextAssets/StageCards.json";
    auto doc = nlohmann::json::parse(ReadFile(cards));
    doc["payload"][2].erase("line");
    std::ofstream(cards) << doc.dump();

    const RunResult r = RunGame(Args("--seconds 1 --resources " + resources.string()));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("TextAssets/StageCards: row 3 (stageNumber 3): line is missing"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before) << "nothing saved over the progress";
}

// One damaged strings table. If entry is a string, it is the text of the whole file and key is not
// used; if it is an object, it takes the place of the entry under key.
struct BadStringsCase {
    const char* name;
    const char* key;
    nlohmann::json entry;  // null: the key is removed
    const char* mentions;
};

class BadStringsTable : public GameRun, public ::testing::WithParamInterface<BadStringsCase> {};

TEST_P(BadStringsTable, StopsStartUpNamingTheFileAndTheKey) {
    const BadStringsCase& c = GetParam();
    WriteSave({{"stageIndex", 1}, {"stageIsInitialized", true}});
    const std::string before = ReadFile(data.Path() / "prefs.json");
    const fs::path resources = data.Path() / "content";
    fs::copy(fs::path(CRUSTLINE_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
    const fs::path table = resources / "Strings/strings.json";
    if (c.entry.is_string()) {
        std::ofstream(table) << c.entry.get<std::string>();
    } else {
        auto doc = nlohmann::json::parse(ReadFile(table));
        doc["strings"][c.key] = c.entry;
        std::ofstream(table) << doc.dump();
    }

    const RunResult r = RunGame(Args("--seconds 1 --resources " + resources.string()));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("Strings/strings"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before) << "nothing saved over the progress";
}

// In placeholders_differ the English text has one {} and the Japanese none, so it is the
// comparison of the two that fails. The text of not_json ends with both its braces still open.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStringsTable,
    ::testing::Values(
        BadStringsCase{"without_japanese", "startPanel.tapToStart", {{"en", "Tap to start"}},
                       "key \"startPanel.tapToStart\": ja is missing"},
        BadStringsCase{"placeholders_differ", "balloon.level", {{"en", "LEVEL{}"}, {"ja", "レベル"}},
                       "key \"balloon.level\": the placeholders of ja"},
        BadStringsCase{"not_json", "", "{\"strings\": {", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRun, TheStateDocumentNamesTheLanguageAndTheShownTexts) {
    for (const char* language : {"en", "ja"}) {
        const fs::path dump = data.Path() / (std::string(language) + ".json");
        const RunResult r = RunGame(Args(std::string("--frames 30 --language ") + language + " --dump-state " + dump.string()));
        ASSERT_EQ(r.status, 0) << r.out;
        const auto state = nlohmann::json::parse(ReadFile(dump));
        EXPECT_EQ(state["language"], language);
        // Stays empty if the key is not among the shown texts, so a missing text fails the
        // comparison below just as a wrong language does.
        std::string tap;
        for (const auto& shown : state["texts"]) {
            if (shown["key"] == "startPanel.tapToStart") tap = shown["text"];
        }
        EXPECT_EQ(tap, std::string(language) == "ja" ? "タップでスタート" : "Tap to start") << state["texts"].dump();
    }
}

// The game inherits this process's environment, so the test changes its own variables, runs, and
// puts them back for the tests that follow.
TEST_F(GameRun, WithoutALanguageOptionTheSystemLocaleDecides) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LANGUAGE", "LC_ALL"}) {
        const char* value = std::getenv(name);
        // The value is copied, because the pointer from getenv may no longer be valid after setenv
        // or unsetenv.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    // LANGUAGE can outrank LC_ALL where both are read, so it is cleared to let the Japanese locale
    // decide.
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    const fs::path dump = data.Path() / "system.json";
    const RunResult r = RunGame(Args("--frames 2 --dump-state " + dump.string()));
    // Restored before the ASSERT below, which would leave the function on failure and skip this.
    for (const Saved& s : saved) {
        if (s.value) {
            setenv(s.name, s.value->c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["language"], "ja");
}

// args may hold the words SCRIPT or DATA, which the test replaces with real paths; the temporary
// folder does not exist yet when the cases are listed.
struct RefusedCase {
    const char* name;
    std::string args;
    const char* mentions;
};

class Refused : public GameRun, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, ExitsTwoWithOneLine) {
    const RefusedCase& c = GetParam();
    std::string args = c.args;
    if (args.find("SCRIPT") != std::string::npos) {
        const fs::path script = data.Path() / "script.txt";
        std::ofstream(script) << "0.5 down 0.5 0.5\n# fine so far\n1.0 jump 0.5\n";
        args.replace(args.find("SCRIPT"), 6, script.string());
    }
    if (const size_t at = args.find("DATA"); at != std::string::npos) args.replace(at, 4, data.Str());
    const RunResult r = RunGame(Args(args));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
}

// /dev/zero delivers bytes without end, so that script can be refused just by a limit on its size.
// Other cases use --seconds freely; in control_with_a_limit it is the pairing with --control that
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusedCase{"unknown_option", "--turbo", "--turbo"},
                      RefusedCase{"missing_value", "--seconds", "--seconds"},
                      RefusedCase{"malformed_script", "--seconds 1 --input-script SCRIPT", "line 3"},
                      RefusedCase{"control_with_a_limit", "--control --seconds 3", "--seconds"},
                      RefusedCase{"script_is_a_folder", "--seconds 1 --input-script DATA", "is a folder"},
                      RefusedCase{"script_never_ends", "--seconds 1 --input-script /dev/zero", "holds more than"},
                      RefusedCase{"empty_data_dir", "--seconds 1 --data-dir ''", "--data-dir"},
                      RefusedCase{"dump_into_a_folder", "--seconds 1 --dump-state DATA", "--dump-state"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever runs out of memory first (the C++ code, the physics library, the debug overlay), the run
// ends with exit 1 saying so: never a crash, never taken for bad content. The limits span from too
// little to load the libraries to enough to play. One hole is known: the system's stb_truetype, which
// bakes the development overlay's font, allocates with plain malloc and asserts on a null.
TEST(GameRunUnderAMemoryLimit, EndsSayingItIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than any of these limits";
#endif
    testing_support::TempDir data;
    // Counts the runs that did run out. Without it the test would pass even if each limit were
    // skipped or large enough.
    int outOfMemory = 0;
    for (int megabytes = 36; megabytes <= 72; megabytes += 2) {
        SCOPED_TRACE(megabytes);
        // ulimit -v counts in units of 1024 bytes, so 36 megabytes become 36 * 1024 = 36864.
        const RunResult r = RunGame("--headless --frames 30 --data-dir " + data.Str(),
                                    "ulimit -v " + std::to_string(megabytes * 1024));
        // The dynamic loader gave up before the game's own code began, so this limit says nothing
        // about it.
        if (r.out.find("error while loading shared libraries") != std::string::npos) continue;
        if (r.out.find("stb_truetype.h") != std::string::npos && r.out.find("Assertion") != std::string::npos) {
            continue;
        }
        // Status 1 has to come with the out of memory message. Any other status must be 0, so a
        // crash or status 2, which stands for bad content, fails here.
        if (r.status == 1) {
            EXPECT_NE(r.out.find("crustline: out of memory"), std::string::npos) << r.out;
            ++outOfMemory;
        } else {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("stage index 0"), std::string::npos) << r.out;
        }
    }
    EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to run out";
}

// Draws with the GL driver, so it carries the rendering label (see tests/CMakeLists.txt).
TEST(GameRunOffscreen, AScreenshotThatCannotBeWrittenFailsTheRun) {
    testing_support::TempDir data;
    // /dev/full opens normally but each write to it fails with the no space error, so the run has
    // to notice a failed write and not just a failed open.
    const RunResult r = RunGame("--offscreen --frames 2 --data-dir " + data.Str() + " --screenshot /dev/full");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
}

TEST(GameHelp, DescribesTheOptionsAndSucceeds) {
    const RunResult r = RunGame("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--input-script"), std::string::npos);
}

}  // namespace
