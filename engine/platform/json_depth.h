#pragma once
// How deeply nested a JSON file the game reads may be. The game writes nothing deeper than a few
// levels; a file nested thousands deep can only be damaged or crafted, and anything that later walks
// it by recursion (writing it back, printing it) would overflow the stack. Every reader of a JSON
// file (the preference file, the save document, the settings, the content) refuses one nested deeper.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int MAX_JSON_DEPTH = 256;

class JsonTooDeep : public std::runtime_error {
public:
    JsonTooDeep() : std::runtime_error("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels") {}
};

// A parser callback for nlohmann::json::parse that keeps every value and throws JsonTooDeep as soon
// as the text nests past MAX_JSON_DEPTH:
//   nlohmann::json::parse(text, ThrowPastMaxDepth<nlohmann::json>())
template <class Json = nlohmann::json>
auto ThrowPastMaxDepth() {
    return [](int depth, typename Json::parse_event_t, Json&) {
        if (depth > MAX_JSON_DEPTH) throw JsonTooDeep();
        return true;
    };
}

}  // namespace engine
