#pragma once
// The words of the stage title: each stage's card (a name and one line on what the stage is about)
// and the display names of the pizza kinds in the sales-goal rows. They are content, read through
// engine::Resources beside the master data, so that a writer changes them without a build.
#include <map>
#include <string>
#include <string_view>

namespace scene {

struct StageCard {
    std::string name;
    std::string line;

    bool operator==(const StageCard&) const = default;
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

    // A stage without a card, such as one added to the master data before its card was written,
    // gets a plain "Stage N" title and no line.
    StageCard CardOfStage(int stageIndex) const;
    // A pizza kind without a name is called "Pizza N".
    std::string PizzaName(int pizzaIndex) const;

private:
    std::map<int, StageCard> _cards;         // by stage index
    std::map<int, std::string> _pizzaNames;  // by pizza index
};

}  // namespace scene
