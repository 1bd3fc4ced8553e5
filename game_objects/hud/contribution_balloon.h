#pragma once
// A contribution area's balloon: what is still to be handed in for the next upgrade, and an icon or
// label of what that upgrade brings; compact, that header and the first thing still asked for.
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/stage_map.h"
#include "game_objects/hud/balloon_size.h"

namespace engine {
class Text;
}

namespace GameObjects {

class ItemCountRow;

class ContributionBalloon : public engine::Component {
public:
    float shrinkRatio = 0.7f;
    engine::Ref<engine::GameObject> iconPlayerGrade2;
    engine::Ref<engine::GameObject> iconPlayerGrade3;
    engine::Ref<engine::GameObject> iconMill;
    engine::Ref<engine::GameObject> iconPizzasFactory;
    engine::Ref<engine::GameObject> iconTractor;
    engine::Ref<engine::GameObject> iconMinecart;
    engine::Ref<engine::GameObject> iconWorker;
    std::vector<engine::Ref<engine::GameObject>> iconPizzas;  // by pizza index
    engine::Ref<engine::Text> gradeText;
    // The name of what the upgrade brings, beside its picture; may be left unset (a facility's own
    // area shows only its level).
    engine::Ref<engine::Text> targetName;
    std::vector<engine::Ref<engine::GameObject>> balloonsForGradeUp;   // entry k - 1: for k rows
    std::vector<engine::Ref<engine::GameObject>> balloonsForFacility;  // entry k - 1: for k rows
    std::vector<engine::Ref<ItemCountRow>> itemCountRows;

    // An empty `remains` hides the balloon. For BuildPizzasFactory `grade` is the factory index;
    // for SelfGrade the grade reached so far.
    // @warning throws std::out_of_range naming "target" for a target outside the table, with the
    // balloon left showing its background only.
    void Show(GradeUpTarget target, int grade, const std::vector<std::pair<ItemType, int>>& remains);
    void Hide();
    void UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains);

protected:
    // Snaps small and shows the rows' last values again.
    void OnEnable() override;
    void Start() override;

private:
    void HideAllObjects();
    void ShowPizzaOfFactory(int factoryIndex);
    void ShowTargetName(GradeUpTarget target, int grade);
    // The controller, looked up again when the balloon is shown before it started.
    const StageMap* Stage();
    // The rows shown for the balloon's size: all of them, or the first alone while compact.
    size_t ShownRowCount(size_t rows) const;

    BalloonSize _size{0.7f};
    InterfaceRef<StageMap> _stage;
    // What the rows show, written again when the balloon is enabled: its rows blank themselves
    // then, and an owner whose counts did not change would never write them again.
    std::vector<std::pair<ItemType, int>> _shownRows;
    GradeUpTarget _target = GradeUpTarget::None;
    int _grade = 0;
};

}  // namespace GameObjects
