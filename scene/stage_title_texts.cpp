/*
 * Reads the stage cards and pizza names from two JSON resources, checks them strictly and keeps
 * them per language under 0-based indices. Loading runs from ForEachRow through Row's checks to
 * Insert, and bad data ends in a std::runtime_error that names the resource and, where one is at
 * fault, the row. The texts then leave in two ways: as keys, which need DefineStrings to have
 * registered them, or as finished strings in the current language. An index without a row falls
 * back to a numbered default.
 */
#include "scene/stage_title_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/quote_for_message.h"
#include "engine/resources/resources.h"
#include "engine/resources/strings.h"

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
    // Keeps a reference to the JSON row and a view of the resource's name, so a Row must not
    // outlive the document it was made from.
    Row(std::string_view resource, const Json& row, size_t position)
        : _resource(resource), _row(row), _name(fmt::format("row {}", position + 1)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: {}: {}", _resource, _name, what));
    }

    // The row's number; it names the row in later messages.
    int Number(const char* field) {
        const Json* value = Member(field);
        if (!value) Fail(fmt::format("{} is missing", field));
        // 3 and 3.0 both pass, 3.5 does not.
        const bool whole = value->is_number_integer() ||
                           (value->is_number_float() && std::trunc(value->get<double>()) == value->get<double>());
        const double number = whole ? value->get<double>() : 0.0;
        // The range is checked while the number is still a double, because converting one that
        // does not fit into an int is undefined behaviour.
        if (!whole || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(fmt::format("{} must be a whole number, not {}", field, Shown(*value)));
        }
        const int key = static_cast<int>(number);
        // From here on messages say, for instance, "row 3 (stageNumber 5)".
        _name = fmt::format("{} ({} {})", _name, field, key);
        return key;
    }

    // One text for every language, or an object with each language's.
    std::vector<std::string> Text(const char* field, bool mayBeEmpty) const {
        const Json* value = Member(field);
        if (!value) Fail(fmt::format("{} is missing", field));
        const std::vector<std::string_view> languages = engine::Strings::Languages();
        std::vector<std::string> texts;
        const auto take = [&](const Json& text, const std::string& name) {
            if (!text.is_string()) Fail(fmt::format("{} must be text, not {}", name, Shown(text)));
            const std::string& got = text.get_ref<const std::string&>();
            if (got.empty() && !mayBeEmpty) Fail(fmt::format("{} is empty", name));
            texts.push_back(got);
        };
        if (!value->is_object()) {
            take(*value, field);
            // The single text is repeated until every language has its copy.
            texts.resize(languages.size(), texts.front());
            return texts;
        }
        for (const auto& [code, text] : value->items()) {
            // Unknown codes are looked for first, so a mistyped language is reported as such and
            // not as the missing one it was meant to be.
            if (std::find(languages.begin(), languages.end(), code) == languages.end())
                Fail(fmt::format("{} has an unknown language {}", field, Json(code).dump()));
        }
        for (const std::string_view code : languages) {
            const auto it = value->find(std::string(code));
            if (it == value->end()) Fail(fmt::format("{}.{} is missing", field, code));
            take(*it, fmt::format("{}.{}", field, code));
        }
        return texts;
    }

private:
    // A null field counts as missing. A null inside a language object does not pass through here
    // and is reported as not being text.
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
    // The order of the tests matters: `contains` guards the [] on a mutable document, which would
    // otherwise add the absent key.
    if (!document.is_object() || !document.contains("payload") || !document["payload"].is_array()) {
        throw std::runtime_error(fmt::format("{}: expected an object with a \"payload\" array of rows", resource));
    }
    const Json& payload = document["payload"];
    for (size_t i = 0; i < payload.size(); ++i) {
        if (!payload[i].is_object())
            throw std::runtime_error(fmt::format("{}: row {} is not an object", resource, i + 1));
        Row row(resource, payload[i], i);
        const int number = row.Number(numberField);
        // A switched-off row still needs a valid number, but its texts are never checked. The
        // document dies with this call, so `read` must copy what it keeps.
        if (number > 0) read(row, number - 1);
    }
}

template <class Map>
void Insert(Map& map, const Row& row, int index, const char* numberField, typename Map::mapped_type value) {
    // emplace leaves an existing entry alone and reports it, so a second row with the same number
    // is an error and does not silently replace the first.
    if (!map.emplace(index, std::move(value)).second)
        row.Fail(fmt::format("{} {} is given twice", numberField, index + 1));
}

std::string CardKey(int stageIndex, const char* field) {
    // Keys carry the 1-based number: index 4 with "name" gives "stageCard.5.name".
    return fmt::format("stageCard.{}.{}", stageIndex + 1, field);
}

std::string PizzaKey(int pizzaIndex) {
    return fmt::format("pizzaName.{}", pizzaIndex + 1);
}

size_t LanguageIndex() {
    const std::vector<std::string_view> languages = engine::Strings::Languages();
    const auto it = std::find(languages.begin(), languages.end(), engine::Strings::Language());
    // A current language outside the list falls back to the first one.
    return it == languages.end() ? 0 : static_cast<size_t>(it - languages.begin());
}

}  // namespace

StageTitleTexts StageTitleTexts::Load() {
    StageTitleTexts texts;
    texts.LoadStageCards(engine::Resources::LoadText(STAGE_CARDS_RESOURCE));
    texts.LoadPizzaNames(engine::Resources::LoadText(PIZZA_NAMES_RESOURCE));
    // Comes last, since it registers what the two loads have stored.
    texts.DefineStrings();
    return texts;
}

void StageTitleTexts::DefineStrings() const {
    for (const auto& [index, card] : _cards) {
        engine::Strings::Define(STAGE_CARDS_RESOURCE, CardKey(index, "name"), card.name);
        // The same test that hands out the line's key decides whether it is defined, so
        // CardLineKey never returns a key that was skipped here.
        if (!CardLineKey(index).key.empty()) engine::Strings::Define(STAGE_CARDS_RESOURCE, CardKey(index, "line"), card.line);
    }
    for (const auto& [index, name] : _pizzaNames) engine::Strings::Define(PIZZA_NAMES_RESOURCE, PizzaKey(index), name);
}

TextKey StageTitleTexts::CardNameKey(int stageIndex) const {
    if (_cards.contains(stageIndex)) return {CardKey(stageIndex, "name"), {}};
    return {"stageTitle.defaultName", {std::to_string(stageIndex + 1)}};
}

TextKey StageTitleTexts::CardLineKey(int stageIndex) const {
    const auto it = _cards.find(stageIndex);
    // One language with a line is enough for a key; the empty key stands for no card or a line
    // that is empty in every language.
    if (it == _cards.end() || std::all_of(it->second.line.begin(), it->second.line.end(),
                                          [](const std::string& line) { return line.empty(); })) {
        return {};
    }
    return {CardKey(stageIndex, "line"), {}};
}

TextKey StageTitleTexts::PizzaNameKey(int pizzaIndex) const {
    if (_pizzaNames.contains(pizzaIndex)) return {PizzaKey(pizzaIndex), {}};
    return {"stageTitle.defaultPizza", {std::to_string(pizzaIndex + 1)}};
}

void StageTitleTexts::LoadStageCards(std::string_view jsonText) {
    // Filled apart and moved in at the end, so a row that fails leaves the earlier cards
    // untouched. The string keys are not refreshed here; that takes DefineStrings.
    std::map<int, Card> cards;
    ForEachRow(STAGE_CARDS_RESOURCE, jsonText, "stageNumber", [&](const Row& row, int index) {
        Insert(cards, row, index, "stageNumber", Card{row.Text("name", false), row.Text("line", true)});
    });
    _cards = std::move(cards);
}

void StageTitleTexts::LoadPizzaNames(std::string_view jsonText) {
    std::map<int, Localized> names;
    ForEachRow(PIZZA_NAMES_RESOURCE, jsonText, "pizzaNumber",
               [&](const Row& row, int index) { Insert(names, row, index, "pizzaNumber", row.Text("name", false)); });
    _pizzaNames = std::move(names);
}

// Resolves the texts at once, so unlike the keys the result stays in the language current at the
// call.
StageCard StageTitleTexts::CardOfStage(int stageIndex) const {
    const auto it = _cards.find(stageIndex);
    if (it == _cards.end()) return {engine::Strings::Format("stageTitle.defaultName", stageIndex + 1), ""};
    return {it->second.name[LanguageIndex()], it->second.line[LanguageIndex()]};
}

std::string StageTitleTexts::PizzaName(int pizzaIndex) const {
    const auto it = _pizzaNames.find(pizzaIndex);
    if (it == _pizzaNames.end()) return engine::Strings::Format("stageTitle.defaultPizza", pizzaIndex + 1);
    return it->second[LanguageIndex()];
}

}  // namespace scene
