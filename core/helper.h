#pragma once
// Small utilities shared across the game.
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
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
    template <std::integral Integer>
        requires(!std::same_as<Integer, int64_t> && !std::same_as<Integer, bool>)
    static std::string ToSiSuffixedString(Integer value) {
        // Past INT64_MAX is past the last row anyway.
        if constexpr (std::is_unsigned_v<Integer> && sizeof(Integer) >= sizeof(int64_t)) {
            if (value > static_cast<Integer>(INT64_MAX)) return "undefined";
        }
        return ToSiSuffixedString(static_cast<int64_t>(value));
    }
    // Below 1000 the value's own decimal text: the fewest digits that read back as the same value of
    // the type passed, never in exponent form and never rounded (0.00001 -> "0.00001", 0.1f -> "0.1",
    // 12.25 -> "12.25"). From 1000 the quotient is rounded once, half away from zero, as the decimal
    // the value stands for. Not a number gives "undefined", like a value past the last row.
    static std::string ToSiSuffixedString(double value);
    static std::string ToSiSuffixedString(float value);
};
