#include "game_objects/items/pizza.h"

#include <algorithm>

engine::GameObject* Pizza::Container(int index, int num) const {
    if (index < 0 || index >= static_cast<int>(ToppingTransformList.size())) return nullptr;
    const auto& entry = ToppingTransformList[static_cast<size_t>(index)];
    if (num < 0 || num >= static_cast<int>(entry.size())) return nullptr;
    return entry[static_cast<size_t>(num)].Get();
}

int Pizza::SlotOf(ItemType item) const {
    const auto it = std::find(ToppingTypeList.begin(), ToppingTypeList.end(), item);
    return it == ToppingTypeList.end() ? -1 : static_cast<int>(it - ToppingTypeList.begin());
}

void Pizza::ToppingActive(int index, int num) {
    if (engine::GameObject* container = Container(index, num)) container->SetActive(true);
}

bool Pizza::CheckeAllToppingActive() const {
    for (int slot = 0; slot < static_cast<int>(ToppingTypeList.size()); ++slot) {
        const engine::GameObject* container = Container(FactoryAppearanceIndex, slot);
        if (!container || !container->ActiveSelf()) return false;
    }
    return true;
}

int Pizza::CheckeToppingActiveNum() const {
    int shown = 0;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const engine::GameObject* container = Container(FactoryAppearanceIndex, slot);
        if (container && container->ActiveSelf()) ++shown;
    }
    return shown;
}

bool Pizza::SetToppingActive(ItemType item) {
    engine::GameObject* container = Container(FactoryAppearanceIndex, SlotOf(item));
    if (!container || container->ActiveSelf()) return false;
    container->SetActive(true);
    return true;
}

bool Pizza::CheckeToppingActive(ItemType item) const {
    const engine::GameObject* container = Container(FactoryAppearanceIndex, SlotOf(item));
    return container && !container->ActiveSelf();
}
