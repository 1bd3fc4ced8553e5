#pragma once
// What a facility looks like: its models while built (one per grade, grades past the last model
// keep showing the last one) or its placeholder while not.
#include <vector>

#include "engine/scene/game_object.h"

namespace GameObjects {

struct FacilityLook {
    engine::Ref<engine::GameObject> containerToHideModelsWhenInactive;  // shown only while built
    engine::Ref<engine::GameObject> inactiveShadowContainer;            // shown only while not built
    std::vector<engine::Ref<engine::GameObject>> modelsByGrade;

    void UpdateModel(int grade) const;
    // Built: the models with the grade's one showing; not built: the placeholder.
    void ShowBuilt(bool built, int grade) const;
};

}  // namespace GameObjects
