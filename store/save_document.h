#pragma once
// The save document: every state record as a JSON object whose members are its fields in declaration
// order, base-record fields first. Reading is strict about types (a wrong type throws) and leaves a
// member that is absent or null at the field's constructed value, which is what the repair rules
// of the store rely on.
#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

#include "store/contributable_state.h"
#include "store/created_pizza.h"
#include "store/player_state.h"
#include "store/stock.h"

namespace Store {

void to_json(nlohmann::ordered_json& json, const Stock& value);
void to_json(nlohmann::ordered_json& json, const BaseContributableState& value);
void to_json(nlohmann::ordered_json& json, const BaseFactoryState& value);
void to_json(nlohmann::ordered_json& json, const PlayerStock& value);
void to_json(nlohmann::ordered_json& json, const PlayerState& value);
void to_json(nlohmann::ordered_json& json, const CreatedTopping& value);
void to_json(nlohmann::ordered_json& json, const CreatedPizza& value);

// @warning each throws std::runtime_error naming the member when a present member has the wrong type
// (or an integer does not fit 32 bits).
void from_json(const nlohmann::json& json, Stock& value);
void from_json(const nlohmann::json& json, BaseContributableState& value);
void from_json(const nlohmann::json& json, BaseFactoryState& value);
void from_json(const nlohmann::json& json, PlayerStock& value);
void from_json(const nlohmann::json& json, PlayerState& value);
void from_json(const nlohmann::json& json, CreatedTopping& value);
void from_json(const nlohmann::json& json, CreatedPizza& value);

// The derived records have no fields of their own and read and write as their base.
inline void to_json(nlohmann::ordered_json& json, const FactoryShopState& value) {
    to_json(json, static_cast<const BaseContributableState&>(value));
}
inline void from_json(const nlohmann::json& json, FactoryShopState& value) {
    from_json(json, static_cast<BaseContributableState&>(value));
}
template <class T>
concept DerivedFactoryState = std::is_base_of_v<BaseFactoryState, T> && !std::is_same_v<T, BaseFactoryState>;

template <DerivedFactoryState T>
void to_json(nlohmann::ordered_json& json, const T& value) {
    to_json(json, static_cast<const BaseFactoryState&>(value));
}
template <DerivedFactoryState T>
void from_json(const nlohmann::json& json, T& value) {
    from_json(json, static_cast<BaseFactoryState&>(value));
}

namespace SaveDocument {

// Readers for one member of `object`: absent or null leaves `out` as it is.
// @warning throw std::runtime_error naming the member when it has the wrong type.
void Read(const nlohmann::json& object, const char* member, int32_t& out);
void Read(const nlohmann::json& object, const char* member, float& out);
void Read(const nlohmann::json& object, const char* member, bool& out);
void Read(const nlohmann::json& object, const char* member, std::vector<int32_t>& out);

template <class Record>
void Read(const nlohmann::json& object, const char* member, Record& out);
template <class Record>
void Read(const nlohmann::json& object, const char* member, std::vector<Record>& out);

// The member, or null when `object` lacks it or holds null. @warning throws when `object` is not an object.
const nlohmann::json* Member(const nlohmann::json& object, const char* member);
[[noreturn]] void WrongType(const char* member, const char* expected);

template <class Record>
void Read(const nlohmann::json& object, const char* member, Record& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_object()) WrongType(member, "an object");
    from_json(*value, out);
}

template <class Record>
void Read(const nlohmann::json& object, const char* member, std::vector<Record>& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_array()) WrongType(member, "an array of objects");
    std::vector<Record> records;
    records.reserve(value->size());
    for (const nlohmann::json& element : *value) {
        if (!element.is_object()) WrongType(member, "an array of objects");
        Record record{};
        from_json(element, record);
        records.push_back(std::move(record));
    }
    out = std::move(records);
}

}  // namespace SaveDocument

}  // namespace Store
