#pragma once
// Counts of items held by a facility, the tractor, the minecart or a worker; the same record gives a
// facility's capacities per grade.
#include <cstdint>

namespace Store {

struct Stock {
    int32_t sources = 0;
    int32_t doughs = 0;
    int32_t topping1 = 0;
    int32_t topping2 = 0;
    int32_t topping3 = 0;
    int32_t processing = 0;
    int32_t distributions = 0;

    bool operator==(const Stock&) const = default;
};

}  // namespace Store
