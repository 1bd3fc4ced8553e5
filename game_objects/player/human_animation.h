#pragma once
// Drives a human model's run, walk and idle through its animator's "IsRun" and "IsWalk" flags.
#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace GameObjects {

class HumanAnimation : public engine::Component {
public:
    static constexpr const char* IS_RUN = "IsRun";
    static constexpr const char* IS_WALK = "IsWalk";

    engine::Ref<engine::Animator> controller;  // may be absent

    void Run() { Set(true, false); }
    void Walk() { Set(false, true); }
    void Idle() { Set(false, false); }

private:
    void Set(bool run, bool walk);
};

}  // namespace GameObjects
