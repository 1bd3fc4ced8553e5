#include "engine/prefs/json_members.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/platform/json_depth.h"
#include "engine/platform/json_float.h"
#include "engine/platform/utf8.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Turns the parser's events back into compact JSON text for each member of the top object. The
// parser itself walks the text without recursion; so does this, so no depth costs stack.
class MemberWriter {
public:
    explicit MemberWriter(JsonMembers& result) : _result(result) {}

    bool null() { return Scalar(nullptr, "null"); }
    bool boolean(bool value) { return Scalar(value, value ? "true" : "false"); }
    bool number_integer(Json::number_integer_t value) { return Number(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Number(value); }
    // Written back as the JSON library writes a double, as the file was written before.
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Scalar(value, Json(value).dump()); }
    bool string(Json::string_t& value) {
        std::string text;
        AppendJsonString(text, value);
        return Scalar(std::move(value), text);
    }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(size_t) {
        if (_depth == 0) {
            ++_depth;
            return true;
        }
        return Open('{');
    }
    bool key(Json::string_t& key) {
        if (_depth == 1) {
            _key = std::move(key);
            return true;
        }
        Separate();
        AppendJsonString(Text(), key);
        Text() += ':';
        _afterKey = true;
        return true;
    }
    bool end_object() { return Close('}'); }
    bool start_array(size_t) {
        if (_depth == 0) return Fail("not an object");
        return Open('[');
    }
    bool end_array() { return Close(']'); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
        return Fail(std::string("not valid JSON: ") + error.what());
    }

private:
    std::string& Text() { return _member.text; }
    // A comma before every element but the first of its container.
    void Separate() {
        if (_afterKey) {
            _afterKey = false;
        } else if (_needComma) {
            Text() += ',';
        }
        _needComma = true;
    }
    template <class Value>
    bool Scalar(Value&& value, std::string_view text) {
        if (_depth == 0) return Fail("not an object");
        if (_depth == 1) {
            _member.text.assign(text);
            _member.scalar = Json(std::forward<Value>(value));
            Finish();
            return true;
        }
        Separate();
        Text() += text;
        return true;
    }
    template <class Integer>
    bool Number(Integer value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return Scalar(value, std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    bool Open(char bracket) {
        if (_depth >= MAX_JSON_DEPTH) return Fail("nested too deep");
        if (_depth > 1) Separate();
        else _member.text.clear(), _member.scalar.reset();
        Text() += bracket;
        _needComma = false;
        ++_depth;
        return true;
    }
    bool Close(char bracket) {
        --_depth;
        if (_depth == 0) return true;
        Text() += bracket;
        _needComma = true;
        if (_depth == 1) Finish();
        return true;
    }
    void Finish() {
        const auto [it, added] = _index.try_emplace(_key, _result.members.size());
        if (added) {
            _result.members.push_back(JsonMember{std::move(_key), std::move(_member.text), std::move(_member.scalar)});
        } else {
            JsonMember& earlier = _result.members[it->second];
            earlier.text = std::move(_member.text);
            earlier.scalar = std::move(_member.scalar);
        }
        _member = JsonMember{};
        _needComma = false;
    }
    bool Fail(std::string fault) {
        if (_result.fault.empty()) _result.fault = std::move(fault);
        return false;
    }

    JsonMembers& _result;
    std::unordered_map<std::string, size_t> _index;
    JsonMember _member;
    std::string _key;
    int _depth = 0;
    bool _needComma = false;
    bool _afterKey = false;
};

}  // namespace

JsonMembers ReadJsonMembers(std::string_view text) {
    JsonMembers result;
    MemberWriter writer(result);
    const bool parsed = Json::sax_parse(text, &writer);
    if (!parsed && result.fault.empty()) result.fault = "not valid JSON";
    if (!result.Readable()) result.members.clear();
    return result;
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        // The run of bytes that need nothing goes in at once: a save document is all of them.
        size_t plain = i;
        while (plain < text.size()) {
            const auto c = static_cast<uint8_t>(text[plain]);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
            ++plain;
        }
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte >= 0x80) {
            uint32_t codePoint = 0;
            const size_t length = DecodeUtf8(text.substr(i), codePoint);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 0xF];
                } else {
                    out += static_cast<char>(byte);
                }
        }
        ++i;
    }
    out += '"';
}

void AppendJsonFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The double the float's shortest text reads as (ShortestJsonNumber, as the tree writers store
    // it), formatted by the JSON library's own number writer, so that the text is byte for byte what
    // a tree of the same values dumps; it writes into a buffer of ours, allocating nothing.
    char text[64];
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, ShortestJsonNumber(value));
    out.append(text, static_cast<size_t>(end - text));
}

}  // namespace engine
