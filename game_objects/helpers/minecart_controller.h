#pragma once
// Shows the minecart once it has been bought, and on every later start.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace GameObjects {

class Minecart;

class MinecartController : public engine::Component {
public:
    engine::Ref<engine::GameObject> minecart;  // scene-set: the cart's object

    // Shows the controller and the cart and records the cart as bought.
    void Activate();
    Minecart* GetMinecart() const;

protected:
    void Start() override;
};

}  // namespace GameObjects
