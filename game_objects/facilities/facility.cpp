/*
 * Answers for stock limits and cool time with the rows of the current grade, and keeps the models
 * on the distribution area in step with the stock record. A derived class calls StartFacility
 * first, which sets the spawner and the record, and then RestoreFromRecord, which needs both.
 * CreateDistribution makes an item through the derived class's InstantiateFinished, and
 * MoveDistributionTo lays it at the position that class's PlacePosition gives.
 */
#include "game_objects/facilities/facility.h"

#include <cassert>

#include "engine/scene/scene.h"
#include "game_objects/facilities/grade_row.h"
#include "game_objects/items/factory_distribution.h"

namespace GameObjects {

const std::vector<std::vector<MasterData::ItemCount>>& Facility::RequiredContributions() const {
    return _tables.requiredContributions();
}

GradeUpTargetList Facility::GradeUpTargets() const {
    return SelfGradeTargets(RequiredContributions());
}

void Facility::OnGradeUp(int) {
    // The argument is unused: Grade() is read instead, so the new grade must be in place before
    // this is called.
    look.UpdateModel(Grade());
    if (ItemSpawner* spawner = _spawner.Get()) spawner->PlayGradeUpEffectAt(transform().Position());
}

MasterData::StockLimits Facility::MaxStock() const {
    return RowOfGrade(_tables.maxStocks(), Grade());
}

float Facility::ProcessingCoolTime() const {
    return CoolTimeOfGrade(_tables.processCountPerMin(), Grade());
}

void Facility::Deactivate() {
    if (_state) _state->isActive = false;
    look.ShowBuilt(false, Grade());
}

void Facility::StartFacility(Store::BaseFactoryState* state) {
    _spawner = InterfaceRef<ItemSpawner>::OnController(scene());
    _unitDoneSound = engine::Audio::Find("unit_done");
    _state = state;
}

void Facility::RestoreFromRecord() {
    Store::Stock& stock = _state->stock;
    // Units in processing had their inputs taken off when they started, so they join the finished
    // ones: 2 in processing and 3 finished give 5 items, on places 0 to 4.
    stock.distributions += stock.processing;
    stock.processing = 0;
    for (int p = 0; p < stock.distributions; ++p) MoveDistributionTo(p, CreateDistribution(), false);
    if (_state->isActive) {
        Activate();
    } else {
        Deactivate();
    }
}

FactoryDistribution& Facility::CreateDistribution() {
    assert(_spawner && distributionsContainer && "the facility starts in a scene with its controller");
    engine::Transform& container = distributionsContainer ? distributionsContainer->transform() : transform();
    engine::GameObject& model = InstantiateFinished(*_spawner, container);
    FactoryDistribution* item = model.GetComponent<FactoryDistribution>();
    if (!item) item = &model.AddComponent<FactoryDistribution>();
    item->BelongsToFactory = engine::Ref<BaseFactory>(this);
    item->EnableCollider();
    return *item;
}

bool Facility::MoveDistributionTo(int positionIndex, FactoryDistribution& distribution, bool animate) {
    return _distributions.MoveTo(positionIndex, distribution, PlacePosition(positionIndex), animate,
                                 MaxStock().distributions);
}

void Facility::ReleaseDistribution(FactoryDistribution& distribution) {
    if (_state) _distributions.Release(distribution, *this, _state->stock);
}

}  // namespace GameObjects
