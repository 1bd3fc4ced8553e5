#pragma once
// The player's backpack counts, grade and sales of the current stage.
#include <cstdint>
#include <vector>

#include "store/list_length.h"

namespace Store {

struct PlayerStock {
    int32_t wheat = 0;
    int32_t flour = 0;
    std::vector<int32_t> topping;  // by topping index
    std::vector<int32_t> pizzas;   // by pizza index

    // The saved fields in save order (see Stock::Fields).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("wheat", self.wheat);
        visit("flour", self.flour);
        visit("topping", self.topping, ListLength::ToppingKinds);
        visit("pizzas", self.pizzas, ListLength::PizzaKinds);
    }

    bool operator==(const PlayerStock&) const = default;
};

struct PlayerState {
    PlayerStock stock;
    int32_t maxTotalStock = 0;  // backpack capacity of the current grade
    int32_t grade = 0;
    std::vector<int32_t> soldPizzas;  // by pizza index, this stage only
    // Flour sold in the first stage, whose goal is flour: kept like the pizza sales, so a restart
    // does not sell it again. After the older members, so a save without it reads as 0.
    int32_t soldFlour = 0;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("stock", self.stock);
        visit("maxTotalStock", self.maxTotalStock);
        visit("grade", self.grade);
        visit("soldPizzas", self.soldPizzas, ListLength::PizzaKinds);
        visit("soldFlour", self.soldFlour);
    }

    bool operator==(const PlayerState&) const = default;
};

}  // namespace Store
