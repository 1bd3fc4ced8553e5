#pragma once
// The engine log: spdlog with info, warning and error levels.
#include <spdlog/spdlog.h>

namespace engine::log {

template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::error(fmt, std::forward<Args>(args)...);
}

// Sends the log to standard error with a short pattern; `quiet` keeps only warnings and errors.
void Setup(bool quiet);

}  // namespace engine::log
