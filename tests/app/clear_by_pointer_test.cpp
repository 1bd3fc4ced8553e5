// The first two stages played from a fresh save by pointer input alone, through --control, reading
// nothing but the state document: the whole loop has to work as a player meets it (harvest, the
// factory shop's steps, the mill, the factories, the counter), or the pilot runs out of time.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/pointer_pilot.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ControlClient;
using testing_support::PointerPilot;

TEST(ClearByPointer, TheFirstStageFromAFreshSaveAndTheSecondAfterIt) {
    testing_support::TempDir data;
    ControlClient game("headless", data.Path(), data.Path() / "log.txt");
    PointerPilot pilot(game);
    ASSERT_EQ(pilot.StageIndex(), 0) << pilot.State().dump();
    pilot.Step(30);

    const double start1 = pilot.Time();
    ASSERT_TRUE(pilot.PlayStage(900.0)) << "stage 1 not cleared in 15 minutes of game time; last state: "
                                        << pilot.State().dump();
    const double stage1 = pilot.Time() - start1;

    pilot.Wait(3.0);
    ASSERT_TRUE(pilot.ClosePanels()) << "the clear panel leads on";
    pilot.Wait(2.0);
    ASSERT_EQ(pilot.StageIndex(), 1) << pilot.State().dump();
    const double start2 = pilot.Time();
    ASSERT_TRUE(pilot.PlayStage(1800.0)) << "stage 2 not cleared in 30 minutes of game time; last state: "
                                         << pilot.State().dump();
    const double stage2 = pilot.Time() - start2;
    std::printf("[ cleared  ] stage 1 in %.1f s, stage 2 in %.1f s of game time\n", stage1, stage2);
    RecordProperty("stage1Seconds", static_cast<int>(stage1));
    RecordProperty("stage2Seconds", static_cast<int>(stage2));
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
