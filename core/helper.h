#pragma once
// Small utilities shared across the game.
#include <cstdint>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/platform/build_flags.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
class Component;
class Scene;
}  // namespace engine

class Helper {
public:
    // Waits `seconds` of scaled game time on `owner`, then calls `callback` once; skipped when the
    // owner's object is destroyed or deactivated first.
    static void DelayCoroutine(engine::Component& owner, float seconds, std::function<void()> callback);

    // Kills every tween without completing it, then reloads the scene at the end of the frame.
    static void Reload(engine::Scene& scene);

    // Development builds only: the values as text, joined with ", ".
    template <class... Args>
    static void Log(const Args&... values) {
        if constexpr (engine::IS_DEVELOPMENT_BUILD) {
            std::string line;
            ((line += (line.empty() ? "" : ", ") + fmt::format("{}", values)), ...);
            engine::log::Info("{}", line);
        }
    }

    // The nearest ancestor of `transform` (not `transform` itself) carrying a T, or null.
    template <class T>
    static T* FindLowestAncestor(const engine::Transform& transform) {
        for (engine::Transform* t = transform.Parent(); t; t = t->Parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // 999 -> "999", 1500 -> "1.5K", 999999 -> "1000.0K", 10^15 -> "undefined". Exact: the quotient is
    // rounded half away from zero in integer arithmetic, and the decimal point is the locale's.
    static std::string ToSiSuffixedString(int64_t value);
    // Values below 1000 keep their fractional digits as given (shortest form, no rounding).
    static std::string ToSiSuffixedString(double value);
};
