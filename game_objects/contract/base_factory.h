#pragma once
// A contributable that also takes items in and hands finished items out: the mill, the pizza
// factories and the tractor. The model operations only move models; whoever calls them counts the
// arrivals in the stock. An operation a facility does not support throws std::logic_error.
#include <functional>

#include "game_objects/contract/base_contributable.h"
#include "store/contributable_state.h"

namespace engine {
class GameObject;
}

namespace GameObjects {

class FactoryDistribution;

class BaseFactory : public BaseContributable {
public:
    using Callback = std::function<void()>;
    // `made` false: the piles held less than the counts said, nothing was made or laid out.
    using MotionCallback = std::function<void(bool made)>;

    // The kind shown on the facility's source counter.
    virtual ItemType SourceItemType() const = 0;
    // The record in the store, changed in place; null when there is none.
    virtual Store::BaseFactoryState* State() const = 0;
    // Capacities at the current grade.
    virtual MasterData::StockLimits MaxStock() const = 0;
    // Least time between two starts of processing, in seconds.
    virtual float ProcessingCoolTime() const { return 0.0f; }

    // Take one model in. `source` null: the facility makes the model itself (restoring a saved
    // stock); `skipMotion`: place it at once. `onComplete` runs once, when the model has arrived.
    virtual void AddToSources(engine::GameObject* source, Callback onComplete, bool skipMotion) = 0;
    virtual void AddToDough(engine::GameObject* source, Callback onComplete, bool skipMotion) = 0;
    virtual void AddToTopping(engine::GameObject* source, Callback onComplete, bool skipMotion, ItemType itemtype) = 0;
    // Turns the newest source (and toppings) into one finished item; `onComplete(true)` when the item
    // has its place, or `onComplete(false)` at once when a pile it needs is empty (the models it had
    // taken go back on their piles).
    virtual void PlayMotionSourcesToDistribution(MotionCallback onComplete) = 0;
    // The finished item on the highest taken place, or null.
    virtual FactoryDistribution* FindLastDistributionIfExists() = 0;
    // Frees the place of an item that leaves the distribution area; an item of another facility is
    // left alone.
    virtual void ReleaseDistribution(FactoryDistribution& distribution) = 0;
    // Builds the facility: its record says built, the built models show. Called by the factory
    // shop when its step is bought and at start for a record that is built.
    virtual void Activate() = 0;

    Store::BaseContributableState* ContributableState() const final { return State(); }
};

}  // namespace GameObjects
