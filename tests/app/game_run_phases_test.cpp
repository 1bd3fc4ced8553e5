// The run's phases as a browser's main loop drives them: Start once, Frame until it says stop (each
// call one frame, never a loop), Finish once; and --control one command line at a time.
#include "app/game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>

#include "engine/resources/resources.h"
#include "support/temp_dir.h"

namespace {

class GameRunPhases : public ::testing::Test {
protected:
    // The resource root is shared by the whole process, so it is put back to the default for
    // whichever test runs next.
    ~GameRunPhases() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }

    // Options are filled in directly, without ParseCommandLine, so modeGiven has to be set by hand
    // along with the mode.
    app::Options Headless() {
        app::Options options;
        options.mode = app::RunMode::Headless;
        options.modeGiven = true;
        options.dataDir = data.Str();
        options.resourcesDir = (std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources").string();
        return options;
    }
    // Start yields either a run or an exit status. ADD_FAILURE is used because ASSERT macros need
    // a function returning void; callers therefore check for nullptr themselves.
    std::unique_ptr<app::GameRun> Start(const app::Options& options) {
        auto started = app::GameRun::Start(options, out, err);
        if (const int* status = std::get_if<int>(&started)) {
            ADD_FAILURE() << "the run did not start: " << *status << " " << err.str();
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<app::GameRun>>(started));
    }
    // An answer that is not JSON makes parse throw, which fails the test.
    static nlohmann::json Answer(app::GameRun& run, const std::string& line) {
        return nlohmann::json::parse(run.Control(line));
    }

    testing_support::TempDir data;
    // Members of the fixture, so they outlive the run, which each test holds as a local.
    std::ostringstream out, err;
};

TEST_F(GameRunPhases, EachFrameCallRunsOneFrameUntilTheLimitThenFinishSaves) {
    app::Options options = Headless();
    options.frames = 5;
    options.dumpState = (data.Path() / "state.json").string();
    const std::unique_ptr<app::GameRun> run = Start(options);
    ASSERT_TRUE(run);
    // Counts the calls so that a run ignoring its limit of 5 fails at 100 instead of looping
    // forever.
    int frames = 0;
    while (run->Frame()) ASSERT_LT(++frames, 100) << "the limit did not stop the frames";
    EXPECT_FALSE(run->Frame()) << "once stopped, it stays stopped";
    EXPECT_EQ(run->Finish(), 0) << err.str();
    EXPECT_NE(out.str().find("stage index 0"), std::string::npos) << out.str();
    // Read after Finish has returned, as is the check for prefs.json.
    const nlohmann::json state = nlohmann::json::parse(std::ifstream(data.Path() / "state.json"));
    EXPECT_NEAR(state["time"].get<double>(), 5.0 / 60.0, 1e-6) << "five frames of the fixed step, no more";
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.json"));
}

TEST_F(GameRunPhases, ControlAnswersOneLineAtATimeAndStepsThroughTheFrames) {
    app::Options options = Headless();
    options.control = true;
    const std::unique_ptr<app::GameRun> run = Start(options);
    ASSERT_TRUE(run);
    const nlohmann::json stepped = Answer(*run, "step 30");
    // 30 frames of 1/60 s. If the answer has no time, the default of -1 fails the check.
    EXPECT_NEAR(stepped.value("time", -1.0), 0.5, 1e-6) << stepped;
    EXPECT_EQ(Answer(*run, "state")["stageIndex"], 0);
    EXPECT_TRUE(Answer(*run, "jump").contains("error"));
    // Checked after the unknown command as well: an error must not end the session, and only quit
    // does so here.
    EXPECT_FALSE(run->ControlEnded());
    EXPECT_EQ(Answer(*run, "quit"), nlohmann::json::parse(R"({"ok":true})"));
    EXPECT_TRUE(run->ControlEnded());
    EXPECT_TRUE(Answer(*run, "step 1").contains("error")) << "nothing runs after quit";
    EXPECT_EQ(run->Finish(), 0) << err.str();
    // Without control the summary goes to out, as in the test above. With it, the summary moves to
    // err, so a program reading the answers does not meet a line that is not JSON.
    EXPECT_EQ(out.str(), "") << "standard output belongs to the answers";
    EXPECT_NE(err.str().find("stage index 0"), std::string::npos);
}

}  // namespace
