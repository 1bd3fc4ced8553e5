#pragma once
// The members of a JSON object file, read in time linear in its size, each kept as its own compact
// JSON text. The files in the data folder (prefs.json, settings.json) are objects whose members the
// game reads by name and whose other members (the player's, or a later version's) it writes back as
// they were. A tree of ordered JSON costs a scan of every member for each one added, so a file of
// 100,000 members took seconds to read and to write; and writing back a member by walking it nests
// a call per level. Kept as text, a member costs its bytes once, whatever it holds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonMember {
    std::string key;
    // The value as compact JSON, ready to be written back.
    std::string text;
    // The value itself when it is a string, number, bool or null; empty for an object or array.
    std::optional<nlohmann::json> scalar;
};

struct JsonMembers {
    // In file order; a key given twice keeps its first place and its last value, as JSON readers do.
    std::vector<JsonMember> members;
    // Why the text is not a readable object (not JSON, not an object, nested past MAX_JSON_DEPTH);
    // empty when it is.
    std::string fault;

    bool Readable() const { return fault.empty(); }
};

JsonMembers ReadJsonMembers(std::string_view text);

// Appends `text` as a JSON string. Text that is not valid UTF-8 has each bad byte written as
// U+FFFD, so one stray byte does not cost the whole file.
void AppendJsonString(std::string& out, std::string_view text);
// Appends the float in its shortest form that reads back as the same float ("0.1"); a value that
// is not finite is written as null, as JSON has no other way to say it.
void AppendJsonFloat(std::string& out, float value);

}  // namespace engine
