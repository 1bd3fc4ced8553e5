#pragma once
// A wheat stalk (tagged as wheat, with a trigger): ripe from the scene start, mowed by walking over
// it, a sprout 10 s later and harvestable again 20 s after the mowing.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game_objects/harvest/plant.h"

namespace GameObjects {

class Wheat : public engine::Component {
public:
    engine::Ref<engine::GameObject> matureModel;
    engine::Ref<engine::GameObject> immatureModel;

    void Mow() { _growth.Mow(*this, matureModel.Get(), immatureModel.Get()); }
    bool IsRipe() const { return _growth.IsRipe(); }

protected:
    void Start() override { _growth.Start(*this); }
    void Update() override { _growth.Lean(*this, time().deltaTime); }

private:
    PlantGrowth _growth;
};

}  // namespace GameObjects
