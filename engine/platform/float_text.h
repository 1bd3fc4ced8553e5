#pragma once
// The one place where floating-point numbers become text and text becomes numbers. Saves, the
// state document, input scripts and the command line all go through here, so that every build of
// the game (the desktop's libstdc++ and the browser's libc++, which has no floating-point
// std::to_chars / std::from_chars) writes and reads the same bytes.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The fewest digits that read back as the same value of the type given, in plain decimal notation
// (never an exponent): what std::to_chars(first, last, value, std::chars_format::fixed) writes.
// 0.1f -> "0.1", 1e21 -> "1000000000000000000000", 5e-7f -> "0.0000005", -0.0 -> "-0".
// Values that are not finite give "inf", "-inf", "nan" or "-nan".
std::string FloatText(double value);
std::string FloatText(float value);

// A whole word read as a number, as std::from_chars(first, last, value) reads one: an optional
// '-', digits with an optional '.', an optional exponent; "inf", "infinity" and "nan" in any case.
// No space, no '+', no hexadecimal, nothing after the number. Nothing when the word is not such a
// number or its value is beyond a double.
std::optional<double> ParseFloatText(std::string_view word);

}  // namespace engine
