/*
 * Fills the balloon for one upgrade target: Show picks a background by row count, turns on the
 * target's icon or level label, then writes its name and the counts. Each Show first hides every
 * icon, label, background and row. Target, grade and rows are remembered, and the size callback
 * set in OnEnable replays them through Show when the layout switches between compact and full.
 * UpdateRequiredCounts on its own rewrites the counts and leaves header and background as they
 * are.
 */
#include "game_objects/hud/contribution_balloon.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

namespace {
// Scene references may be unset; those are skipped.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The label reads grade + 1, so grade 1 shows as level 2 in this colour, and grade 2 as level 3 in
// GRADE3_COLOR.
constexpr engine::Color GRADE2_COLOR{100.0f / 255.0f, 248.0f / 255.0f, 97.0f / 255.0f, 1.0f};
// The name beside each target's picture, by GradeUpTarget value; none for None and SelfGrade,
// whose balloon shows no picture or its level.
constexpr const char* TARGET_NAME_KEYS[] = {nullptr,
                                            nullptr,
                                            "target.buildMill",
                                            "target.millMaxGrade",
                                            "target.buildPizzasFactory",
                                            "target.pizzasFactoryMaxGrade",
                                            "target.playerGrade2",
                                            "target.playerGrade3",
                                            "target.addTractor",
                                            "target.addMinecart",
                                            "target.addWorker"};
constexpr engine::Color GRADE3_COLOR{248.0f / 255.0f, 96.0f / 255.0f, 96.0f / 255.0f, 1.0f};
}  // namespace

void ContributionBalloon::OnEnable() {
    // The ratio is a scene setting, read when the balloon is enabled rather than at construction.
    _size = BalloonSize(shrinkRatio);
    // The place keeps the callback from the first enable, and that callback points at `_size`.
    // Assigning a new value above keeps the member's address, so the pointer holds and the
    // callback reads the new ratio.
    _size.OnEnable(*this, [this] {
        // Shown again for the new size, from a copy: showing forgets the rows it had.
        if (!_shownRows.empty()) Show(_target, _grade, std::vector<std::pair<ItemType, int>>(_shownRows));
    });
    // Passed as a copy because RememberRows writes into `_shownRows` while it reads its argument.
    UpdateRequiredCounts(std::vector<std::pair<ItemType, int>>(_shownRows));
}

void ContributionBalloon::Start() {
    _stage = InterfaceRef<StageMap>::OnController(scene());
}

// Looks the controller up only while the reference is empty. The result can still be null, which
// ShowPizzaOfFactory allows for.
const StageMap* ContributionBalloon::Stage() {
    if (!_stage) _stage = InterfaceRef<StageMap>::OnController(scene());
    return _stage.Get();
}

void ContributionBalloon::HideAllObjects() {
    for (const auto* icon : {&iconPlayerGrade2, &iconPlayerGrade3, &iconMill, &iconPizzasFactory, &iconTractor,
                             &iconMinecart, &iconWorker}) {
        SetActive(*icon, false);
    }
    for (const auto& icon : iconPizzas) SetActive(icon, false);
    if (gradeText) gradeText->gameObject().SetActive(false);
    if (targetName) targetName->gameObject().SetActive(false);
    for (const auto& background : balloonsForGradeUp) SetActive(background, false);
    for (const auto& background : balloonsForFacility) SetActive(background, false);
    for (const auto& row : itemCountRows) {
        if (row) row->Hide();
    }
}

void ContributionBalloon::Show(GradeUpTarget target, int grade, const std::vector<std::pair<ItemType, int>>& remains) {
    if (remains.empty()) {
        Hide();
        return;
    }
    gameObject().SetActive(true);
    HideAllObjects();
    // RememberRows keeps old entries past a shorter list; without this clear, going from three
    // rows to two would bring the third back at the next size change.
    _shownRows.clear();
    _target = target;
    _grade = grade;
    const auto& backgrounds = target == GradeUpTarget::SelfGrade ? balloonsForGradeUp : balloonsForFacility;
    const int rows = static_cast<int>(ShownRowCount(remains.size()));
    if (!backgrounds.empty()) {
        // `remains` is not empty here, so `rows` is at least 1 and the index never drops below 0.
        // With three backgrounds, five rows take entry 2, the largest; a compact balloon takes
        // entry 0.
        SetActive(backgrounds[static_cast<size_t>(std::min(rows, static_cast<int>(backgrounds.size())) - 1)], true);
    }
    switch (target) {
        case GradeUpTarget::None:
            break;
        case GradeUpTarget::SelfGrade:
            if (gradeText) {
                gradeText->gameObject().SetActive(true);
                gradeText->SetKey("balloon.level", {std::to_string(grade + 1)});
                if (grade == 1) gradeText->color = GRADE2_COLOR;
                if (grade == 2) gradeText->color = GRADE3_COLOR;
            }
            break;
        case GradeUpTarget::BuildMill:
        case GradeUpTarget::MillMaxGrade:
            SetActive(iconMill, true);
            break;
        case GradeUpTarget::BuildPizzasFactory:
            ShowPizzaOfFactory(grade);
            break;
        case GradeUpTarget::PizzasFactoryMaxGrade:
            SetActive(iconPizzasFactory, true);
            break;
        case GradeUpTarget::PlayerGrade2:
            SetActive(iconPlayerGrade2, true);
            break;
        case GradeUpTarget::PlayerGrade3:
            SetActive(iconPlayerGrade3, true);
            break;
        case GradeUpTarget::AddTractor:
            SetActive(iconTractor, true);
            break;
        case GradeUpTarget::AddMinecart:
            SetActive(iconMinecart, true);
            break;
        case GradeUpTarget::AddWorker:
            SetActive(iconWorker, true);
            break;
        // Thrown before the name and counts are written and after `_shownRows` was cleared, so a
        // later size change has nothing to replay.
        default:
            throw std::out_of_range(fmt::format("target: {} is not a grade-up target", static_cast<int>(target)));
    }
    ShowTargetName(target, grade);
    UpdateRequiredCounts(remains);
}

void ContributionBalloon::ShowPizzaOfFactory(int factoryIndex) {
    // Also guards the clamp below, whose upper bound would be -1 with no icons.
    if (iconPizzas.empty()) return;
    const StageMap* stage = Stage();
    int pizzaIndex = stage ? stage->PizzaIndexOfFactory(factoryIndex) : 0;
    // With three icons, pizza index 5 shows the last one and a negative index the first.
    pizzaIndex = std::clamp(pizzaIndex, 0, static_cast<int>(iconPizzas.size()) - 1);
    SetActive(iconPizzas[static_cast<size_t>(pizzaIndex)], true);
}

void ContributionBalloon::ShowTargetName(GradeUpTarget target, int grade) {
    const auto index = static_cast<size_t>(target);
    // A target past the table's end gets no name, the same as the null entries; the label then
    // stays hidden by HideAllObjects.
    const char* key = index < std::size(TARGET_NAME_KEYS) ? TARGET_NAME_KEYS[index] : nullptr;
    if (!targetName || !key) return;
    targetName->gameObject().SetActive(true);
    // The table's grades count from 0; the player reads levels from 1.
    targetName->SetKey(key, {std::to_string(grade + 1)});
}

void ContributionBalloon::Hide() {
    gameObject().SetActive(false);
}

size_t ContributionBalloon::ShownRowCount(size_t rows) const {
    // Compact, three rows become 1 and none stays 0.
    return _size.Full() ? rows : std::min<size_t>(rows, 1);
}

void ContributionBalloon::UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains) {
    // The whole list is remembered even while compact shows one row, so growing to full size can
    // write the others.
    RememberRows(_shownRows, remains);
    const size_t shown = ShownRowCount(remains.size());
    for (size_t i = 0; i < shown && i < itemCountRows.size(); ++i) {
        if (itemCountRows[i]) itemCountRows[i]->Show(remains[i].first, remains[i].second);
    }
}

}  // namespace GameObjects
