#pragma once
// The save document: every state record as a JSON object whose members are its fields in the order
// of the record's field list (Fields), base-record fields first. One generic writer and one generic
// reader walk that list, so no record names its fields twice.
//
// Reading leaves a member that is absent or null at the field's constructed value, which is what the
// repair rules of the store rely on. A member of the wrong kind either throws naming it (a strict
// read) or, when the read records faults, keeps its constructed value while every other member is read.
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
// @warning throws std::runtime_error when the text is not valid JSON or is nested deeper than
// engine::MAX_JSON_DEPTH.
nlohmann::json Parse(const std::string& text, size_t maxListLength);

// Appends the document of `record` to `out` as compact JSON text, byte for byte what Write(record)
// dumps to, without building the tree: the save made every second costs its bytes and, once `out`
// has grown to them, no allocation.
template <SavedRecord Record>
void AppendText(std::string& out, const Record& record);

// A member that is present but of the wrong kind. Reading goes on past it: the field keeps its
// constructed value and the member's path ("tractor.isActive") joins the faults of the read.
class WrongTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The member, or null when `object` lacks it or holds null. @warning throws when `object` is not an object.
const nlohmann::json* Member(const nlohmann::json& object, const char* member);
[[noreturn]] void WrongType(const char* member, const char* expected);

// What a read found that it could not use, by path, and why ("tractor.isActive must be true or false").
struct ReadFaults {
    std::vector<std::string> members;
};

// Where a read is in the document, for the faults it records.
struct ReadContext {
    const ListLimits& limits;
    ReadFaults* faults = nullptr;  // null: a wrong type throws WrongTypeError, as a strict read
    std::string path;              // "" at the top, else "player.stock."
};

// Readers for one member of `object`: absent or null leaves `out` as it is. A list keeps at most
// `maxLength` entries; those past it are not read at all.
// @warning each throws WrongTypeError naming the member when it has the wrong type (or an integer
// does not fit 32 bits).
void Read(const nlohmann::json& object, const char* member, int32_t& out);
void Read(const nlohmann::json& object, const char* member, float& out);
void Read(const nlohmann::json& object, const char* member, bool& out);
// An element of the wrong kind reads as 0 and is a fault of its own when `context` records faults.
void Read(const nlohmann::json& object, const char* member, std::vector<int32_t>& out, int32_t maxLength,
          const ReadContext& context);

// Every field of `record` from the members of `object`, which must be an object.
template <SavedRecord Record>
void ReadFields(const nlohmann::json& object, Record& record, const ReadContext& context);

// Runs `read`; a WrongTypeError it throws (naming its member) becomes a fault under `context.path` when faults are
// recorded (the field then keeps its value), and goes on up when they are not.
template <class Fn>
void Guarded(const ReadContext& context, Fn&& read) {
    if (!context.faults) {
        read();
        return;
    }
    try {
        read();
    } catch (const WrongTypeError& error) {
        context.faults->members.push_back(context.path + error.what());
    }
}

inline ReadContext Inside(const ReadContext& context, const std::string& name) {
    return ReadContext{context.limits, context.faults, context.path + name + "."};
}

template <SavedRecord Record>
void Read(const nlohmann::json& object, const char* member, Record& out, const ReadContext& context) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_object()) WrongType(member, "an object");
    ReadFields(*value, out, Inside(context, member));
}

template <SavedRecord Record>
void Read(const nlohmann::json& object, const char* member, std::vector<Record>& out, int32_t maxLength,
          const ReadContext& context) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_array()) WrongType(member, "an array of objects");
    const size_t count = std::min(value->size(), static_cast<size_t>(std::max(maxLength, 0)));
    std::vector<Record> records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& element = (*value)[i];
        const std::string name = std::string(member) + "[" + std::to_string(i) + "]";
        Record record{};
        // One element of the wrong kind is a record of defaults, not the loss of the list.
        Guarded(context, [&] {
            if (!element.is_object()) WrongType(name.c_str(), "an object");
            ReadFields(element, record, Inside(context, name));
        });
        records.push_back(std::move(record));
    }
    out = std::move(records);
}

// Reads each field it is shown from the member of the same name. A list field must name what bounds
// its length, so one added later cannot be read unbounded.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, const ReadContext& context) : _object(object), _context(context) {}

    template <class Field>
    void operator()(const char* member, Field& field) const {
        Guarded(_context, [&] {
            if constexpr (SavedRecord<Field>) {
                Read(_object, member, field, _context);
            } else {
                Read(_object, member, field);
            }
        });
    }
    void operator()(const char* member, std::vector<int32_t>& list, ListLength length) const {
        Guarded(_context, [&] { Read(_object, member, list, _context.limits.Of(length), _context); });
    }
    template <SavedRecord Record>
    void operator()(const char* member, std::vector<Record>& list, ListLength length) const {
        Guarded(_context, [&] { Read(_object, member, list, _context.limits.Of(length), _context); });
    }

private:
    const nlohmann::json& _object;
    const ReadContext& _context;
};

template <SavedRecord Record>
void ReadFields(const nlohmann::json& object, Record& record, const ReadContext& context) {
    Record::Fields(record, FieldReader(object, context));
}

// The text writer's pieces: each appends one field's value.
void AppendValue(std::string& out, int32_t value);
void AppendValue(std::string& out, bool value);
void AppendValue(std::string& out, float value);
template <SavedRecord Record>
void AppendValue(std::string& out, const Record& record) {
    AppendText(out, record);
}
template <class Element>
void AppendValue(std::string& out, const std::vector<Element>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != 0) out += ',';
        AppendValue(out, list[i]);
    }
    out += ']';
}

// Appends `"member":` to an object's text, after a comma unless it is the `first` member.
inline void AppendMemberName(std::string& out, bool& first, const char* member) {
    if (!first) out += ',';
    first = false;
    // Member names are the code's own: plain ASCII, nothing to escape.
    out += '"';
    out += member;
    out += "\":";
}

template <SavedRecord Record>
void AppendText(std::string& out, const Record& record) {
    out += '{';
    bool first = true;
    Record::Fields(record, [&out, &first](const char* member, const auto& field, auto...) {
        AppendMemberName(out, first, member);
        AppendValue(out, field);
    });
    out += '}';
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
    SaveDocument::ReadFields(json, value, SaveDocument::ReadContext{limits});
}

}  // namespace Store
