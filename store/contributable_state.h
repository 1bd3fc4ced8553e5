#pragma once
// State of everything that is upgraded by contributions. The derived records add no fields; they
// exist so that each owner names the kind of record it holds.
#include <cstdint>
#include <vector>

#include "store/list_length.h"
#include "store/stock.h"

namespace Store {

struct BaseContributableState {
    int32_t maxGrade = 0;
    int32_t grade = 0;
    // Amounts given so far toward the next grade, one entry per required item of that grade.
    std::vector<int32_t> contributions;

    // The saved fields in save order (see Stock::Fields). The derived records save these and no more.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("maxGrade", self.maxGrade);
        visit("grade", self.grade);
        visit("contributions", self.contributions, ListLength::Contributions);
    }

    bool operator==(const BaseContributableState&) const = default;
};

struct BaseFactoryState : BaseContributableState {
    // Built (facilities) or present (tractor, minecart, worker).
    bool isActive = false;
    Stock stock;

    // The base record's fields come first.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        BaseContributableState::Fields(self, visit);
        visit("isActive", self.isActive);
        visit("stock", self.stock);
    }

    bool operator==(const BaseFactoryState&) const = default;
};

struct MillState : BaseFactoryState {};
struct PizzasFactoryState : BaseFactoryState {};
struct TractorState : BaseFactoryState {};
struct MinecartState : BaseFactoryState {};
struct WorkerState : BaseFactoryState {};
struct FactoryShopState : BaseContributableState {};

}  // namespace Store
