/*
 * Formats numbers for display with one group separator and one decimal point shared by the whole
 * process. InitFromEnvironment or Set replaces that pair, and each formatting call reads it
 * afresh, so text made earlier keeps its old separators. Until either changes them, the defaults
 * "," and "." apply.
 */
#include "engine/platform/number_format.h"

#include <locale>
#include <stdexcept>
#include <system_error>

#include "engine/platform/float_text.h"

namespace engine {

namespace {
struct Separators {
    std::string group = ",";
    std::string decimal = ".";
};
Separators& Current() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // the defaults.
    static Separators s;
    return s;
}
template <class Value>
std::string ShortestFixed(Value value) {
    if (value == 0) return "0";  // -0 too: a count shown as "-0" reads as a fault
    std::string out = FloatText(value);
    // Text without a point, such as "15" or "nan", passes through unchanged.
    if (const size_t dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, Current().decimal);
    return out;
}

}  // namespace

void NumberFormat::InitFromEnvironment() {
    try {
        const std::locale loc("");
        const auto& np = std::use_facet<std::numpunct<char>>(loc);
        // Both separators are taken together or not at all: a locale without grouping leaves the
        // decimal point alone too.
        if (!np.grouping().empty() && np.thousands_sep() != '\0') {
            Set(std::string(1, np.thousands_sep()), std::string(1, np.decimal_point()));
        }
    } catch (const std::runtime_error&) {
        // An unknown locale name in the environment: keep the defaults.
    }
}

void NumberFormat::Set(std::string groupSeparator, std::string decimalPoint) {
    Current().group = std::move(groupSeparator);
    Current().decimal = std::move(decimalPoint);
}

// The reference is to the shared string, so a later Set changes what the holder reads.
const std::string& NumberFormat::GroupSeparator() { return Current().group; }
const std::string& NumberFormat::DecimalPoint() { return Current().decimal; }

std::string NumberFormat::Decimal(double value) { return ShortestFixed(value); }
std::string NumberFormat::Decimal(float value) { return ShortestFixed(value); }

std::string NumberFormat::Grouped(int64_t value) {
    const bool negative = value < 0;
    // Work on the unsigned magnitude so INT64_MIN does not overflow.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        const size_t remaining = n - i - 1;
        // Counting the digits still to come puts groups in threes from the right: 1234567 gets a
        // separator after the 1 (6 left) and the 4 (3 left), and none after the last digit.
        if (remaining > 0 && remaining % 3 == 0) out += Current().group;
    }
    return negative ? "-" + out : out;
}

}  // namespace engine
