/*
 * Shows one item as an icon with a count or a fraction. Show and ShowAsFraction both end in
 * ShowText, which activates the row, swaps the icon and sets the text. Enabling blanks the row
 * unless a value was written while it was disabled.
 */
#include "game_objects/hud/item_count_row.h"

#include "engine/resources/strings.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace GameObjects {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowAt(const std::vector<engine::Ref<engine::GameObject>>& icons, int index) {
    if (index >= 0 && index < static_cast<int>(icons.size())) SetActive(icons[static_cast<size_t>(index)], true);
}
}  // namespace

void ItemCountRow::OnEnable() {
    _enabled = true;
    // Keeps a value written before this ran, for instance from a balloon's own OnEnable; blanking
    // it would leave the row empty until the next write.
    if (_writtenWhileDisabled) return;
    HideAllIcons();
    if (countText) countText->text.clear();
}

void ItemCountRow::OnDisable() {
    _enabled = false;
    // The flag protects a value for one enable only, so without a new write the next enable blanks
    // the row.
    _writtenWhileDisabled = false;
}

void ItemCountRow::HideAllIcons() {
    SetActive(iconWheat, false);
    SetActive(iconFlour, false);
    for (const auto& icon : iconsPizza) SetActive(icon, false);
    for (const auto& icon : iconsTopping) SetActive(icon, false);
}

void ItemCountRow::ShowText(ItemType itemType, const std::string& text) {
    // Topping0 changes nothing at all: a hidden row stays hidden and a visible one keeps its old
    // icon and text.
    if (itemType == ItemType::Topping0) return;
    gameObject().SetActive(true);
    HideAllIcons();
    if (itemType == ItemType::Wheat) {
        SetActive(iconWheat, true);
    } else if (itemType == ItemType::Flour) {
        SetActive(iconFlour, true);
    } else if (ItemTypeExtension::IsTopping(itemType)) {
        ShowAt(iconsTopping, ItemTypeExtension::GetToppingIndex(itemType));
    } else {
        ShowAt(iconsPizza, ItemTypeExtension::GetPizzaIndex(itemType));
    }
    // Assigned in place: a steady count rewrites the same characters without allocating.
    if (countText) countText->text.assign(text);
    // Tested after SetActive, because if that call has already run OnEnable the blanking is over
    // and the value needs no protection.
    if (!_enabled) _writtenWhileDisabled = true;
}

void ItemCountRow::Show(ItemType itemType, int count) {
    ShowText(itemType, std::to_string(count));
}

void ItemCountRow::ShowAsFraction(ItemType itemType, int numerator, int denominator) {
    ShowText(itemType, engine::Strings::GroupNumber(numerator) + "/" + engine::Strings::GroupNumber(denominator));
}

void ItemCountRow::Hide() {
    gameObject().SetActive(false);
}

}  // namespace GameObjects
