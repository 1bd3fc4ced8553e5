// The data folder as someone else may have left it: links where the game writes, files nested past
// any depth the game writes. The game plays on, writes only its own files, and crashes on none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/control_client.h"
#include "support/file_bytes.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ControlClient;
using testing_support::ReadAll;
using testing_support::RunGame;
using testing_support::WriteAll;

class HostileFiles : public ::testing::Test {
protected:
    testing_support::TempDir temp;
    fs::path Data() const { return temp.Path() / "data"; }
    void SetUp() override { fs::create_directories(Data()); }

    static void Tap(ControlClient& game, const nlohmann::json& at) {
        ASSERT_TRUE(at.is_array()) << at;
        testing_support::Tap(game, at);
    }
    // Plays two seconds (two saves) and changes one setting through the panel, as a player does.
    void PlayAndChangeASetting() {
        ControlClient game("headless", Data(), temp.Path() / "game.log");
        game.Send("step 130");
        Tap(game, game.Send("state")["settingsPanel"]["gear"]);
        Tap(game, game.Send("state")["settingsPanel"]["controls"]["shakeToggle"]);
        Tap(game, game.Send("state")["settingsPanel"]["controls"]["close"]);
        const nlohmann::json state = game.Send("state");
        EXPECT_EQ(state["settings"]["shake"], false) << state["settings"];
        game.Send("step 70");
        EXPECT_EQ(game.Quit(), 0) << ReadAll(temp.Path() / "game.log");
    }
};

// A link at a name the game writes would have the game write whatever it points to.
TEST_F(HostileFiles, LinksWhereTheGameWritesAreNeverWrittenThrough) {
    const std::vector<std::string> names = {"prefs.json.tmp", "prefs.json.bak.tmp", "settings.json.tmp",
                                            "analytics.jsonl", "prefs.json"};
    std::vector<fs::path> victims;
    for (const std::string& name : names) {
        const fs::path victim = temp.Path() / ("victim-of-" + name);
        WriteAll(victim, "the player's own file\n");
        fs::create_symlink(victim, Data() / name);
        victims.push_back(victim);
    }
    PlayAndChangeASetting();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(ReadAll(victims[i]), "the player's own file\n") << names[i] << " was written through";
    }
    // The game's own files are files of their own; a link is never left in the save's place.
    for (const char* own : {"prefs.json", "settings.json"}) {
        EXPECT_EQ(fs::symlink_status(Data() / own).type(), fs::file_type::regular) << own;
    }
    const auto prefs = nlohmann::json::parse(ReadAll(Data() / "prefs.json"), nullptr, false);
    EXPECT_TRUE(prefs.contains("PermanentStore")) << prefs;
    EXPECT_NE(ReadAll(temp.Path() / "game.log").find("analytics: cannot write"), std::string::npos);
}

struct DeepCase {
    const char* name;
    const char* member;  // the member nested deep
};

class DeepSettings : public HostileFiles, public ::testing::WithParamInterface<DeepCase> {};

// A member nested far past what the game writes was walked by recursion (in a warning, or when the
// file was written back) until the stack ran out. Such a file is set aside like any unreadable one.
TEST_P(DeepSettings, IsSetAsideAndTheGamePlaysOn) {
    const size_t depth = 60000;
    const std::string text = std::string(R"({"musicOn":true,")") + GetParam().member + "\":" + std::string(depth, '[') +
                             std::string(depth, ']') + "}";
    WriteAll(Data() / "settings.json", text);
    PlayAndChangeASetting();
    EXPECT_EQ(ReadAll(Data() / "settings.json.corrupt-1"), text);
    const auto settings = nlohmann::json::parse(ReadAll(Data() / "settings.json"), nullptr, false);
    EXPECT_EQ(settings["shake"], false) << settings;
}

INSTANTIATE_TEST_SUITE_P(Members, DeepSettings,
                         ::testing::Values(DeepCase{"known", "soundOn"}, DeepCase{"unknown", "later"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFiles, ASaveDocumentNestedPastTheLimitGoesOnFromTheBackup) {
    const size_t depth = 60000;
    const std::string deep = R"({"stageIndex":2,"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    WriteAll(Data() / "prefs.json", nlohmann::json{{"PermanentStore", deep}}.dump());
    WriteAll(Data() / "prefs.json.bak",
             nlohmann::json{{"PermanentStore", R"({"stageIndex":1,"stageIsInitialized":true})"}}.dump());
    const auto r = RunGame("--headless --seconds 1 --data-dir " + Data().string());
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("stage index 1"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_EQ(ReadAll(Data() / "PermanentStore.unread-1"), deep);
}

}  // namespace
