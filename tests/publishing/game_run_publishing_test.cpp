// The whole game with its publisher layer, run in-process as the command line runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "app/game_run.h"
#include "engine/resources/resources.h"
#include "publishing_fixture.h"

namespace publishing_tests {
namespace {

// Runs the whole application headless for a set number of game seconds and judges it by the two
// files it leaves: the state dump and the analytics lines. A test either uses the shipped
// resources or calls Resources first to get an edited copy, then hands that path to Run. Runs
// within one test share the data folder.
class GameWithPublishing : public ::testing::Test {
protected:
    // The resources root is global, so it is put back for later tests. The body runs before the
    // members are destroyed, so the root stops pointing into the content folder first.
    ~GameWithPublishing() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }

    // A copy of the shipped content with the publisher settings changed by `edit`.
    std::string Resources(const std::function<void(nlohmann::json&)>& edit) {
        const auto shipped = std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources";
        // A recursive copy without an overwrite option throws on files that already exist, so call
        // this at most once per test.
        std::filesystem::copy(shipped, content.Path(), std::filesystem::copy_options::recursive);
        const auto file = content.Path() / "VandrelPublishing" / "VandrelPublishingSettings.json";
        // The temporary stream closes at the end of this statement, before the same file is opened
        // for writing below.
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(file));
        edit(settings);
        std::ofstream(file) << settings.dump(2);
        return content.Str();
    }
    nlohmann::json Run(double seconds, const std::string& resources) {
        app::Options options;
        options.mode = app::RunMode::Headless;
        options.seconds = seconds;
        options.dataDir = data.Str();
        options.resourcesDir = resources;
        options.dumpState = (data.Path() / "state.json").string();
        std::ostringstream out, err;
        // A failed run shows what it wrote to its error stream.
        EXPECT_EQ(app::Run(options, out, err), 0) << err.str();
        return nlohmann::json::parse(std::ifstream(data.Path() / "state.json"));
    }
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> lines;
        std::ifstream file(data.Path() / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    testing_support::TempDir data;
    testing_support::TempDir content;
};

TEST_F(GameWithPublishing, TheDefaultBuildShowsNoAdsAndWritesItsAnalyticsFile) {
    const auto state = Run(20.0, (std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources").string());
    const auto& publishing = state["publishing"];
    EXPECT_EQ(publishing["provider"], "none");
    EXPECT_EQ(publishing["interstitial"]["state"], "waitingToRetry");
    // The waits double from 2 s, so after the failure at 14 s the next load is due at 30 s, and a
    // 20 s run ends while waiting.
    EXPECT_EQ(publishing["interstitial"]["retryAttempt"], 4);  // failures at 0, 2, 6 and 14 s
    EXPECT_EQ(publishing["banner"]["shown"], false);
    EXPECT_EQ(publishing["analyticsQueue"], 0);
    EXPECT_GT(publishing["adTimer"]["interval"].get<double>(), 0.0);
    const auto lines = Analytics();
    // Failed loads leave no line of their own, so the session start stands alone.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["category"], "session");
}

TEST_F(GameWithPublishing, HouseAdsShowInterstitialsOnTheTimer) {
    const auto resources = Resources([](nlohmann::json& s) {
        s["adProvider"] = "house";
        s["adTimer"]["interval"] = 4;
    });
    const auto state = Run(5.0, resources);
    EXPECT_EQ(state["publishing"]["provider"], "house");
    // The timer fires at 4 s and nobody closes the ad, so it is still up when the run ends at 5 s.
    EXPECT_EQ(state["publishing"]["interstitial"]["state"], "showing");
    EXPECT_EQ(state["publishing"]["banner"]["shown"], true);
    std::vector<std::string> shown;
    for (const auto& line : Analytics()) {
        if (line["category"] == "ad") shown.push_back(line["adType"]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"banner", "interstitial"}));
}

// Runs repeat: the same run writes the same analytics file.
TEST_F(GameWithPublishing, TwoRunsWriteTheSameAnalytics) {
    const auto resources = Resources([](nlohmann::json& s) {
        s["adProvider"] = "house";
        s["adTimer"]["interval"] = 2;
    });
    Run(3.0, resources);
    const auto first = Analytics();
    // Leaves the second run to write its file from nothing, so the comparison is between two
    // complete files, time stamps included.
    std::filesystem::remove(data.Path() / "analytics.jsonl");
    Run(3.0, resources);
    EXPECT_EQ(Analytics(), first);
}

}  // namespace
}  // namespace publishing_tests
