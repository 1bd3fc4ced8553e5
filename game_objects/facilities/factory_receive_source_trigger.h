#pragma once
// The area in front of a facility where the player hands items over (tagged as the mill's or a
// pizza factory's). It passes the player's hand-overs to the facility's controller.
#include "core/item_type.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace GameObjects {

class FactoryController;
class PizzasFactory;

class FactoryReceiveSourceTrigger : public engine::Component {
public:
    engine::Ref<FactoryController> factoryController;
    engine::Ref<PizzasFactory> pizzasFactory;  // the factory receiving here; null for the mill

    bool CanReceiveSource(ItemType itemType) const;
    void ReceiveSource(engine::GameObject* source, ItemType itemType);
};

}  // namespace GameObjects
