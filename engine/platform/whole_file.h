#pragma once
// Whole files named from outside the game: an input script read in, a screenshot or a state dump
// written out. A name can point anywhere: at a folder, at a device that never ends (/dev/zero) or
// that takes nothing (/dev/full), at a full disk. Reading is bounded and writing checks every write
// and the close, so each of these is a failure that says so rather than a hang, a few gigabytes of
// memory, or a file that is silently short.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The bytes of `path`, which holds at most `maxBytes`.
// @warning throws std::runtime_error, naming the path quoted for printing and the reason, when it
// is a folder, cannot be opened or read, or holds more than `maxBytes`.
std::string ReadWholeFile(const std::filesystem::path& path, size_t maxBytes);

// Writes `bytes` to `path`, created or emptied first. The reason it failed ("cannot write "/x":
// No space left on device"), or empty when every byte was written and the file closed.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
