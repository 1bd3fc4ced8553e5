#pragma once
// On every carried topping model: its kind. It finds its own FactoryDistribution when it starts;
// before that it answers null.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/items/factory_distribution.h"

namespace GameObjects {

class Topping : public engine::Component {
public:
    int TypeIndex = 0;  // topping index

    FactoryDistribution* AsFactoryDistribution() const { return _factoryDistribution.Get(); }

protected:
    void Start() override { _factoryDistribution = gameObject().GetComponent<FactoryDistribution>(); }

private:
    engine::Ref<FactoryDistribution> _factoryDistribution;
};

}  // namespace GameObjects
