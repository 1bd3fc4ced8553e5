#pragma once
// A place that acts while the player stands in it (the shop's counter, a contribution area): the
// player's trigger calls it on every physics step of the stay.
namespace GameObjects {

class PlayerStayTarget {
public:
    virtual void OnPlayerStay() = 0;

protected:
    ~PlayerStayTarget() = default;
};

}  // namespace GameObjects
