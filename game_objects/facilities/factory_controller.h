#pragma once
// The counting and timing of one production facility (the mill or a pizza factory): whether it can
// take one more item of a kind now, handing an accepted item to the facility with a callback that
// counts it when its model lands, when the next unit may start and taking its inputs off the stock,
// and the facility's count balloons and indicators. It works on the facility only through the
// BaseFactory contract and on the facility's stock record.
//
// Flour counts as dough, a topping of slot k in topping(k + 1), anything else in sources. A topping
// list (set by a pizza factory when it starts) makes it a pizza factory's controller: units need a
// dough and the slots' toppings. Without one it is the mill's: units need one source, and a
// topping (or, by the mill's zero capacity, flour) is never accepted.
#include <optional>
#include <vector>

#include "core/item_type.h"
#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/hud/factory_count_balloon.h"

namespace GameObjects {

class BaseFactory;
class ItemCountBalloon;

class FactoryController : public engine::Component {
public:
    static constexpr float RECEIVE_COOL_TIME = 0.05f;
    static constexpr int TOPPING_SLOT_COUNT = 3;

    // --- scene-set references ---
    engine::Ref<BaseFactory> factory;
    engine::Ref<engine::GameObject> sourceIsEmptyUI;       // kept hidden
    engine::Ref<engine::GameObject> distributionIsFullUI;  // shown while the distribution area is full
    engine::Ref<ItemCountBalloon> sourceCountBalloon;      // the mill's single row
    engine::Ref<FactoryCountBalloon> sourceCountBalloons;  // a pizza factory's rows: flour, then toppings

    // The factory's three topping slots (Topping0 for an empty one); none for the mill.
    std::optional<std::vector<ItemType>> ToppingTypeList;
    int ToppingsCount = 0;  // slots holding a real topping, 0 to 3

    // One more item of the kind may be received now: the facility is built, the receive cool time has
    // passed, and the items in flight plus the stock of the kind stay below its capacity.
    bool CanAddSource(ItemType itemType) const;
    // Receives one item (`source` null: the facility makes the model); `force` skips the check. The
    // item counts when its model has landed.
    void AddSource(engine::GameObject* source, bool force, ItemType itemType);
    // A unit may start: built, the processing cool time has passed, the inputs are counted, fewer
    // than the capacity are in processing, and a free place waits for every unit in processing.
    bool CanMoveSourceToDistribution() const;
    // Takes one unit's inputs off the stock and starts it; does nothing when an input is missing.
    void MoveSourceToDistribution();
    // A flour row and one row per topping; called by the pizza factory once its slots are set.
    void ShowBalloons();

    // Items accepted whose model is still flying in; they count against every kind's capacity.
    int ReceivingCount() const { return _receivingCount; }

protected:
    void OnEnable() override { _shownRows.clear(); }
    void Start() override { _handoverSound = engine::Audio::Find("handover"); }
    void Update() override;

private:
    // The slot (0..2) of a topping kind in the list, or -1.
    int SlotOf(ItemType itemType) const;

    float _receiveTimeout = 0.0f;
    int _receivingCount = 0;
    float _processingTimeout = 0.0f;
    // The rows built this frame and the rows last written: a row is written (a formatted text,
    // relaid) only when its values change. Both are kept, so a steady frame allocates nothing.
    FractionRemains _rows;
    FractionRemains _shownRows;
    engine::SoundId _handoverSound;
};

}  // namespace GameObjects
