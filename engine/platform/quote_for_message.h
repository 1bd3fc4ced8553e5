#pragma once
// Words taken from input files (a label in a content file, a word of an input script, a path given on
// the command line) end up in error messages that are printed to a terminal or a log. Printed raw, a
// stray escape sequence can rewrite the terminal, a NUL cuts the message where it is read as a C
// string, and a runaway value buries the line that names the fault.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t QUOTE_MAX_CHARACTERS = 40;
// Paths are longer than words but still come from outside.
inline constexpr size_t QUOTE_MAX_PATH_CHARACTERS = 160;

// `text` in double quotes, safe to print: at most `maxCharacters` characters (UTF-8 sequences count
// as one and are never split), followed by "..." after the closing quote when it was cut. Control
// characters, DEL, C1 controls and the bidirectional overrides are escaped (\n, \t, \r, \0, \x1b,
// \u{9b}, \u{202e}), as are '"' and '\\', and bytes that are not valid UTF-8 (\xff).
std::string QuoteForMessage(std::string_view text, size_t maxCharacters = QUOTE_MAX_CHARACTERS);

}  // namespace engine
