#include "game_objects/game/saved_counts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "engine/platform/log.h"
#include "game_objects/facilities/grade_row.h"
#include "game_objects/helpers/minecart.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/upgrades/factory_shop.h"
#include "store/permanent_store.h"

namespace GameObjects {

namespace {

// A stock field, the same field of the capacities, and its name in the save.
struct StockField {
    const char* name;
    int32_t Store::Stock::*count;
    int32_t MasterData::StockLimits::*limit;
};

// Distributions last: the room they have depends on what is in processing.
constexpr std::array<StockField, 7> STOCK_FIELDS{{
    {"sources", &Store::Stock::sources, &MasterData::StockLimits::sources},
    {"doughs", &Store::Stock::doughs, &MasterData::StockLimits::doughs},
    {"topping1", &Store::Stock::topping1, &MasterData::StockLimits::topping1},
    {"topping2", &Store::Stock::topping2, &MasterData::StockLimits::topping2},
    {"topping3", &Store::Stock::topping3, &MasterData::StockLimits::topping3},
    {"processing", &Store::Stock::processing, &MasterData::StockLimits::processing},
    {"distributions", &Store::Stock::distributions, &MasterData::StockLimits::distributions},
}};

// `most` is taken as 64 bits so that a difference of two counts can be passed without overflow.
int32_t Bounded(int32_t count, int64_t most) {
    const int64_t top = std::clamp<int64_t>(most, 0, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, top));
}

void Clamp(int32_t& count, int64_t most, const std::string& field) {
    const int32_t bounded = Bounded(count, most);
    if (bounded == count) return;
    const int32_t top = Bounded(std::numeric_limits<int32_t>::max(), most);
    engine::log::Warning("store: the saved {} is {}, outside 0 to {}; starting with {}", field, count, top, bounded);
    count = bounded;
}

void ClampStock(Store::Stock& stock, const MasterData::StockLimits& limits, const std::string& owner) {
    for (const StockField& field : STOCK_FIELDS) {
        int64_t most = limits.*field.limit;
        // A unit in processing is laid out as finished at start, on a place of the distribution area.
        if (field.count == &Store::Stock::distributions) most -= stock.processing;
        Clamp(stock.*field.count, most, owner + ".stock." + field.name);
    }
}

// The largest amount of one item any grade or factory-shop step asks for: no contribution toward a
// step can usefully be more.
int32_t LargestRequirement() {
    int32_t largest = 0;
    const auto take = [&largest](const std::vector<std::vector<MasterData::ItemCount>>& grades) {
        for (const auto& grade : grades) {
            for (const auto& [item, count] : grade) largest = std::max(largest, count);
        }
    };
    take(MasterData::MillRequiredContributionsToGrade());
    take(MasterData::PizzasFactoryRequiredContributionsToGrade());
    for (const auto& target : MasterData::FactoryShopGradeUpTargets()) {
        for (const auto& [item, count] : target.requiredItems) largest = std::max(largest, count);
    }
    for (const auto& stage : MasterData::PizzasOfStage()) {
        for (const auto& pizza : stage) largest = std::max({largest, pizza.requiredWheat, pizza.requiredFlour});
    }
    return largest;
}

void ClampContributions(Store::BaseContributableState& state, int32_t most, const std::string& owner) {
    int outside = 0;
    for (int32_t& amount : state.contributions) {
        const int32_t bounded = Bounded(amount, most);
        outside += bounded != amount;
        amount = bounded;
    }
    if (outside > 0) {
        engine::log::Warning(
            "store: the saved {}.contributions held {} amount(s) outside 0 to {}; starting with them inside", owner,
            outside, most);
    }
}

// The helpers' records keep what they carry in one field each; they hold nothing else.
MasterData::StockLimits TractorLoad() {
    MasterData::StockLimits limits;
    limits.distributions = Tractor::MAX_DISTRIBUTION_COUNT;
    return limits;
}
MasterData::StockLimits MinecartLoad() {
    MasterData::StockLimits limits;
    limits.sources = Minecart::MAX_CARRYING_COUNT;
    return limits;
}
MasterData::StockLimits WorkerLoad() {
    MasterData::StockLimits limits;
    limits.doughs = WorkerController::MAX_CARRYING_COUNT;
    return limits;
}

std::string Indexed(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

void ClampSales(Store::PermanentStore& store) {
    const auto& goal = MasterData::SalesGoalOfStage()[static_cast<size_t>(store.stageIndex)];
    std::vector<int32_t>& sold = store.player.soldPizzas;
    for (size_t pizza = 0; pizza < sold.size(); ++pizza) {
        // Sales past the goal end the stage, so no more than the goal is ever kept.
        int32_t most = 0;
        for (const auto& [kind, count] : goal) {
            if (kind == static_cast<int32_t>(pizza)) most = std::max(most, count);
        }
        Clamp(sold[pizza], most, Indexed("player.soldPizzas", pizza));
    }
}

// Grades index master data and are stepped by one: a saved grade past the table reads its last row
// anyway, and one at the top of the range overflows the step. Only those that go with a table.
void ClampGrades(Store::PermanentStore& store) {
    const auto top = [](const auto& table) { return static_cast<int64_t>(table.size()) - 1; };
    Clamp(store.player.grade, top(MasterData::PlayerMaxStocksOfGrade()), "player.grade");
    const auto facility = [](Store::BaseContributableState& state, int64_t last, const std::string& owner) {
        Clamp(state.maxGrade, last, owner + ".maxGrade");
        Clamp(state.grade, last, owner + ".grade");
    };
    facility(store.mill, top(MasterData::MillMaxStocksOfGrade()), "mill");
    for (size_t i = 0; i < store.pizzasFactories.size(); ++i) {
        facility(store.pizzasFactories[i], top(MasterData::PizzasFactoryMaxStocksOfGrade()),
                 Indexed("pizzasFactories", i));
    }
    // The shop's grades are the steps of the stage's table; its maximum grade is set from the table
    // at its start.
    facility(store.factoryShop, top(FactoryShop::ConstructGradeUpTargetsTableOfStage(store.stageIndex)), "factoryShop");
}

void ClampCreatedPizzas(Store::PermanentStore& store) {
    const auto& counts = MasterData::ToppingCountOfStage();
    for (size_t stage = 0; stage < store.createdPizzaList.size() && stage < counts.size(); ++stage) {
        Store::CreatedPizza& pizza = store.createdPizzaList[stage];
        const std::array<std::vector<Store::CreatedTopping>*, 3> slots = {&pizza.topping1, &pizza.topping2,
                                                                          &pizza.topping3};
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            // Every model of a pizza with this look carries its pieces: the kitchen places the stage's count.
            const size_t most = static_cast<size_t>(std::max(counts[stage].front()[slot], 0));
            std::vector<Store::CreatedTopping>& pieces = *slots[slot];
            if (pieces.size() <= most) continue;
            engine::log::Warning(
                "store: the saved {}.topping{} has {} pieces, more than the {} its stage places; "
                "keeping the first {}",
                Indexed("createdPizzaList", stage), slot + 1, pieces.size(), most, most);
            pieces.resize(most);
        }
    }
}

}  // namespace

void ClampSavedCounts(Store::PermanentStore& store) {
    // First: the capacities below are read at the grades.
    ClampGrades(store);
    Store::PlayerState& player = store.player;
    Clamp(player.maxTotalStock, RowOfGrade(MasterData::PlayerMaxStocksOfGrade(), player.grade), "player.maxTotalStock");
    // The backpack is emptied at every start; what could be in it is bounded all the same.
    Clamp(player.stock.wheat, player.maxTotalStock, "player.stock.wheat");
    Clamp(player.stock.flour, player.maxTotalStock, "player.stock.flour");
    for (size_t i = 0; i < player.stock.topping.size(); ++i) {
        Clamp(player.stock.topping[i], player.maxTotalStock, Indexed("player.stock.topping", i));
    }
    for (size_t i = 0; i < player.stock.pizzas.size(); ++i) {
        Clamp(player.stock.pizzas[i], player.maxTotalStock, Indexed("player.stock.pizzas", i));
    }
    ClampSales(store);

    ClampStock(store.mill.stock, RowOfGrade(MasterData::MillMaxStocksOfGrade(), store.mill.grade), "mill");
    for (size_t i = 0; i < store.pizzasFactories.size(); ++i) {
        Store::PizzasFactoryState& factory = store.pizzasFactories[i];
        ClampStock(factory.stock, RowOfGrade(MasterData::PizzasFactoryMaxStocksOfGrade(), factory.grade),
                   Indexed("pizzasFactories", i));
    }
    ClampStock(store.tractor.stock, TractorLoad(), "tractor");
    ClampStock(store.minecart.stock, MinecartLoad(), "minecart");
    for (size_t i = 0; i < store.workers.size(); ++i)
        ClampStock(store.workers[i].stock, WorkerLoad(), Indexed("workers", i));

    const int32_t requirement = LargestRequirement();
    ClampContributions(store.mill, requirement, "mill");
    for (size_t i = 0; i < store.pizzasFactories.size(); ++i) {
        ClampContributions(store.pizzasFactories[i], requirement, Indexed("pizzasFactories", i));
    }
    ClampContributions(store.tractor, requirement, "tractor");
    ClampContributions(store.minecart, requirement, "minecart");
    for (size_t i = 0; i < store.workers.size(); ++i) {
        ClampContributions(store.workers[i], requirement, Indexed("workers", i));
    }
    ClampContributions(store.factoryShop, requirement, "factoryShop");

    ClampCreatedPizzas(store);
}

}  // namespace GameObjects
