#pragma once
// The test build's game under --control, through the autopilot's client (tools/autopilot).
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/control_client.h"

namespace testing_support {

class ControlClient : public autopilot::ControlClient {
public:
    // `mode` is "headless" or "offscreen". @warning throws std::runtime_error when the program cannot
    // be started.
    ControlClient(const std::string& mode, const std::filesystem::path& dataDir, const std::filesystem::path& log,
                  const std::vector<std::string>& extraArgs = {})
        : autopilot::ControlClient(CRUSTLINE_BINARY, mode, dataDir, log, extraArgs) {}
};

// A tap as a finger makes it, at `at` ([x, y] in viewport units, as the state document gives
// positions): down, a frame, up, two frames.
inline void Tap(ControlClient& game, const nlohmann::json& at) {
    game.Send("down " + at.at(0).dump() + " " + at.at(1).dump());
    game.Send("step 1");
    game.Send("up");
    game.Send("step 2");
}

}  // namespace testing_support
