#pragma once
// The player's backpack counts, grade and sales of the current stage.
#include <cstdint>
#include <vector>

namespace Store {

struct PlayerStock {
    int32_t wheat = 0;
    int32_t flour = 0;
    std::vector<int32_t> topping;  // by topping index
    std::vector<int32_t> pizzas;   // by pizza index

    bool operator==(const PlayerStock&) const = default;
};

struct PlayerState {
    PlayerStock stock;
    int32_t maxTotalStock = 0;  // backpack capacity of the current grade
    int32_t grade = 0;
    std::vector<int32_t> soldPizzas;  // by pizza index, this stage only

    bool operator==(const PlayerState&) const = default;
};

}  // namespace Store
