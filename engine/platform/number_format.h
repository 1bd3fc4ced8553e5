#pragma once
// Locale-aware numbers for the UI. The separators come from the user's locale when it defines
// digit grouping; the bare C/POSIX locale defines none, and a phone always groups, so then the
// game falls back to "1,234.5".
#include <cstdint>
#include <string>

namespace engine {

class NumberFormat {
public:
    // Reads the separators from the environment's locale (LC_ALL / LC_NUMERIC / LANG).
    static void InitFromEnvironment();
    static void Set(std::string groupSeparator, std::string decimalPoint);

    static const std::string& GroupSeparator();
    static const std::string& DecimalPoint();
    // 1500 -> "1,500"; -1234567 -> "-1,234,567".
    static std::string Grouped(int64_t value);
    // Plain decimal text with the fewest digits that read back as the same value of the type given,
    // never in exponent form, no grouping, the locale's decimal point: 0.1f -> "0.1" (not the
    // double nearest to it), 0.00001 -> "0.00001", 1e21 -> "1000000000000000000000", -0.0 -> "0".
    // @warning a value that is not finite gives "nan", "inf" or "-inf".
    static std::string Decimal(double value);
    static std::string Decimal(float value);
};

}  // namespace engine
