/*
 * Shows topping containers and answers which are shown, building an entry only on a call that
 * dresses it or shows part of it. Lookups go through one bounds-checked access that gives null for
 * an unbuilt entry, so the queries build nothing and treat such an entry as hidden.
 */
#include "game_objects/items/pizza.h"

#include <algorithm>

engine::GameObject* Pizza::Container(int index, int num) const {
    if (index < 0 || index >= static_cast<int>(ToppingTransformList.size())) return nullptr;
    const auto& entry = ToppingTransformList[static_cast<size_t>(index)];
    if (num < 0 || num >= static_cast<int>(entry.size())) return nullptr;
    return entry[static_cast<size_t>(num)].Get();
}

bool Pizza::Undressed(int index) const {
    return index >= 0 && index < static_cast<int>(ToppingTransformList.size()) &&
           ToppingTransformList[static_cast<size_t>(index)].empty();
}

void Pizza::Dress(int index) {
    // A built entry is left as it is; if the builder returns no containers the entry still counts
    // as unbuilt, and the next call asks again.
    if (!Undressed(index) || !DressForKind) return;
    ToppingTransformList[static_cast<size_t>(index)] = DressForKind(index);
}

int Pizza::SlotOf(ItemType item) const {
    const auto it = std::find(ToppingTypeList.begin(), ToppingTypeList.end(), item);
    return it == ToppingTypeList.end() ? -1 : static_cast<int>(it - ToppingTypeList.begin());
}

void Pizza::ToppingActive(int index, int num) {
    // The slot is checked first so that a number outside 0..2 does not build the whole entry.
    if (num >= 0 && num < SLOT_COUNT) Dress(index);
    if (engine::GameObject* container = Container(index, num)) container->SetActive(true);
}

bool Pizza::CheckeAllToppingActive() const {
    // Goes over the kinds in use, not SLOT_COUNT: with two kinds, only positions 0 and 1 must be
    // shown.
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
    if (SlotOf(item) >= 0) Dress(FactoryAppearanceIndex);
    engine::GameObject* container = Container(FactoryAppearanceIndex, SlotOf(item));
    if (!container || container->ActiveSelf()) return false;
    container->SetActive(true);
    return true;
}

bool Pizza::CheckeToppingActive(ItemType item) const {
    const int slot = SlotOf(item);
    // Answers for an unbuilt entry without building it: true when the item has a slot and a
    // builder is set.
    if (Undressed(FactoryAppearanceIndex)) return slot >= 0 && slot < SLOT_COUNT && DressForKind != nullptr;
    const engine::GameObject* container = Container(FactoryAppearanceIndex, SlotOf(item));
    return container && !container->ActiveSelf();
}
