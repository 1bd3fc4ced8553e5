/*
 * Leaves the controller's own object inactive at start unless the stored flag is set, in which
 * case Start goes through the same Activate that sets the flag, so both ways show the cart alike.
 */
#include "game_objects/helpers/minecart_controller.h"

#include "game_objects/helpers/minecart.h"
#include "store/permanent_store.h"

namespace GameObjects {

void MinecartController::Start() {
    if (Store::PermanentStore::Instance().minecart.isActive) {
        Activate();
    } else {
        gameObject().SetActive(false);
    }
}

void MinecartController::Activate() {
    gameObject().SetActive(true);
    if (minecart) minecart->SetActive(true);
    Store::PermanentStore::Instance().minecart.isActive = true;
}

Minecart* MinecartController::GetMinecart() const {
    return minecart ? minecart->GetComponent<Minecart>() : nullptr;
}

}  // namespace GameObjects
