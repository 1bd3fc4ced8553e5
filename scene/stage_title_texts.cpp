#include "scene/stage_title_texts.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/quote_for_message.h"
#include "engine/resources/resources.h"

namespace scene {

namespace {

using Json = nlohmann::json;

// A value from a resource as a message may print it: text quoted, cut and escaped; containers by
// kind only, since they can be of any size and nested to any depth.
std::string Shown(const Json& value) {
    if (value.is_string()) return engine::QuoteForMessage(value.get_ref<const std::string&>());
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.dump();
}

// One row of a text resource, named in messages by its position and, once read, its number.
class Row {
public:
    Row(std::string_view resource, const Json& row, size_t position)
        : _resource(resource), _row(row), _name(fmt::format("row {}", position + 1)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: {}: {}", _resource, _name, what));
    }

    // The row's number; it names the row in later messages.
    int Number(const char* field) {
        const Json* value = Member(field);
        if (!value) Fail(fmt::format("{} is missing", field));
        const bool whole = value->is_number_integer() ||
                           (value->is_number_float() && std::trunc(value->get<double>()) == value->get<double>());
        const double number = whole ? value->get<double>() : 0.0;
        if (!whole || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(fmt::format("{} must be a whole number, not {}", field, Shown(*value)));
        }
        const int key = static_cast<int>(number);
        _name = fmt::format("{} ({} {})", _name, field, key);
        return key;
    }

    std::string Text(const char* field, bool mayBeEmpty) const {
        const Json* value = Member(field);
        if (!value) Fail(fmt::format("{} is missing", field));
        if (!value->is_string()) Fail(fmt::format("{} must be text, not {}", field, Shown(*value)));
        const std::string& text = value->get_ref<const std::string&>();
        if (text.empty() && !mayBeEmpty) Fail(fmt::format("{} is empty", field));
        return text;
    }

private:
    const Json* Member(const char* field) const {
        const auto it = _row.find(field);
        return it == _row.end() || it->is_null() ? nullptr : &*it;
    }

    std::string_view _resource;
    const Json& _row;
    std::string _name;
};

// Calls `read(row, index)` for every row whose number is positive, with the 0-based index; rows
// numbered 0 or less are switched off, as in the master data.
template <class Fn>
void ForEachRow(std::string_view resource, std::string_view jsonText, const char* numberField, Fn&& read) {
    Json document;
    try {
        document = Json::parse(jsonText);
    } catch (const Json::exception& error) {
        // A syntax error, or a number past what a double holds (which the library reports apart).
        throw std::runtime_error(fmt::format("{}: not valid JSON: {}", resource, error.what()));
    }
    if (!document.is_object() || !document.contains("payload") || !document["payload"].is_array()) {
        throw std::runtime_error(fmt::format("{}: expected an object with a \"payload\" array of rows", resource));
    }
    const Json& payload = document["payload"];
    for (size_t i = 0; i < payload.size(); ++i) {
        if (!payload[i].is_object())
            throw std::runtime_error(fmt::format("{}: row {} is not an object", resource, i + 1));
        Row row(resource, payload[i], i);
        const int number = row.Number(numberField);
        if (number > 0) read(row, number - 1);
    }
}

template <class Map>
void Insert(Map& map, const Row& row, int index, const char* numberField, typename Map::mapped_type value) {
    if (!map.emplace(index, std::move(value)).second)
        row.Fail(fmt::format("{} {} is given twice", numberField, index + 1));
}

}  // namespace

StageTitleTexts StageTitleTexts::Load() {
    StageTitleTexts texts;
    texts.LoadStageCards(engine::Resources::LoadText(STAGE_CARDS_RESOURCE));
    texts.LoadPizzaNames(engine::Resources::LoadText(PIZZA_NAMES_RESOURCE));
    return texts;
}

void StageTitleTexts::LoadStageCards(std::string_view jsonText) {
    std::map<int, StageCard> cards;
    ForEachRow(STAGE_CARDS_RESOURCE, jsonText, "stageNumber", [&](const Row& row, int index) {
        Insert(cards, row, index, "stageNumber", StageCard{row.Text("name", false), row.Text("line", true)});
    });
    _cards = std::move(cards);
}

void StageTitleTexts::LoadPizzaNames(std::string_view jsonText) {
    std::map<int, std::string> names;
    ForEachRow(PIZZA_NAMES_RESOURCE, jsonText, "pizzaNumber",
               [&](const Row& row, int index) { Insert(names, row, index, "pizzaNumber", row.Text("name", false)); });
    _pizzaNames = std::move(names);
}

StageCard StageTitleTexts::CardOfStage(int stageIndex) const {
    const auto it = _cards.find(stageIndex);
    return it != _cards.end() ? it->second : StageCard{fmt::format("Stage {}", stageIndex + 1), ""};
}

std::string StageTitleTexts::PizzaName(int pizzaIndex) const {
    const auto it = _pizzaNames.find(pizzaIndex);
    return it != _pizzaNames.end() ? it->second : fmt::format("Pizza {}", pizzaIndex + 1);
}

}  // namespace scene
