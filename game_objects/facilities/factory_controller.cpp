/*
 * Moves counts through a facility's stock record in two stages, each with a check, an action and a
 * callback. CanAddSource and AddSource let an item in, and its count rises only when the facility
 * reports the landing. CanMoveSourceToDistribution and MoveSourceToDistribution take a unit's
 * inputs off at once and add the finished item when the motion ends. Both actions set a timeout
 * that Update runs down and the checks read. The record is looked up through the factory reference
 * on each use, and the callbacks first test that the controller still exists.
 */
#include "game_objects/facilities/factory_controller.h"

#include <algorithm>
#include <array>

#include "core/master_data.h"
#include "engine/scene/scene.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/hud/item_count_balloon.h"
#include "store/contributable_state.h"

namespace GameObjects {

namespace {

// A stock field and the same field of the capacities, side by side.
struct StockField {
    // Pointers to members, so the same code can read or change whichever kind it is given:
    // stock.*(count) against limits.*(limit).
    int32_t Store::Stock::*count;
    int32_t MasterData::StockLimits::*limit;
};

constexpr StockField SOURCES{&Store::Stock::sources, &MasterData::StockLimits::sources};
constexpr StockField DOUGHS{&Store::Stock::doughs, &MasterData::StockLimits::doughs};
// By topping slot.
constexpr std::array<StockField, FactoryController::TOPPING_SLOT_COUNT> TOPPINGS{{
    {&Store::Stock::topping1, &MasterData::StockLimits::topping1},
    {&Store::Stock::topping2, &MasterData::StockLimits::topping2},
    {&Store::Stock::topping3, &MasterData::StockLimits::topping3},
}};

// The toppings a pizza takes: the first `toppingsCount` slots; a count outside 0..3 takes none
// and starts nothing.
bool ToppingsCountIsValid(int toppingsCount) {
    return toppingsCount >= 0 && toppingsCount <= FactoryController::TOPPING_SLOT_COUNT;
}

}  // namespace

int FactoryController::SlotOf(ItemType itemType) const {
    if (!ToppingTypeList) return -1;
    const auto& list = *ToppingTypeList;
    const auto it = std::find(list.begin(), list.end(), itemType);
    // A kind not in the list gives the end position and a fourth entry gives slot 3. Both turn
    // into -1, so a result of 0 or more can index TOPPINGS.
    const int slot = static_cast<int>(it - list.begin());
    return it != list.end() && slot < TOPPING_SLOT_COUNT ? slot : -1;
}

bool FactoryController::CanAddSource(ItemType itemType) const {
    const StockField* field = &SOURCES;
    if (ItemTypeExtension::IsTopping(itemType)) {
        const int slot = SlotOf(itemType);
        if (slot < 0) return false;
        field = &TOPPINGS[static_cast<size_t>(slot)];
    } else if (itemType == ItemType::Flour) {
        field = &DOUGHS;
    }
    const BaseFactory* facility = factory.Get();
    const Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
    if (!state || !state->isActive || _receiveTimeout > 0.0f) return false;
    // Items in flight of every kind count here, not only this one: with a limit of 5 and 3 in
    // stock, one in flight gives 4 and the item is accepted, two give 5 and it is refused.
    return _receivingCount + state->stock.*(field->count) < facility->MaxStock().*(field->limit);
}

void FactoryController::AddSource(engine::GameObject* source, bool force, ItemType itemType) {
    BaseFactory* facility = factory.Get();
    // Force skips the cool time, the capacity and the built check, but not this one: without a
    // record nothing could be counted.
    if (!facility || !facility->State()) return;
    if (!force && !CanAddSource(itemType)) return;
    _receiveTimeout = RECEIVE_COOL_TIME;
    // Raised before the hand-over because the facility may run the callback at once, as the mill
    // does when it has no pile, and the callback lowers it again.
    ++_receivingCount;
    engine::Audio::Play(_handoverSound);
    // The record is read through the facility when the model lands, not kept: the store may have
    // replaced it in between.
    const auto landed = [self = engine::Ref<FactoryController>(this)](const StockField* field) {
        if (!self) return;
        // Lowered even when the facility or its record is gone, or CanAddSource would go on
        // counting this item as in flight.
        --self->_receivingCount;
        BaseFactory* facility = self->factory.Get();
        Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
        if (state && field) ++(state->stock.*(field->count));
    };
    if (ItemTypeExtension::IsTopping(itemType)) {
        const int slot = SlotOf(itemType);
        // A forced topping without a slot is still handed to the facility, but the null field
        // makes its landing leave the stock unchanged.
        const StockField* field = slot >= 0 ? &TOPPINGS[static_cast<size_t>(slot)] : nullptr;
        facility->AddToTopping(
            source, [landed, field] { landed(field); }, false, itemType);
    } else if (itemType == ItemType::Flour) {
        facility->AddToDough(
            source, [landed] { landed(&DOUGHS); }, false);
    } else {
        facility->AddToSources(
            source, [landed] { landed(&SOURCES); }, false);
    }
}

bool FactoryController::CanMoveSourceToDistribution() const {
    const BaseFactory* facility = factory.Get();
    const Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
    if (!state || !state->isActive || _processingTimeout > 0.0f) return false;
    const Store::Stock& stock = state->stock;
    if (!ToppingTypeList) {
        if (stock.sources < 1) return false;
    } else {
        if (stock.doughs < 1 || !ToppingsCountIsValid(ToppingsCount)) return false;
        // With a count of 0 the loop does not run, and one dough alone is enough for a unit.
        for (int slot = 0; slot < ToppingsCount; ++slot) {
            if (stock.*(TOPPINGS[static_cast<size_t>(slot)].count) < 1) return false;
        }
    }
    const MasterData::StockLimits limits = facility->MaxStock();
    if (stock.processing >= limits.processing) return false;
    // Each unit in processing already claims a future place: with a limit of 4, 3 finished and 1
    // in processing make 4, so no further unit starts.
    return stock.processing + stock.distributions < limits.distributions;
}

void FactoryController::MoveSourceToDistribution() {
    BaseFactory* facility = factory.Get();
    Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
    if (!state) return;
    Store::Stock& stock = state->stock;
    // The inputs of one unit, taken off together or not at all.
    std::vector<const StockField*> inputs;
    if (!ToppingTypeList) {
        inputs.push_back(&SOURCES);
    } else {
        if (!ToppingsCountIsValid(ToppingsCount)) return;
        inputs.push_back(&DOUGHS);
        for (int slot = 0; slot < ToppingsCount; ++slot) inputs.push_back(&TOPPINGS[static_cast<size_t>(slot)]);
    }
    // All inputs are checked before the first is taken, so a missing topping cannot leave a dough
    // already spent.
    for (const StockField* field : inputs) {
        if (stock.*(field->count) < 1) return;
    }
    for (const StockField* field : inputs) --(stock.*(field->count));
    _processingTimeout = facility->ProcessingCoolTime();
    // Counted as processing before the motion is asked for, since a facility with nothing to take
    // may call back with false inside that very call.
    ++stock.processing;
    facility->PlayMotionSourcesToDistribution(
        [self = engine::Ref<FactoryController>(this), inputs = std::move(inputs)](bool made) {
            BaseFactory* facility = self ? self->factory.Get() : nullptr;
            Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
            if (!state) return;
            --state->stock.processing;
            if (made) {
                ++state->stock.distributions;
                return;
            }
            // Nothing was made, so nothing was used: the inputs go back to the counts, as the
            // models the facility had taken go back on their piles.
            for (const StockField* field : inputs) ++(state->stock.*(field->count));
        });
}

void FactoryController::Update() {
    const float dt = time().deltaTime;
    // Both timeouts run down before the early return, so cool times pass even while there is no
    // record. Zero or below means ready.
    _receiveTimeout -= dt;
    _processingTimeout -= dt;
    const BaseFactory* facility = factory.Get();
    const Store::BaseFactoryState* state = facility ? facility->State() : nullptr;
    if (!state) return;
    const Store::Stock& stock = state->stock;
    const MasterData::StockLimits limits = facility->MaxStock();
    if (ItemCountBalloon* balloon = sourceCountBalloon.Get()) {
        balloon->ShowAsFraction(facility->SourceItemType(), stock.sources, limits.sources);
    }
    if (FactoryCountBalloon* balloons = sourceCountBalloons.Get()) {
        FractionRemains& rows = _rows;
        rows.clear();
        rows.emplace_back(ItemType::Flour, stock.doughs, limits.doughs);
        for (int slot = 0; ToppingTypeList && slot < ToppingsCount && slot < TOPPING_SLOT_COUNT &&
                           slot < static_cast<int>(ToppingTypeList->size());
             ++slot) {
            const StockField& field = TOPPINGS[static_cast<size_t>(slot)];
            rows.emplace_back((*ToppingTypeList)[static_cast<size_t>(slot)], stock.*(field.count),
                              limits.*(field.limit));
        }
        if (rows != _shownRows) {
            balloons->ShowAsFraction(rows);
            _shownRows = rows;
        }
    }
    if (sourceIsEmptyUI) sourceIsEmptyUI->SetActive(false);
    // At or past capacity: a save made at a higher grade may hold more than the grade allows now.
    if (distributionIsFullUI) distributionIsFullUI->SetActive(stock.distributions >= limits.distributions);
}

void FactoryController::ShowBalloons() {
    // Showing hides every row: they are written again on the next frame.
    _shownRows.clear();
    // One row for flour on top of the toppings: 2 toppings show 3 rows.
    if (FactoryCountBalloon* balloons = sourceCountBalloons.Get()) balloons->Show(ToppingsCount + 1);
}

}  // namespace GameObjects
