/*
 * Settles once, at start, which topping kind the plant grows, from its slot in the stage's list,
 * and leaves only that kind's entry active in three lists of looks; PlantGrowth does the growing.
 */
#include "game_objects/harvest/topping_maker.h"

#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/stage_map.h"
#include "game_objects/items/factory_distribution.h"

namespace GameObjects {

namespace {
// Entries are matched by position, so the index -1 of an empty slot matches none and hides every
// look that is set.
void ShowOnly(std::vector<engine::Ref<engine::GameObject>>& looks, int index) {
    for (size_t i = 0; i < looks.size(); ++i) {
        if (looks[i]) looks[i]->SetActive(static_cast<int>(i) == index);
    }
}
}  // namespace

void ToppingMaker::Start() {
    _growth.Start(*this);
    if (const StageMap* stage = InterfaceRef<StageMap>::OnController(scene()).Get()) {
        const auto& kinds = stage->ToppingTypeList();
        if (toppingNum >= 0 && toppingNum < static_cast<int>(kinds.size())) {
            _typeIndex = ItemTypeExtension::GetToppingIndex(kinds[static_cast<size_t>(toppingNum)]);
        }
    }
    if (immatureModel) immatureModel->SetActive(false);
    ShowOnly(toppings, _typeIndex);
    ShowOnly(immatureModels, _typeIndex);
    ShowOnly(formers, _typeIndex);
    _factoryDistribution = gameObject().GetComponent<FactoryDistribution>();
}

}  // namespace GameObjects
