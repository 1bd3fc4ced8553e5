/*
 * Swaps spdlog's default logger for one that writes into a ring of 64 messages, and puts the
 * earlier logger back on destruction. Captures that overlap have to end in reverse order, since
 * each restores the logger it found.
 */
#pragma once
// Routes the log into memory for the life of the object, from `level` up.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    explicit LogCapture(spdlog::level::level_enum level = spdlog::level::warn)
        : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)), _previous(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", _sink);
        logger->set_level(level);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Past 64 messages the oldest ones are missing from the result.
    std::vector<std::string> Lines() const { return _sink->last_formatted(); }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
    std::shared_ptr<spdlog::logger> _previous;
};

}  // namespace testing_support
