/*
 * Turns the pilot's intentions into text commands on the control link and keeps its picture of the
 * game current. Step advances the game and then calls Refresh, which replaces _state and updates
 * the statistics, the store timestamp and the observer. _pressed tracks the finger, so gestures
 * and waits can begin by letting go whatever came before.
 */
#include "pointer_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The link: the pilot's state document and its finger, over the --control client.

namespace autopilot {
namespace {

std::string Num(float v) {
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

}  // namespace

PointerPilot::PointerPilot(ControlClient& link, unsigned seed) : _link(link), _random(seed) {
    // BeginStage takes the stage index and start time from _state, so a state has to be read
    // first.
    Refresh();
    BeginStage();
}

void PointerPilot::BeginStage() {
    _stats = StageStats{};
    _machineUpgrades = 0;
    _stats.stageIndex = StageIndex();
    _stats.startTime = Time();
    // Comes after the index and start time are set, since it compares one and subtracts the other;
    // helpers already present get an arrival of 0.
    NoteHelpers();
}

void PointerPilot::Refresh() {
    _state = _link.SendOrThrow("state");
    if (!_state.contains("store") || !_state.contains("world")) {
        throw LinkLost("the game answered `state` without a state document: " + _state.dump());
    }
    NoteHelpers();
    // What the baker carries and has sold: helpers change the rest of the store on their own.
    if (std::string store = _state["store"]["player"].dump(); store != _lastStore) {
        _lastStore = std::move(store);
        // Moves only when the dumped record differs, so it marks when the backpack or sales last
        // changed.
        _lastStoreChange = Time();
    }
    // Written once per stage, and only while the document still shows the stage the statistics
    // belong to.
    if (_stats.clearTime < 0.0 && Cleared() && StageIndex() == _stats.stageIndex) _stats.clearTime = Time();
    if (_observer) _observer(_state);
}

void PointerPilot::Step(int frames) {
    (void)_link.SendOrThrow("step " + std::to_string(frames));
    Refresh();
}

void PointerPilot::Send(const std::string& command) { (void)_link.SendOrThrow(command); }

void PointerPilot::Press(float x, float y) {
    Send("down " + Num(x) + " " + Num(y));
    _pressed = true;
}

void PointerPilot::MovePointer(float x, float y) { Send("move " + Num(x) + " " + Num(y)); }

void PointerPilot::ReleasePointer() {
    // Makes a release without a press harmless, so callers need not know the finger's state.
    if (!_pressed) return;
    Send("up");
    _pressed = false;
}

void PointerPilot::Tap(float x, float y) {
    ReleasePointer();
    Press(x, y);
    // Gives the game a frame with the finger down before it lifts.
    Step(1);
    ReleasePointer();
    Step(1);
}

void PointerPilot::KitchenDrag(float fromX, float fromY, float toX, float toY) {
    ReleasePointer();
    Press(fromX, fromY);
    Step(2);
    constexpr int MOVES = 18;
    // Starting at 1 makes the last t exactly 1, so the drag ends on the target.
    for (int i = 1; i <= MOVES; ++i) {
        const float t = static_cast<float>(i) / MOVES;
        MovePointer(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        // Sent raw, without a Refresh, so _state stays as it was until the Step after the release.
        Send("step 1");
    }
    ReleasePointer();
    Step(1);
}

void PointerPilot::Wait(double seconds) {
    ReleasePointer();
    const double before = Time();
    // Rounds to whole frames but takes at least one: 0.5 s gives 30, 0.001 s gives 1.
    Step(std::max(1, static_cast<int>(std::lround(seconds / FRAME))));
    _stats.waitingSeconds += Time() - before;
}

void PointerPilot::WaitFor(const std::function<bool()>& done, double maxSeconds) {
    const double before = Time();
    // Checked only between steps of 30 frames, so a wait can overrun by up to one step; a
    // condition that already holds costs no step.
    const double until = Time() + maxSeconds;
    ReleasePointer();
    // Big steps: nothing the pilot does changes while it waits, so a state every half second is enough.
    while (!done() && Time() < until) Step(30);
    _stats.waitingSeconds += Time() - before;
}

}  // namespace autopilot
