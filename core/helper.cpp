#include "core/helper.h"

#include <array>
#include <cmath>
#include <locale>

#include "engine/platform/json_float.h"
#include "engine/platform/number_format.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

void Helper::DelayCoroutine(engine::Component& owner, float seconds, std::function<void()> callback) {
    owner.StartRoutine(seconds, std::move(callback));
}

void Helper::Reload(engine::Scene& scene) {
    // Killed at once, not at the end of the frame, so no tween of the old stage runs another step
    // or calls back into objects that are about to go.
    if (auto* tweens = scene.GetSystem<engine::TweenManager>()) tweens->KillAll();
    scene.RequestReload();
}

namespace {
struct SiRow {
    int64_t bound;
    int64_t divisor;
    char suffix;
};
constexpr std::array<SiRow, 4> SI_ROWS{{
    {1'000'000LL, 1'000LL, 'K'},
    {1'000'000'000LL, 1'000'000LL, 'M'},
    {1'000'000'000'000LL, 1'000'000'000LL, 'G'},
    {1'000'000'000'000'000LL, 1'000'000'000'000LL, 'T'},
}};

std::string Negated(std::string text) {
    text.insert(text.begin(), '-');
    return text;
}

// A value of at least 1000 with its row's suffix, or "undefined" past the last row. `tenthsOf`
// rounds the quotient once, after the row is chosen, so 999999 stays in the K row as "1000.0K".
template <class Value, class TenthsOf>
std::string Suffixed(Value value, TenthsOf tenthsOf) {
    for (const SiRow& row : SI_ROWS) {
        if (value < static_cast<Value>(row.bound)) {
            const int64_t tenths = tenthsOf(row.divisor);
            return fmt::format("{}{}{}{}", tenths / 10, engine::NumberFormat::DecimalPoint(), tenths % 10, row.suffix);
        }
    }
    return "undefined";
}
}  // namespace

std::string Helper::ToSiSuffixedString(int64_t value) {
    if (value < 0) {
        // -INT64_MIN overflows; it is far past the last row anyway.
        if (value == INT64_MIN) return "-undefined";
        return Negated(ToSiSuffixedString(-value));
    }
    if (value < 1000) return std::to_string(value);
    // Half away from zero in integers: tenths = (value * 10 + divisor / 2) / divisor.
    return Suffixed(value, [value](int64_t divisor) { return (value * 10 + divisor / 2) / divisor; });
}

std::string Helper::ToSiSuffixedString(double value) {
    if (value < 0) return Negated(ToSiSuffixedString(-value));
    if (value < 1000) return engine::NumberFormat::Decimal(value);
    return Suffixed(value, [value](int64_t divisor) {
        return static_cast<int64_t>(std::llround(static_cast<long double>(value) * 10.0L / static_cast<long double>(divisor)));
    });
}

std::string Helper::ToSiSuffixedString(float value) {
    if (value < 0) return Negated(ToSiSuffixedString(-value));
    // Formatted as the float it is: widening it first would print the double nearest to it.
    if (value < 1000) return engine::NumberFormat::Decimal(value);
    // The decimal a float stands for is its shortest text, so 1049.95f rounds as 1049.95 does.
    return ToSiSuffixedString(engine::ShortestJsonNumber(value));
}
