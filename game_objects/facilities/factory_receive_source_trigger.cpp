/*
 * Links the hand-over area to its FactoryController: item requests are forwarded as they come, and
 * trigger events are forwarded for the player alone. Without a controller nothing is accepted and
 * the events do nothing.
 */
#include "game_objects/facilities/factory_receive_source_trigger.h"

#include "core/scene_names.h"
#include "engine/physics/collider.h"
#include "game_objects/facilities/factory_controller.h"

namespace GameObjects {

bool FactoryReceiveSourceTrigger::CanReceiveSource(ItemType itemType) const {
    const FactoryController* controller = factoryController.Get();
    return controller && controller->CanAddSource(itemType);
}

// Passes force as false, so AddSource() repeats the check and ignores an item that no longer fits;
// no result comes back, so callers ask CanReceiveSource() first.
void FactoryReceiveSourceTrigger::ReceiveSource(engine::GameObject* source, ItemType itemType) {
    if (FactoryController* controller = factoryController.Get()) controller->AddSource(source, false, itemType);
}

void FactoryReceiveSourceTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::PLAYER)) return;
    if (FactoryController* controller = factoryController.Get()) controller->OnPlayerEnterReceiveSourceArea();
}

void FactoryReceiveSourceTrigger::OnTriggerExit(engine::Collider& other) {
    // The same tag test as on entry keeps Expand and Shrink paired: another collider leaving must
    // not shrink the balloons while the player stays.
    if (!other.gameObject().CompareTag(Tags::PLAYER)) return;
    if (FactoryController* controller = factoryController.Get()) controller->OnPlayerExitReceiveSourceArea();
}

}  // namespace GameObjects
