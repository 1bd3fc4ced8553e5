#pragma once
// The autopilot's pointer pilot (tools/autopilot), for tests that play the real program.
#include "autopilot/pointer_pilot.h"
#include "support/control_client.h"

namespace testing_support {
using autopilot::PointerPilot;
}  // namespace testing_support
