#include "engine/platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::log {

void Setup(bool quiet) {
    // Set up again (a second run in one process) replaces the first logger.
    spdlog::drop("crustline");
    auto logger = spdlog::stderr_color_mt("crustline");
    logger->set_pattern("[%l] %v");
    logger->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    spdlog::set_default_logger(logger);
}

}  // namespace engine::log
