#pragma once
// A topping plant (tagged as a topping, with a trigger and a FactoryDistribution): it grows the
// stage's topping of its slot, shows that kind's looks, and is mowed and regrows like wheat.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game_objects/harvest/plant.h"
#include "game_objects/items/factory_distribution.h"

namespace GameObjects {

class ToppingMaker : public engine::Component {
public:
    engine::Ref<engine::GameObject> matureModel;
    engine::Ref<engine::GameObject> immatureModel;
    int toppingNum = 0;  // the stage's topping slot this plant grows: 0, 1 or 2
    // Looks by topping index; entries may be unset where a kind has none.
    std::vector<engine::Ref<engine::GameObject>> immatureModels;
    std::vector<engine::Ref<engine::GameObject>> toppings;
    std::vector<engine::Ref<engine::GameObject>> formers;

    // The topping index the plant grows, or -1 when its slot is empty in this stage.
    int TypeIndex() const { return _typeIndex; }
    FactoryDistribution* AsFactoryDistribution() const { return _factoryDistribution.Get(); }
    void Mow() { _growth.Mow(*this, matureModel.Get(), immatureModel.Get()); }
    bool IsRipe() const { return _growth.IsRipe(); }

protected:
    void Start() override;
    void Update() override { _growth.Lean(*this, time().deltaTime); }

private:
    PlantGrowth _growth;
    engine::Ref<FactoryDistribution> _factoryDistribution;
    int _typeIndex = -1;
};

}  // namespace GameObjects
