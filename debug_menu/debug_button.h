#pragma once
// The button that opens and closes the debug menu, on a screen UI button so that a press on it is
// the UI's and never starts a joystick drag. At start the menu is closed, so the game runs at
// speed 1, whatever a menu open before the reload had set. In a release build the button switches
// itself off at start.
#include "engine/platform/build_flags.h"
#include "engine/scene/component.h"

namespace DebugMenu {

class Menu;

class DebugButton : public engine::Component {
public:
    engine::Ref<Menu> menu;
    bool developmentBuild = engine::IS_DEVELOPMENT_BUILD;

    void OnClick();

protected:
    void Start() override;
};

}  // namespace DebugMenu
