#pragma once
// Holds the player's walking while a panel is in front of the field: every hold is released once,
// and the player walks again when none is left.
namespace GameObjects {

class MovementHold {
public:
    virtual void HoldMovement() = 0;
    virtual void ReleaseMovement() = 0;

protected:
    ~MovementHold() = default;
};

}  // namespace GameObjects
