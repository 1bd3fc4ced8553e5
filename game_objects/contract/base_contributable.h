#pragma once
// Anything the player upgrades by handing over wheat and flour in a contribution area: a grade, a
// maximum grade, and the amounts given so far toward the next grade. All of it lives in the state
// record the subclass returns; a contributable without a record reads grade 0 of maximum 0 and
// counts as fully upgraded.
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "core/master_data.h"
#include "engine/scene/component.h"
#include "store/contributable_state.h"

namespace GameObjects {

using GradeUpTargetList = std::vector<std::pair<GradeUpTarget, int>>;  // by grade: what reaching it does

// The targets of a facility whose every grade raises only itself: (SelfGrade, g) for each grade g
// that `required` lists.
inline GradeUpTargetList SelfGradeTargets(const std::vector<std::vector<MasterData::ItemCount>>& required) {
    GradeUpTargetList targets;
    for (int g = 0; g < static_cast<int>(required.size()); ++g) targets.emplace_back(GradeUpTarget::SelfGrade, g);
    return targets;
}

class BaseContributable : public engine::Component {
public:
    // By grade g: what must be contributed to reach g (entry 0 is never asked for).
    virtual const std::vector<std::vector<MasterData::ItemCount>>& RequiredContributions() const = 0;
    virtual GradeUpTargetList GradeUpTargets() const = 0;
    // Right after a contribution area raised the grade to `newGrade`.
    virtual void OnGradeUp(int newGrade) = 0;
    // The record in the store, changed in place; null when there is none. The contribution area
    // counts into it.
    virtual Store::BaseContributableState* ContributableState() const = 0;

    int Grade() const;
    void SetGrade(int grade);
    int MaxGrade() const;
    void SetMaxGrade(int maxGrade);
    bool IsMaxGrade() const { return Grade() >= MaxGrade(); }
    // A copy: without a record it is an empty list that is not stored.
    std::vector<int32_t> Contributions() const;
    void SetContributions(std::vector<int32_t> contributions);
};

}  // namespace GameObjects
