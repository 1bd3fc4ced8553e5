#include "app/host_plan.h"

#include "engine/math/random.h"

namespace app {

namespace {

engine::HostMode HostModeOf(RunMode mode) {
    switch (mode) {
        case RunMode::Window:
            return engine::HostMode::Window;
        case RunMode::Offscreen:
            return engine::HostMode::Offscreen;
        case RunMode::Headless:
            return engine::HostMode::Headless;
    }
    return engine::HostMode::Headless;
}

}  // namespace

HostPlan PlanHost(const Options& options, const GameObjects::SettingsValues& stored, bool displayAvailable) {
    HostPlan plan;
    engine::HostOptions& host = plan.host;
    host.mode = HostModeOf(options.mode);
    if (host.mode == engine::HostMode::Window && !displayAvailable) {
        host.mode = engine::HostMode::Headless;
        plan.fellBack = true;
    }
    const bool window = host.mode == engine::HostMode::Window;
    host.width = window && !options.windowSizeGiven ? stored.windowWidth : options.width;
    host.height = window && !options.windowSizeGiven ? stored.windowHeight : options.height;
    host.frameRateCap = stored.frameRateCap;
    host.frames = options.frames ? static_cast<int>(*options.frames) : 0;
    host.seconds = options.seconds.value_or(0.0);
    if (plan.fellBack && !options.frames && !options.seconds) host.seconds = FALLBACK_SECONDS;
    host.fixedFrameTime = FIXED_FRAME_TIME;
    // A window under the control (only the browser's page has one: the command line refuses it) is
    // stepped like an offscreen run, so the same commands play the same game there.
    if (window && options.control) {
        host.fixedFrameTimeInWindow = true;
        host.seed = engine::Random::DEFAULT_SEED;
    }
    host.readsFrames = !options.screenshot.empty() || options.control;
    host.audio = true;  // window and offscreen runs; a headless run never opens a device
    return plan;
}

}  // namespace app
