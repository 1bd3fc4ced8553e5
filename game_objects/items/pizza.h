#pragma once
// On every flour dough: the topping decorations it shows once a pizza factory has made it into a
// pizza. For each pizza kind of the stage there are three hidden slot containers, filled with the
// pieces the player placed in that kind's make-pizza game; the factory shows them one by one as
// the dough passes its topping steps. A kind's containers are built the first time they are
// shown: a dough is only ever baked into one kind, and dressing it for every kind of the stage
// made a hundred hidden objects a dough.
#include <functional>
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class Pizza : public engine::Component {
public:
    static constexpr int SLOT_COUNT = 3;

    // One entry per pizza kind of the stage, in definition order; each holds the containers of
    // slots 1, 2 and 3, or nothing until the kind is first shown (all of its containers count as
    // hidden then). A container counts as shown when its own object is active.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> ToppingTransformList;
    // Builds the hidden containers of entry `index`; set by whoever makes the dough.
    std::function<std::vector<engine::Ref<engine::GameObject>>(int index)> DressForKind;
    // The stage's topping kinds in slot order, the empty slots left out: position i is slot i + 1.
    std::vector<ItemType> ToppingTypeList;
    // The entry that applies to this dough: the index of the pizza factory it was handed to.
    int FactoryAppearanceIndex = 0;

    // Shows container `num` (0..2) of entry `index`, building the entry first when it has not been;
    // indices outside the lists do nothing.
    void ToppingActive(int index, int num);
    // Builds entry `index` when it has not been (the look of the kind, hidden): the factory that
    // takes the dough to bake does.
    void Dress(int index);
    // Every slot in use is shown in this dough's entry (true when no slot is in use).
    bool CheckeAllToppingActive() const;
    // The shown containers of this dough's entry, 0 to 3, empty slots included.
    int CheckeToppingActiveNum() const;
    // Shows the container of `item`'s slot; false when it was shown already or `item` is not a
    // kind of the stage.
    bool SetToppingActive(ItemType item);
    // `item` is a kind of the stage and its container is still hidden.
    bool CheckeToppingActive(ItemType item) const;

private:
    // The container of slot `num` in entry `index`, or null (also while the entry is not built).
    engine::GameObject* Container(int index, int num) const;
    // Entry `index` exists but has not been built: every container of it counts as hidden.
    bool Undressed(int index) const;
    // The slot position of `item` in ToppingTypeList, or -1.
    int SlotOf(ItemType item) const;
};
