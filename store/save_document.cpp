#include "store/save_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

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

void Read(const nlohmann::json& object, const char* member, std::vector<int32_t>& out, int32_t maxLength) {
    const nlohmann::json* value = Member(object, member);
    if (!value) return;
    if (!value->is_array()) WrongType(member, "an array of integers");
    std::vector<int32_t> numbers(std::min(value->size(), static_cast<size_t>(std::max(maxLength, 0))), 0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!ToInt32((*value)[i], numbers[i])) WrongType(member, "an array of 32-bit integers");
    }
    out = std::move(numbers);
}

}  // namespace SaveDocument

}  // namespace Store
