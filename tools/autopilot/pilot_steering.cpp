#include <algorithm>
#include <cmath>

#include "pointer_pilot.h"

// Steering: a held drag toward a place, standing in an area while it takes, and walking an area in
// rows (sweeping a pickup area, mowing a garden).

namespace autopilot {

bool PointerPilot::WalkTo(Point target, double maxSeconds, float tolerance) {
    const double until = Time() + maxSeconds;
    // A building in the way holds the baker where it stands: after a moment without headway, step
    // aside (alternately left and right, further each time) and go on from there.
    Point lastAt = PlayerAt();
    double lastHeadway = Time();
    int detours = 0;
    if (!_pressed) {
        Press(ORIGIN_X, ORIGIN_Y);
        Step(1);  // the press lands in a frame of its own, so the drag starts where it went down
    }
    while (Time() < until) {
        const Point at = PlayerAt();
        const float dx = target.x - at.x;
        const float dz = target.z - at.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance <= tolerance) {
            ReleasePointer();
            Step(1);
            return true;
        }
        const auto& f = _state["camera"]["forward"];
        float fx = f[0].get<float>();
        float fz = f[2].get<float>();
        const float fl = std::sqrt(fx * fx + fz * fz);
        fx /= fl;
        fz /= fl;
        // Screen right is the ground forward turned a quarter to the right.
        const float along = dx * fx + dz * fz;
        const float across = dx * fz - dz * fx;
        const float length = std::sqrt(along * along + across * across);
        const float reach = DRAG_REACH * std::clamp(distance / 1.5f, 0.25f, 1.0f);
        MovePointer(ORIGIN_X + across / length * reach, ORIGIN_Y + along / length * reach);
        // Far off, the heading barely changes between looks: step longer, and look again near the end.
        // Most of the way at the speed the baker walks now barely overshoots (looks are what cost time).
        const auto& v = _state["player"]["velocity"];
        const float speed = std::max(5.0f, std::hypot(v[0].get<float>(), v[2].get<float>()));
        const int frames = std::clamp(static_cast<int>(distance / speed * 60.0f * 0.8f), 3, 40);
        Step(frames);
        const Point now = PlayerAt();
        if (std::hypot(now.x - lastAt.x, now.z - lastAt.z) > 0.25f) {
            lastAt = now;
            lastHeadway = Time();
        } else if (Time() - lastHeadway > 0.6 && !_detouring) {
            // Back off first: pressed into a corner, a step to the side alone runs into the other wall.
            const float side = (detours % 2 ? -1.0f : 1.0f) * (1.5f + 1.5f * static_cast<float>(detours / 2));
            const Point back{now.x - dx / distance * 1.2f, now.z - dz / distance * 1.2f};
            const Point aside{back.x + dz / distance * side, back.z - dx / distance * side};
            ++detours;
            _detouring = true;
            WalkTo(back, 1.5, 0.4f);
            WalkTo(aside, 3.0, 0.4f);
            _detouring = false;
            if (!_pressed) {
                Press(ORIGIN_X, ORIGIN_Y);
                Step(1);
            }
            lastAt = PlayerAt();
            lastHeadway = Time();
        }
    }
    ReleasePointer();
    return false;
}

void PointerPilot::StandIn(const nlohmann::json& area, const std::function<bool()>& done,
                           const std::function<int()>& progress, double quietSeconds, double maxSeconds) {
    WalkTo(Centre(area), 30.0, 0.3f);
    Wait(0.2);
    const double until = Time() + maxSeconds;
    int last = progress();
    double lastChange = Time();
    while (Time() < until && !done()) {
        Step(15);
        const int now = progress();
        if (now != last) {
            last = now;
            lastChange = Time();
        } else if (Time() - lastChange >= quietSeconds) {
            break;
        }
    }
}

void PointerPilot::WalkRows(const nlohmann::json& area, float inset, const std::function<bool()>& done) {
    const Point c = Centre(area);
    const float sx = area["size"][0].get<float>();
    const float sz = area["size"][1].get<float>();
    const int rows = std::max(1, static_cast<int>(std::ceil(sz / ROW_SPACING)));
    const float edge = sx * 0.5f - inset;
    for (int r = 0; r < rows; ++r) {
        const float z = c.z - sz * 0.5f + (r + 0.5f) * sz / rows;
        const float from = c.x + ((r % 2) ? edge : -edge);
        const float to = c.x + ((r % 2) ? -edge : edge);
        WalkTo({from, z}, 10.0, 0.3f);
        WalkTo({to, z}, 10.0, 0.3f);
        if (done && done()) break;
    }
}

void PointerPilot::Sweep(const nlohmann::json& area) {
    const int before = CarriedTotal();
    WalkRows(area, 0.0f, nullptr);
    Wait(0.5);  // the last items land on the back
    _stats.made += std::max(0, CarriedTotal() - before);
}

void PointerPilot::MowRows(const nlohmann::json& garden, int itemType, int wanted) {
    const int before = Carried(itemType);
    // A little inside the garden's ends: the baker turns there without leaving it.
    WalkRows(garden, 0.2f, [&] { return Carried(itemType) >= wanted || CarriedTotal() >= Capacity(); });
    Wait(0.3);
    _stats.harvested += std::max(0, Carried(itemType) - before);
}

}  // namespace autopilot
