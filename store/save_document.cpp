#include "store/save_document.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/platform/json_float.h"

namespace Store {

namespace SaveDocument {

const nlohmann::json* Member(const nlohmann::json& object, const char* member) {
    if (!object.is_object())
        throw std::runtime_error(std::string("save document: expected an object around ") + member);
    const auto it = object.find(member);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void WrongType(const char* member, const char* expected) {
    throw std::runtime_error(std::string("save document: ") + member + " must be " + expected);
}

namespace {

bool ToInt32(const nlohmann::json& value, int32_t& out) {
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

void Read(const nlohmann::json& object, const char* member, int32_t& out) {
    const nlohmann::json* value = Member(object, member);
    if (value && !ToInt32(*value, out)) WrongType(member, "a 32-bit integer");
}

void Read(const nlohmann::json& object, const char* member, float& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_number()) WrongType(member, "a number");
    out = static_cast<float>(value->get<double>());
}

void Read(const nlohmann::json& object, const char* member, bool& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_boolean()) WrongType(member, "true or false");
    out = value->get<bool>();
}

void Read(const nlohmann::json& object, const char* member, std::vector<int32_t>& out) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_array()) WrongType(member, "an array of integers");
    std::vector<int32_t> numbers(value->size(), 0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!ToInt32((*value)[i], numbers[i])) WrongType(member, "an array of 32-bit integers");
    }
    out = std::move(numbers);
}

}  // namespace SaveDocument

using SaveDocument::Read;

void to_json(nlohmann::ordered_json& json, const Stock& value) {
    json = nlohmann::ordered_json{
        {"sources", value.sources},
        {"doughs", value.doughs},
        {"topping1", value.topping1},
        {"topping2", value.topping2},
        {"topping3", value.topping3},
        {"processing", value.processing},
        {"distributions", value.distributions},
    };
}

void to_json(nlohmann::ordered_json& json, const BaseContributableState& value) {
    json = nlohmann::ordered_json::object();
    json["maxGrade"] = value.maxGrade;
    json["grade"] = value.grade;
    json["contributions"] = value.contributions;
}

void to_json(nlohmann::ordered_json& json, const BaseFactoryState& value) {
    to_json(json, static_cast<const BaseContributableState&>(value));
    json["isActive"] = value.isActive;
    json["stock"] = value.stock;
}

void to_json(nlohmann::ordered_json& json, const PlayerStock& value) {
    json = nlohmann::ordered_json::object();
    json["wheat"] = value.wheat;
    json["flour"] = value.flour;
    json["topping"] = value.topping;
    json["pizzas"] = value.pizzas;
}

void to_json(nlohmann::ordered_json& json, const PlayerState& value) {
    json = nlohmann::ordered_json::object();
    json["stock"] = value.stock;
    json["maxTotalStock"] = value.maxTotalStock;
    json["grade"] = value.grade;
    json["soldPizzas"] = value.soldPizzas;
}

void to_json(nlohmann::ordered_json& json, const CreatedTopping& value) {
    json = nlohmann::ordered_json::object();
    json["posX"] = engine::ShortestJsonNumber(value.posX);
    json["posY"] = engine::ShortestJsonNumber(value.posY);
    json["posZ"] = engine::ShortestJsonNumber(value.posZ);
    json["rotaX"] = engine::ShortestJsonNumber(value.rotaX);
    json["rotaY"] = engine::ShortestJsonNumber(value.rotaY);
    json["rotaZ"] = engine::ShortestJsonNumber(value.rotaZ);
}

void to_json(nlohmann::ordered_json& json, const CreatedPizza& value) {
    json = nlohmann::ordered_json::object();
    json["topping1"] = value.topping1;
    json["topping2"] = value.topping2;
    json["topping3"] = value.topping3;
}

void from_json(const nlohmann::json& json, Stock& value) {
    Read(json, "sources", value.sources);
    Read(json, "doughs", value.doughs);
    Read(json, "topping1", value.topping1);
    Read(json, "topping2", value.topping2);
    Read(json, "topping3", value.topping3);
    Read(json, "processing", value.processing);
    Read(json, "distributions", value.distributions);
}

void from_json(const nlohmann::json& json, BaseContributableState& value) {
    Read(json, "maxGrade", value.maxGrade);
    Read(json, "grade", value.grade);
    Read(json, "contributions", value.contributions);
}

void from_json(const nlohmann::json& json, BaseFactoryState& value) {
    from_json(json, static_cast<BaseContributableState&>(value));
    Read(json, "isActive", value.isActive);
    Read(json, "stock", value.stock);
}

void from_json(const nlohmann::json& json, PlayerStock& value) {
    Read(json, "wheat", value.wheat);
    Read(json, "flour", value.flour);
    Read(json, "topping", value.topping);
    Read(json, "pizzas", value.pizzas);
}

void from_json(const nlohmann::json& json, PlayerState& value) {
    Read(json, "stock", value.stock);
    Read(json, "maxTotalStock", value.maxTotalStock);
    Read(json, "grade", value.grade);
    Read(json, "soldPizzas", value.soldPizzas);
}

void from_json(const nlohmann::json& json, CreatedTopping& value) {
    Read(json, "posX", value.posX);
    Read(json, "posY", value.posY);
    Read(json, "posZ", value.posZ);
    Read(json, "rotaX", value.rotaX);
    Read(json, "rotaY", value.rotaY);
    Read(json, "rotaZ", value.rotaZ);
}

void from_json(const nlohmann::json& json, CreatedPizza& value) {
    Read(json, "topping1", value.topping1);
    Read(json, "topping2", value.topping2);
    Read(json, "topping3", value.topping3);
}

}  // namespace Store
