// Stages played by a player who does nothing but follow the guide: walk along the arrow (the state
// document's `guide.path`) to `guide.position` and stand there. The guide must always lead somewhere useful: each stage
// clears, and the baker never stands where the guide points for long while nothing changes (a dead
// end shows as the store standing still under a guide that points on). Stages 1 to 3 are played
// from a fresh save, in the first of them the baker never waiting by a bare field; each later stage
// from its start as a player arrives there (the kitchen first, the mill kept, all else to buy).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "support/pointer_pilot.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ControlClient;
using testing_support::PointerPilot;

constexpr double DEAD_END_SECONDS = 45.0;

struct StageRun {
    bool cleared = false;
    double seconds = 0.0;
    double longestStandstill = 0.0;  // game time with the store unchanged while the guide pointed
    std::string stuckAt;             // the guide's step when the longest standstill ended
    double longestWheatWait = 0.0;   // the longest of them with the guide at a field: no wheat to take
    std::map<std::string, int> steps;
};

// Follows the guide through one stage; panels are tapped through as a player does.
StageRun FollowGuide(PointerPilot& pilot, double maxSeconds) {
    StageRun run;
    const double start = pilot.Time();
    std::string lastStore = pilot.State()["store"].dump();
    double lastChange = pilot.Time();
    std::string lastStep;
    while (!pilot.Cleared() && pilot.Time() - start < maxSeconds) {
        if (pilot.ClosePanels()) {
            lastChange = pilot.Time();
            continue;
        }
        const nlohmann::json guide = pilot.State().value("guide", nlohmann::json());
        if (guide.is_object()) {
            const std::string step = guide["step"].get<std::string>();
            if (step != lastStep) ++run.steps[step];
            lastStep = step;
            // Along the arrow: to its next corner, or to the place.
            const nlohmann::json& points = guide["path"]["points"];
            const nlohmann::json& next = points.size() >= 2 ? points[1] : guide["position"];
            const PointerPilot::Point at{next[0].get<float>(), next[2].get<float>()};
            pilot.WalkTo(at, 10.0, 0.35f);
        }
        pilot.Wait(0.4);
        if (std::string store = pilot.State()["store"].dump(); store != lastStore) {
            lastStore = std::move(store);
            lastChange = pilot.Time();
        } else {
            const double still = pilot.Time() - lastChange;
            if (still > run.longestStandstill) {
                run.longestStandstill = still;
                run.stuckAt = guide.dump();
            }
            if (guide.is_object() && guide["step"] == "harvest")
                run.longestWheatWait = std::max(run.longestWheatWait, still);
        }
        if (run.longestStandstill > DEAD_END_SECONDS) break;
    }
    run.cleared = pilot.Cleared();
    run.seconds = pilot.Time() - start;
    return run;
}

// Follows the guide through the stage `stage` shows now, prints the run and judges it: cleared,
// with no dead end on the way.
StageRun PlayStageByTheGuide(PointerPilot& pilot, int stage, double maxSeconds) {
    const StageRun run = FollowGuide(pilot, maxSeconds);
    std::string steps;
    for (const auto& [step, times] : run.steps) steps += " " + step + "=" + std::to_string(times);
    std::printf("[ guided   ] stage %d: %s in %.0f s, longest standstill %.1f s, steps:%s\n", stage + 1,
                run.cleared ? "cleared" : "NOT cleared", run.seconds, run.longestStandstill, steps.c_str());
    EXPECT_TRUE(run.cleared) << "stage " << stage + 1 << " not cleared by the guide; longest standstill "
                             << run.longestStandstill << " s at " << run.stuckAt
                             << "; last state: " << pilot.State().dump();
    EXPECT_LT(run.longestStandstill, DEAD_END_SECONDS) << run.stuckAt;
    return run;
}

TEST(GuidedPlay, FollowingOnlyTheGuideClearsStagesOneToThree) {
    testing_support::TempDir data;
    ControlClient game("headless", data.Path(), data.Path() / "log.txt");
    PointerPilot pilot(game);
    ASSERT_EQ(pilot.StageIndex(), 0) << pilot.State().dump();
    pilot.Step(30);
    for (int stage = 0; stage < 3; ++stage) {
        ASSERT_EQ(pilot.StageIndex(), stage) << pilot.State().dump();
        const StageRun run = PlayStageByTheGuide(pilot, stage, 1800.0);
        if (!run.cleared) return;
        // A newcomer's first minute: never a wait for wheat to regrow.
        if (stage == 0) {
            EXPECT_LE(run.longestWheatWait, 5.0);
        }
        pilot.Wait(3.0);
        ASSERT_TRUE(pilot.ClosePanels()) << "the clear panel leads on";
        pilot.Wait(2.0);
    }
    EXPECT_EQ(game.Quit(), 0);
}

class GuidedPlayFromTheStart : public testing::TestWithParam<int> {};

TEST_P(GuidedPlayFromTheStart, FollowingOnlyTheGuideClearsTheStage) {
    const int stage = GetParam();
    testing_support::TempDir data;
    const nlohmann::json save = {{"stageIndex", stage}, {"stageIsInitialized", false}, {"mill", {{"isActive", true}}}};
    std::ofstream(data.Path() / "prefs.json") << nlohmann::json{{"PermanentStore", save.dump()}}.dump();
    ControlClient game("headless", data.Path(), data.Path() / "log.txt");
    PointerPilot pilot(game);
    ASSERT_EQ(pilot.StageIndex(), stage) << pilot.State().dump();
    pilot.Step(30);
    if (PlayStageByTheGuide(pilot, stage, 2400.0).cleared) {
        EXPECT_EQ(game.Quit(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(LaterStages, GuidedPlayFromTheStart, testing::Values(3, 4, 5, 6),
                         [](const auto& info) { return "Stage" + std::to_string(info.param + 1); });

}  // namespace
