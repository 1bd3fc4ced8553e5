#pragma once
// How a run's host is set up, decided from the command line, the player's stored settings and
// whether a display is there: a pure function, so every combination can be checked in a table.
#include "app/command_line.h"
#include "engine/platform/host.h"
#include "game_objects/settings/player_settings.h"

namespace app {

struct HostPlan {
    // Everything but the per-frame hook, which belongs to the run.
    engine::HostOptions host;
    // A window was asked for but there is no display: the run plays headless instead.
    bool fellBack = false;
};

// A window opens at --window-size when given, else at the size the player left it; offscreen and
// headless pictures keep their fixed size. A window that fell back to headless, with no limit
// given, still ends (FALLBACK_SECONDS), so a terminal is not left hanging on a game nobody sees.
HostPlan PlanHost(const Options& options, const GameObjects::SettingsValues& stored, bool displayAvailable);

inline constexpr float FIXED_FRAME_TIME = 1.0f / 60.0f;
inline constexpr double FALLBACK_SECONDS = 60.0;

}  // namespace app
