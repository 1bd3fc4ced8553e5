/*
 * Shows one required item as an icon with a grouped count. Each call switches all icons off before
 * turning the matching one on, so the same row can change its kind of item.
 */
#include "game_objects/hud/contribution_required_count.h"

#include "engine/resources/strings.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace GameObjects {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void ContributionRequiredCount::Show(ItemType itemType, int count) {
    gameObject().SetActive(true);
    SetActive(iconWheat, false);
    SetActive(iconFlour, false);
    for (const auto& icon : iconsPizza) SetActive(icon, false);
    if (itemType == ItemType::Wheat) {
        SetActive(iconWheat, true);
    } else if (itemType == ItemType::Flour) {
        SetActive(iconFlour, true);
    } else {
        const int pizza = ItemTypeExtension::GetPizzaIndex(itemType);
        // An index that is negative or past the list leaves all icons off, but the count below is
        // still written.
        if (pizza >= 0 && pizza < static_cast<int>(iconsPizza.size()))
            SetActive(iconsPizza[static_cast<size_t>(pizza)], true);
    }
    if (countText) countText->SetText(engine::Strings::GroupNumber(count));
}

void ContributionRequiredCount::Hide() {
    gameObject().SetActive(false);
}

}  // namespace GameObjects
