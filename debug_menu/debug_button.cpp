#include "debug_menu/debug_button.h"

#include "debug_menu/menu.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace DebugMenu {

void DebugButton::Start() {
    if (Menu* m = menu.Get()) m->gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (!developmentBuild) {
        gameObject().SetActive(false);
        return;
    }
    // A stage started from the clear panel while the menu was open would otherwise stay frozen.
    scene().SetTimeScale(1.0f);
}

void DebugButton::OnClick() {
    if (Menu* m = menu.Get()) m->ToggleActive();
}

}  // namespace DebugMenu
