/*
 * Turns save text into a bounded JSON tree, pulls typed fields out of that tree, and appends
 * scalar values as text. Parse streams the text through a builder that keeps arrays within a
 * length bound and stops at excessive nesting. The Read overloads then look a member up through
 * Member, check its kind and range, and assign the field only once the value has passed, so a
 * failed read leaves the field as it was. Failures go through WrongType, whose exception Guarded
 * can turn into a recorded fault. The AppendValue overloads are the leaves of the header's
 * AppendText and need no tree.
 */
#include "store/save_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/json_depth.h"
#include "engine/prefs/json_members.h"

namespace Store {

namespace SaveDocument {

// The result points into `object`, so it is usable only while that tree lives unchanged. A
// non-object throws a plain runtime_error, not WrongTypeError, so Guarded does not record it as a
// fault.
const nlohmann::json* Member(const nlohmann::json& object, const char* member) {
    if (!object.is_object())
        throw std::runtime_error(std::string("save document: expected an object around ") + member);
    const auto it = object.find(member);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The message must start with the member name: Guarded puts the path straight in front of it, so
// "tractor." and "isActive must be true or false" join into one readable fault.
void WrongType(const char* member, const char* expected) {
    throw WrongTypeError(std::string(member) + " must be " + expected);
}

namespace {

// Builds the document as nlohmann's own parser does, but drops the elements of any array past the
// bound (and everything inside them).
class BoundedDocumentBuilder {
public:
    using Json = nlohmann::json;

    BoundedDocumentBuilder(Json& root, size_t maxArrayLength) : _root(root), _maxArrayLength(maxArrayLength) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(value); }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(size_t) { return Open(Json::object()); }
    bool key(Json::string_t& key) {
        if (_skipping == 0) _key = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
        _error = error.what();
        return false;
    }

    const std::string& Error() const { return _error; }

private:
    // Where the next value goes; null when it is dropped.
    Json* Slot() {
        if (_skipping > 0) return nullptr;
        if (_open.empty()) return &_root;
        Json& parent = *_open.back();
        // A repeated key yields the same slot again, so the last value in the text wins.
        if (parent.is_object()) return &parent[_key];
        // With a bound of 2, the third element of [1,2,3] finds size 2 and gets no slot; the array
        // never grows past the bound.
        if (parent.size() >= _maxArrayLength) return nullptr;
        parent.push_back(nullptr);
        return &parent.back();
    }
    template <class Value>
    bool Add(Value&& value) {
        if (Json* slot = Slot()) *slot = Json(std::forward<Value>(value));
        return true;
    }
    // A container's address stays valid while it is open: only its own children are added meanwhile.
    bool Open(Json&& container) {
        // Nothing the game writes is nested more than a few levels; deeper is a damaged document,
        // which a walk by recursion (a message, a dump) must never meet.
        if (++_depth > engine::MAX_JSON_DEPTH) {
            // No parse_error call follows a stop made here, so the message has to be set before
            // returning false.
            _error = "nested deeper than " + std::to_string(engine::MAX_JSON_DEPTH) + " levels";
            return false;
        }
        Json* slot = Slot();
        if (!slot) {
            // Dropped containers are counted, not stored. With a bound of 2, [1,2,[3,[4]],5]
            // raises the count to 1 and then 2, the two closings bring it back to 0, and 5 is
            // dropped because the array is still full.
            ++_skipping;
            return true;
        }
        *slot = std::move(container);
        _open.push_back(slot);
        return true;
    }
    bool Close() {
        --_depth;
        if (_skipping > 0) {
            --_skipping;
        } else {
            // Only kept containers were pushed, so popping while skipping would close the wrong
            // parent.
            _open.pop_back();
        }
        return true;
    }

    Json& _root;
    const size_t _maxArrayLength;
    // The kept containers from the root down to the innermost open one; empty means the next value
    // is the root itself.
    std::vector<Json*> _open;
    Json::string_t _key;
    // Containers entered since the first dropped one.
    int _skipping = 0;
    // Counts dropped containers as well as kept ones, so the nesting limit also holds inside
    // skipped elements.
    int _depth = 0;
    std::string _error;
};

// Returns false without touching `out` when the value does not fit.
bool ToInt32(const nlohmann::json& value, int32_t& out) {
    // Must come before the signed case, because is_number_integer is also true for unsigned
    // values: 18446744073709551615 read as int64_t would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(value.get<uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(number);
        return true;
    }
    if (value.is_number_float()) {
        // Only integral values; a fraction or an out-of-range number is a broken document.
        const double number = value.get<double>();
        // 3.0 is accepted as 3 and 2.5 is refused. The range is tested before the cast, since
        // converting an out-of-range double to an integer is undefined.
        if (std::trunc(number) != number || number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

}  // namespace

nlohmann::json Parse(const std::string& text, size_t maxListLength) {
    nlohmann::json document;
    BoundedDocumentBuilder builder(document, maxListLength);
    if (!nlohmann::json::sax_parse(text, &builder)) {
        throw std::runtime_error("save document: not valid JSON: " +
                                 (builder.Error().empty() ? std::string("unreadable") : builder.Error()));
    }
    return document;
}

void Read(const nlohmann::json& object, const char* member, int32_t& out) {
    const nlohmann::json* value = Member(object, member);
    if (value && !ToInt32(*value, out)) WrongType(member, "a 32-bit integer");
}

void Read(const nlohmann::json& object, const char* member, float& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_number()) WrongType(member, "a number");
    // A number past a float's range would read as infinity, which the next save writes as null.
    const double number = value->get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too; 1e39 is
    // refused as too large.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        WrongType(member, "a number within a float's range");
    }
    out = static_cast<float>(number);
}

void Read(const nlohmann::json& object, const char* member, bool& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_boolean()) WrongType(member, "true or false");
    out = value->get<bool>();
}

void Read(const nlohmann::json& object, const char* member, std::vector<int32_t>& out, int32_t maxLength,
          const ReadContext& context) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_array()) WrongType(member, "an array of integers");
    // A negative bound is raised to 0 first, as the cast would otherwise make it a huge size. Five
    // elements with a bound of 3 give three entries; a shorter array is not padded.
    std::vector<int32_t> numbers(std::min(value->size(), static_cast<size_t>(std::max(maxLength, 0))), 0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (ToInt32((*value)[i], numbers[i])) continue;
        const std::string name = std::string(member) + "[" + std::to_string(i) + "]";
        // In a strict read this throws out of the function before `out` is assigned. When faults
        // are recorded the entry stays 0 and the loop goes on, noting for instance
        // "player.stock.pizzas[1] must be a 32-bit integer".
        Guarded(context, [&] { WrongType(name.c_str(), "a 32-bit integer"); });
    }
    out = std::move(numbers);
}

void AppendValue(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no check.
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendValue(std::string& out, bool value) {
    out += value ? "true" : "false";
}

void AppendValue(std::string& out, float value) {
    engine::AppendJsonFloat(out, value);
}

}  // namespace SaveDocument

}  // namespace Store
