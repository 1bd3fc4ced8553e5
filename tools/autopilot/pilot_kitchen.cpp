/*
 * Taps panels away and plays the kitchen by drags, choosing each move from the current state.
 * PlayStage calls ClosePanels at the top of its loop and starts over on true, so errands begin
 * only once none of these panels is reported.
 */
#include <iterator>

#include "pointer_pilot.h"

// The panels between the stages and the make-pizza kitchen, played from the state's `panels` and
// `makePizza`.

namespace autopilot {

bool PointerPilot::ClosePanels() {
    const nlohmann::json& panels = _state["panels"];
    if (panels.value("makePizza", false)) {
        // The result is ignored: the tap below follows even when the kitchen ran out of time.
        PlayKitchen();
        Tap(0.5f, 0.22f);
        Wait(1.5);
        return true;
    }
    if (panels.value("gameClear", false)) {
        Tap(0.5f, 0.22f);
        Wait(1.5);
        return true;
    }
    if (panels.value("gameStart", false)) {
        Tap(0.5f, 0.5f);
        Wait(1.0);
        return true;
    }
    return false;
}

bool PointerPilot::PlayKitchen(double maxSeconds) {
    static constexpr float SPREAD[][2] = {{-0.16f, 0.05f}, {0.15f, 0.09f}, {0.0f, -0.12f}, {-0.1f, -0.14f},
                                          {0.14f, -0.06f}, {0.05f, 0.15f}, {-0.05f, 0.0f}, {0.1f, 0.02f}};
    const double until = Time() + maxSeconds;
    int piece = static_cast<int>(_random() % std::size(SPREAD));
    while (_state.contains("makePizza") && Time() < until) {
        const nlohmann::json& kitchen = _state["makePizza"];
        if (kitchen.value("nextButton", false)) return true;
        const float dx = kitchen["dough"][0].get<float>();
        const float dy = kitchen["dough"][1].get<float>();
        if (kitchen.value("step", 0) == 0) {
            const float px = kitchen["pin"][0].get<float>();
            const float py = kitchen["pin"][1].get<float>();
            // Ends as far beyond the dough as the pin starts before it: pin x 0.2 and dough x 0.5
            // give 0.8.
            KitchenDrag(px, py, 2 * dx - px, 2 * dy - py);
            continue;
        }
        bool dragged = false;
        for (const auto& selector : kitchen["selectors"]) {
            if (selector.value("remaining", 0) <= 0) continue;
            const float* spread = SPREAD[piece % std::size(SPREAD)];
            KitchenDrag(selector["position"][0].get<float>(), selector["position"][1].get<float>(), dx + spread[0],
                        dy + spread[1]);
            // Counts on across selectors, so eight drags in a row use eight different offsets.
            ++piece;
            dragged = true;
            break;
        }
        // Nothing left to drag, but no next button yet: let time pass before looking again.
        if (!dragged) Wait(0.25);
    }
    return false;
}

}  // namespace autopilot
