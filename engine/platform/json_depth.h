#pragma once
// How deeply nested a JSON file the game reads may be. The game writes nothing deeper than a few
// levels; a file nested thousands deep can only be damaged or crafted, and anything that later walks
// it by recursion (writing it back, printing it) would overflow the stack. Every reader of a JSON
// file (the preference file, the save document, the settings, the content) refuses one nested deeper.
#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int MAX_JSON_DEPTH = 256;

// `text` parsed, or a discarded value when it is not valid JSON or is nested deeper than MAX_JSON_DEPTH.
// Sets `tooDeep` when that was the reason.
template <class Json = nlohmann::json>
Json ParseJsonWithinDepth(std::string_view text, bool& tooDeep) {
    tooDeep = false;
    const auto limitDepth = [&tooDeep](int depth, typename Json::parse_event_t, Json&) {
        if (depth > MAX_JSON_DEPTH) tooDeep = true;
        return !tooDeep;
    };
    Json document = Json::parse(text, limitDepth, false);
    if (tooDeep) return Json(Json::value_t::discarded);
    return document;
}

}  // namespace engine
