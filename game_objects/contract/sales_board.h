#pragma once
// The stage's sales goal as the behaviours below the controller see it: what is left to sell, the
// flour sold in the first stage, and the refresh of the counts shown (the goal balloon and the
// player's stock panel) after the player's stock or the sales changed.
namespace GameObjects {

class SalesBoard {
public:
    // Redraws the shown counts from the store; cheap enough to call after every change.
    virtual void UpdateDisplayCounts() = 0;
    virtual void SellFlourToPizzasShop(int count) = 0;
    // Pizzas of the kind still to sell in this stage (0 when the kind is not in its goal).
    virtual int GetRemainingRequiredCountOfPizza(int pizzaIndex) const = 0;
    // The first stage's goal shows once the player has made flour.
    virtual void OnUnlockSalesGoal() = 0;

protected:
    ~SalesBoard() = default;
};

}  // namespace GameObjects
