#pragma once
// The save document: every state record as a JSON object whose members are its fields in the order
// of the record's field list (Fields), base-record fields first. One generic writer and one generic
// reader walk that list, so no record names its fields twice.
//
// Reading is strict about types (a wrong type throws naming the member) and leaves a member that is
// absent or null at the field's constructed value, which is what the repair rules of the store rely on.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/json_float.h"
#include "store/list_length.h"

namespace Store {

namespace SaveDocument {

// Accepts any field, so that the presence of a record's field list can be checked.
struct AnyField {
    template <class... Args>
    void operator()(const char*, Args&&...) const {}
};

}  // namespace SaveDocument

// A record saved through its field list: `static void Fields(Self& self, Visitor&& visit)` calling
// visit("name", self.member) for every saved field in save order.
template <class T>
concept SavedRecord = requires(T& record) { T::Fields(record, SaveDocument::AnyField{}); };

namespace SaveDocument {

// Writers for one field's value. Floats are written in their shortest form, so 0.1f is "0.1".
inline nlohmann::ordered_json Write(int32_t value) { return value; }
inline nlohmann::ordered_json Write(bool value) { return value; }
inline nlohmann::ordered_json Write(float value) { return engine::ShortestJsonNumber(value); }
template <SavedRecord Record>
nlohmann::ordered_json Write(const Record& record);
inline nlohmann::ordered_json Write(const std::vector<int32_t>& list) { return list; }
template <SavedRecord Record>
nlohmann::ordered_json Write(const std::vector<Record>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    array.get_ref<nlohmann::ordered_json::array_t&>().reserve(list.size());
    for (const Record& element : list) array.push_back(Write(element));
    return array;
}
template <SavedRecord Record>
nlohmann::ordered_json Write(const Record& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A list field also names what bounds its length; that matters only when reading.
    Record::Fields(record, [&object](const char* member, const auto& field, auto...) { object[member] = Write(field); });
    return object;
}

// The document in `text`, with no array longer than `maxListLength`: later elements are passed over
// as the text is parsed, so an overlong list costs the time to scan it but never the memory of it.
// @warning throws std::runtime_error when the text is not valid JSON.
nlohmann::json Parse(const std::string& text, size_t maxListLength);

// The member, or null when `object` lacks it or holds null. @warning throws when `object` is not an object.
const nlohmann::json* Member(const nlohmann::json& object, const char* member);
[[noreturn]] void WrongType(const char* member, const char* expected);

// Readers for one member of `object`: absent or null leaves `out` as it is. A list keeps at most
// `maxLength` entries; those past it are not read at all.
// @warning each throws std::runtime_error naming the member when it has the wrong type (or an integer
// does not fit 32 bits).
void Read(const nlohmann::json& object, const char* member, int32_t& out);
void Read(const nlohmann::json& object, const char* member, float& out);
void Read(const nlohmann::json& object, const char* member, bool& out);
void Read(const nlohmann::json& object, const char* member, std::vector<int32_t>& out, int32_t maxLength);

// Every field of `record` from the members of `object`, which must be an object.
template <SavedRecord Record>
void ReadFields(const nlohmann::json& object, Record& record, const ListLimits& limits);

template <SavedRecord Record>
void Read(const nlohmann::json& object, const char* member, Record& out, const ListLimits& limits) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_object()) WrongType(member, "an object");
    ReadFields(*value, out, limits);
}

template <SavedRecord Record>
void Read(const nlohmann::json& object, const char* member, std::vector<Record>& out, int32_t maxLength,
          const ListLimits& limits) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_array()) WrongType(member, "an array of objects");
    const size_t count = std::min(value->size(), static_cast<size_t>(std::max(maxLength, 0)));
    std::vector<Record> records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& element = (*value)[i];
        if (!element.is_object()) WrongType(member, "an array of objects");
        Record record{};
        ReadFields(element, record, limits);
        records.push_back(std::move(record));
    }
    out = std::move(records);
}

// Reads each field it is shown from the member of the same name. A list field must name what bounds
// its length, so one added later cannot be read unbounded.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, const ListLimits& limits) : _object(object), _limits(limits) {}

    template <class Field>
    void operator()(const char* member, Field& field) const {
        if constexpr (SavedRecord<Field>) {
            Read(_object, member, field, _limits);
        } else {
            Read(_object, member, field);
        }
    }
    void operator()(const char* member, std::vector<int32_t>& list, ListLength length) const {
        Read(_object, member, list, _limits.Of(length));
    }
    template <SavedRecord Record>
    void operator()(const char* member, std::vector<Record>& list, ListLength length) const {
        Read(_object, member, list, _limits.Of(length), _limits);
    }

private:
    const nlohmann::json& _object;
    const ListLimits& _limits;
};

template <SavedRecord Record>
void ReadFields(const nlohmann::json& object, Record& record, const ListLimits& limits) {
    Record::Fields(record, FieldReader(object, limits));
}

}  // namespace SaveDocument

template <SavedRecord Record>
void to_json(nlohmann::ordered_json& json, const Record& value) {
    json = SaveDocument::Write(value);
}

// Lists longer than `limits` gives them are cut to that length.
// @warning throws std::runtime_error naming the member when a present member has the wrong type.
template <SavedRecord Record>
void from_json(const nlohmann::json& json, Record& value, const ListLimits& limits) {
    if (!json.is_object()) throw std::runtime_error("save document: expected an object");
    SaveDocument::ReadFields(json, value, limits);
}

}  // namespace Store
