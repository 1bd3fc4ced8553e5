#pragma once
// What the mill and the pizza factories share: their grade rows in master data, the finished items
// on the distribution area (made by the controller, laid on the lowest free place, released when
// taken) and the restore of those items and of the built look from the record at start.
#include <vector>

#include "core/master_data.h"
#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/item_spawner.h"
#include "game_objects/facilities/distribution_places.h"
#include "game_objects/facilities/facility_look.h"

namespace GameObjects {

class Facility : public BaseFactory {
public:
    // The facility's master-data tables by grade; read on every call, since master data may be
    // loaded again.
    struct GradeTables {
        const std::vector<std::vector<MasterData::ItemCount>>& (*requiredContributions)();
        const std::vector<MasterData::StockLimits>& (*maxStocks)();
        const std::vector<float>& (*processCountPerMin)();
    };

    // --- scene-set references ---
    FacilityLook look;
    engine::Ref<engine::GameObject> distributionsContainer;

    // --- the contract ---
    const std::vector<std::vector<MasterData::ItemCount>>& RequiredContributions() const override;
    GradeUpTargetList GradeUpTargets() const override;
    void OnGradeUp(int newGrade) override;
    Store::BaseFactoryState* State() const override { return _state; }
    MasterData::StockLimits MaxStock() const override;
    float ProcessingCoolTime() const override;
    FactoryDistribution* FindLastDistributionIfExists() override { return _distributions.FindLast(); }
    void ReleaseDistribution(FactoryDistribution& distribution) override;
    void Deactivate();

protected:
    explicit Facility(GradeTables tables) : _tables(tables) {}

    // Looks up the controller and the sound, and takes `state` as the facility's record.
    void StartFacility(Store::BaseFactoryState* state);
    // A unit in the machine when the game was saved counts as finished: the record's finished
    // items are laid out again, and the facility shows built or not as its record says.
    void RestoreFromRecord();

    // A finished item of this facility on its distribution area, shown and with its pick-up collider
    // on: restored items must be there to pick up. The machine's motion hides it while it is inside.
    FactoryDistribution& CreateDistribution();
    bool MoveDistributionTo(int positionIndex, FactoryDistribution& distribution, bool animate);

    // The model of one finished item, made under `container`.
    virtual engine::GameObject& InstantiateFinished(ItemSpawner& spawner, engine::Transform& container) = 0;
    // The local position of place `p` in the distribution container.
    virtual engine::Vector3 PlacePosition(int p) const = 0;

    InterfaceRef<ItemSpawner> _spawner;
    Store::BaseFactoryState* _state = nullptr;
    DistributionPlaces _distributions;
    engine::SoundId _unitDoneSound;

private:
    GradeTables _tables;
};

}  // namespace GameObjects
