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

    // The saved fields in save order. Writing and reading both walk this list, so a field added here is
    // saved and loaded alike.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("sources", self.sources);
        visit("doughs", self.doughs);
        visit("topping1", self.topping1);
        visit("topping2", self.topping2);
        visit("topping3", self.topping3);
        visit("processing", self.processing);
        visit("distributions", self.distributions);
    }

    bool operator==(const Stock&) const = default;
};

}  // namespace Store
