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

protected:
    // The flags are looked up by name once; every frame after that uses the ids.
    void Start() override { ResolveIds(); }

private:
    void ResolveIds();
    void Set(bool run, bool walk);

    int _isRun = -1;
    int _isWalk = -1;
};

}  // namespace GameObjects
