#pragma once
// The words of the stage title: each stage's card (a name and one line on what the stage is about)
// and the display names of the pizza kinds in the sales-goal rows. They are content, read through
// engine::Resources beside the master data, so that a writer changes them without a build.
// A text is either one string, shown in every language, or an object with a text per language
// ({"en": "...", "ja": "..."}). Labels show them through strings-table keys (DefineStrings), so a
// language change refreshes them like every other text.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace scene {

struct StageCard {
    std::string name;
    std::string line;

    bool operator==(const StageCard&) const = default;
};

// A strings-table key and the arguments of its placeholders, as engine::Text::SetKey takes them.
struct TextKey {
    std::string key;
    std::vector<std::string> args;
};

class StageTitleTexts {
public:
    static constexpr std::string_view STAGE_CARDS_RESOURCE = "TextAssets/StageCards";
    static constexpr std::string_view PIZZA_NAMES_RESOURCE = "TextAssets/PizzaNames";

    // Both resources. @warning throws std::runtime_error naming the resource, the row and the field
    // when a resource is missing or malformed, a row lacks a text, or a number is given twice.
    static StageTitleTexts Load();
    // The same over JSON text given directly. A failing load keeps what was there.
    void LoadStageCards(std::string_view jsonText);
    void LoadPizzaNames(std::string_view jsonText);

    // In the current language. A stage without a card, such as one added to the master data before
    // its card was written, gets a plain "Stage N" title and no line.
    StageCard CardOfStage(int stageIndex) const;
    // In the current language. A pizza kind without a name is called "Pizza N".
    std::string PizzaName(int pizzaIndex) const;

    // Puts every card's and name's texts into engine::Strings under the keys below.
    // @warning throws std::runtime_error naming the resource and the key when a text's placeholders differ
    // between languages.
    void DefineStrings() const;
    // The keys labels show; a stage or pizza without a row gets the plain title's key. A stage without a
    // line has an empty key.
    TextKey CardNameKey(int stageIndex) const;
    TextKey CardLineKey(int stageIndex) const;
    TextKey PizzaNameKey(int pizzaIndex) const;

private:
    using Localized = std::vector<std::string>;  // by the language order of engine::Strings
    struct Card {
        Localized name;
        Localized line;
    };
    std::map<int, Card> _cards;            // by stage index
    std::map<int, Localized> _pizzaNames;  // by pizza index
};

}  // namespace scene
