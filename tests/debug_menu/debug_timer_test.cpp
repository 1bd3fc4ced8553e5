// The play timer: its text, its count across reloads, and hiding it.
#include <gtest/gtest.h>

#include "debug_menu_fixture.h"

namespace debug_menu_tests {
namespace {

// Checks the time format directly, then runs the factory scene through simulated seconds and menu
// presses to compare the timer's total, stored value and text.
TEST(DebugTimerFormat, WholeSecondsWithUnpaddedHours) {
    // Fractions are cut, not rounded: 3725.9 s is 1 h, 2 min and 5.9 s, hence 1:02:05.
    const std::pair<double, const char*> cases[] = {
        {3725.9, "1:02:05"}, {59.0, "0:00:59"}, {36000.0, "10:00:00"}, {0.0, "0:00:00"}, {59.99, "0:00:59"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DebugMenu::DebugTimer::Format(seconds), text) << seconds;
}

class PlayTimer : public DebugMenuScene {};

TEST_F(PlayTimer, CountsGameTimeIntoTheStoredTotalAcrossReloads) {
    Load();
    harness.AdvanceSeconds(3.0);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(DebugMenu::DebugTimer::PLAYER_PREFS_KEY), 3.0f, 0.15f);
    Scene().RequestReload();
    harness.AdvanceSeconds(2.0);
    // "Current" starts again; "Total" goes on.
    EXPECT_NEAR(Timer().Total(), 5.0, 0.2);
    // With fractions cut, a count just short of 2 s reads 0:00:01, and a total just short of 5 s
    // reads 0:00:04.
    EXPECT_NE(Timer().timeText->text.find("Current: 0:00:01"), std::string::npos) << Timer().timeText->text;
    EXPECT_NE(Timer().timeText->text.find("Total: 0:00:04"), std::string::npos) << Timer().timeText->text;
}

TEST_F(PlayTimer, HiddenItKeepsCounting) {
    Load();
    OpenMenu();
    Press("Timer");
    EXPECT_FALSE(Timer().Shown());
    Press("Close");
    // Read after Close, because the open menu stops game time and this total with it.
    const double before = Timer().Total();
    harness.AdvanceSeconds(2.0);
    EXPECT_NEAR(Timer().Total() - before, 2.0, 0.05);
    OpenMenu();
    Press("Timer");
    EXPECT_TRUE(Timer().Shown());
}

}  // namespace
}  // namespace debug_menu_tests
