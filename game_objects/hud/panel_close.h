#pragma once
// The close callback shared by the panels that hand control back to the game controller when
// they are switched off.
#include <functional>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace GameObjects {

class PanelCloseCallback {
public:
    // Shows `panel` and remembers `onClose`; opening a panel that is open already is logged.
    void Open(engine::GameObject& panel, std::function<void()> onClose, const char* alreadyOpenWarning) {
        if (panel.ActiveSelf()) engine::log::Warning("{}", alreadyOpenWarning);
        panel.SetActive(true);
        _onClose = std::move(onClose);
    }
    // A panel torn down with its scene (a reload) is not being closed by the player: its callback
    // would reach into a controller that is going away, so it is dropped.
    void OnPanelDisabled(engine::GameObject& panel) {
        if (panel.IsDestroyPending()) return;
        panel.SetActive(false);
        if (auto fn = std::exchange(_onClose, nullptr)) fn();
    }

private:
    std::function<void()> _onClose;
};

}  // namespace GameObjects
