/*
 * Shows a facility's models or its placeholder by switching objects active, skipping references
 * that are unset.
 */
#include "game_objects/facilities/facility_look.h"

#include <algorithm>

namespace GameObjects {

void FacilityLook::UpdateModel(int grade) const {
    for (const auto& model : modelsByGrade) {
        if (model) model->SetActive(false);
    }
    // With no models `last` would be -1, and std::clamp needs a lower bound no greater than the
    // upper.
    if (modelsByGrade.empty()) return;
    const int last = static_cast<int>(modelsByGrade.size()) - 1;
    // With three models, grade 5 shows index 2 and a negative grade shows index 0.
    if (const auto& model = modelsByGrade[static_cast<size_t>(std::clamp(grade, 0, last))]) model->SetActive(true);
}

void FacilityLook::ShowBuilt(bool built, int grade) const {
    if (containerToHideModelsWhenInactive) containerToHideModelsWhenInactive->SetActive(built);
    if (inactiveShadowContainer) inactiveShadowContainer->SetActive(!built);
    if (built) UpdateModel(grade);
}

}  // namespace GameObjects
