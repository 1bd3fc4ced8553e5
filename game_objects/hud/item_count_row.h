#pragma once
// One row of a count balloon: an item's icon beside a count.
#include <string>
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace GameObjects {

class ItemCountRow : public engine::Component {
public:
    engine::Ref<engine::GameObject> iconWheat;
    engine::Ref<engine::GameObject> iconFlour;
    std::vector<engine::Ref<engine::GameObject>> iconsPizza;    // by pizza index
    std::vector<engine::Ref<engine::GameObject>> iconsTopping;  // by topping index
    engine::Ref<engine::Text> countText;

    // A plain decimal count, no separators.
    void Show(ItemType itemType, int count);
    // "1,234/20,000" with the locale's group separator.
    void ShowAsFraction(ItemType itemType, int numerator, int denominator);
    void Hide();
    // Topping0 marks an empty slot: the row is left exactly as it was.
    void ShowText(ItemType itemType, const std::string& text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideAllIcons();
    // Set by ShowText, cleared on disable: a row written while its balloon is being enabled is
    // enabled itself only afterwards (parents first), and clearing then would blank what the
    // balloon just wrote.
    bool _writtenWhileDisabled = false;
    bool _enabled = false;  // between OnEnable and OnDisable
};

}  // namespace GameObjects
