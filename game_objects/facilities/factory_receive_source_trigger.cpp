/*
 * Forwards to the linked controller; with none linked, nothing can be received and a hand-over is
 * ignored.
 */
#include "game_objects/facilities/factory_receive_source_trigger.h"

#include "game_objects/facilities/factory_controller.h"

namespace GameObjects {

bool FactoryReceiveSourceTrigger::CanReceiveSource(ItemType itemType) const {
    const FactoryController* controller = factoryController.Get();
    return controller && controller->CanAddSource(itemType);
}

void FactoryReceiveSourceTrigger::ReceiveSource(engine::GameObject* source, ItemType itemType) {
    // Not forced, so AddSource checks CanAddSource again before taking the item.
    if (FactoryController* controller = factoryController.Get()) controller->AddSource(source, false, itemType);
}

}  // namespace GameObjects
