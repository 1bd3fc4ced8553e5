/*
 * Turns the player's stay on the pad into payments towards the target's next grade. Stay calls
 * drive OnPlayerStay, which sizes a batch per kind, lets ContributeToIndex move it from the
 * backpack into the target's record and, once the requirement is met, raises the grade and tells
 * the target. Update runs the timers and notices grade changes made elsewhere. The record's list
 * of paid amounts runs parallel to the requirement by index, so FillContributionsCountWhileNeeded
 * has to lengthen it before it is read unchecked.
 */
#include "game_objects/upgrades/contribution_area.h"

#include <algorithm>
#include <cmath>

#include "core/scene_names.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/contract/base_contributable.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/player/player.h"
#include "game_objects/upgrades/contribution_batch.h"
#include "store/contributable_state.h"

namespace GameObjects {

namespace {
// NextRequiredContributions returns a reference, so its empty answer needs an object that outlives
// the call.
const std::vector<MasterData::ItemCount> NOTHING_REQUIRED;

}  // namespace

float ContributionArea::PauseAfter(GradeUpTarget target) {
    switch (target) {
        case GradeUpTarget::SelfGrade:
        case GradeUpTarget::PlayerGrade2:
        case GradeUpTarget::PlayerGrade3:
            return SHORT_PAUSE_SECONDS;
        default:
            return LONG_PAUSE_SECONDS;
    }
}

void ContributionArea::Start() {
    if (engine::GameObject* player = scene().FindWithTag(Tags::PLAYER)) _player = player->GetComponent<Player>();
    if (contributionUI) contributionUI->Hide();
    _handoverSound = engine::Audio::Find("handover");
    // Without a box trigger the half extents stay zero and LandingSpot gives the pad's own
    // position.
    if (const auto* trigger = gameObject().GetComponent<engine::BoxCollider>())
        _padHalf = {0.5f * trigger->size.x, 0.0f, 0.5f * trigger->size.z};
    // After every other start: the target takes its state record at its own start.
    Invoke("UpdateDisplayCounts", 0.0f, [this] { UpdateDisplayCounts(); });
}

void ContributionArea::Update() {
    if (BaseContributable* target = contributeTarget.Get()) {
        // Grades changed elsewhere (the shop passing over steps, a maximum grade raised) reach the
        // balloon here.
        if (target->Grade() != _prevGrade || target->MaxGrade() != _prevMaxGrade) {
            _prevGrade = target->Grade();
            _prevMaxGrade = target->MaxGrade();
            UpdateDisplayCounts();
        }
    }
    const float dt = time().deltaTime;
    if (engine::ParticleSystem* effect = effectMoney.Get()) {
        // A handover sets this timer back to 0.2 s, so a run of handovers keeps the effect going
        // without restarting it, and it stops 0.2 s after the last.
        _effectTimeoutMoney -= dt;
        if (_effectTimeoutMoney > 0.0f) {
            if (!effect->IsEmitting()) effect->Play();
        } else if (effect->IsEmitting()) {
            effect->Stop();
        }
    }
    _contributingTimeout -= dt;
}

const ContributionArea::Requirement& ContributionArea::NextRequiredContributions() const {
    const BaseContributable* target = contributeTarget.Get();
    if (!target || target->IsMaxGrade()) return NOTHING_REQUIRED;
    const auto& required = target->RequiredContributions();
    // Entry g of the table is the price of reaching grade g: a target at grade 0 pays entry 1.
    const size_t next = static_cast<size_t>(target->Grade()) + 1;
    // A grade table shorter than the maximum grade is bad content; taking nothing keeps the
    // target from being raised past what its tables describe.
    if (target->Grade() < 0 || next >= required.size()) return NOTHING_REQUIRED;
    return required[next];
}

std::pair<GradeUpTarget, int> ContributionArea::NextGradeUpTargets() const {
    const BaseContributable* target = contributeTarget.Get();
    if (!target) return {GradeUpTarget::None, 0};
    const GradeUpTargetList targets = target->GradeUpTargets();
    // Capped at the maximum grade: at grade 3 of 5 this names step 4, at 5 of 5 it stays on step 5
    // instead of running past the list.
    const int index = std::min(target->Grade() + 1, target->MaxGrade());
    if (index < 0 || index >= static_cast<int>(targets.size())) return {GradeUpTarget::None, 0};
    return targets[static_cast<size_t>(index)];
}

void ContributionArea::FillContributionsCountWhileNeeded() {
    BaseContributable* target = contributeTarget.Get();
    Store::BaseContributableState* state = target ? target->ContributableState() : nullptr;
    if (!state) return;
    const size_t needed = NextRequiredContributions().size();
    // Grows with zeros and never shortens, so amounts already paid towards the grade survive.
    if (state->contributions.size() < needed) state->contributions.resize(needed, 0);
}

// During the pause after a grade-up the call returns before the stay clock is touched. Both pauses
// are longer than STAY_GAP_SECONDS, so the next accepted call opens a new stay and the batches
// begin at 1 again.
void ContributionArea::OnPlayerStay() {
    BaseContributable* target = contributeTarget.Get();
    Player* player = _player.Get();
    // A target without a record counts as fully upgraded, so past this it has one.
    if (!target || !player || target->IsMaxGrade() || _contributingTimeout > 0.0f) return;
    Store::BaseContributableState& state = *target->ContributableState();

    const double now = time().time;
    if (now - _playerStayedLastTime >= STAY_GAP_SECONDS) _contributionStartedTime = now;
    _playerStayedLastTime = now;

    FillContributionsCountWhileNeeded();
    const Requirement& required = NextRequiredContributions();
    for (size_t i = 0; i < required.size(); ++i) {
        const auto& [kind, count] = required[i];
        if (state.contributions[i] >= count) continue;
        // The batch is halved until the backpack can give it. After 2.5 s of stay it starts at
        // 3^2.5, truncated to 15; with 5 of the kind carried, 15 and 7 fail and 3 is taken. With
        // none carried, 1 fails too, 1 / 2 is 0 and the loop ends.
        for (int32_t batch = ContributionBatchOfStay(time().time - _contributionStartedTime); batch >= 1; batch /= 2) {
            if (player->CanAddItem(kind, -batch)) {
                ContributeToIndex(i, batch);
                break;
            }
        }
    }

    if (HasSufficientContributions()) {
        // Read before SetGrade, because NextGradeUpTargets looks one grade ahead and would
        // afterwards name the step after the one just paid.
        _contributingTimeout = PauseAfter(NextGradeUpTargets().first);
        // Emptied before the grade changes, so the list is as long as the requirement just met;
        // later calls lengthen it for the next grade's.
        state.contributions.clear();
        FillContributionsCountWhileNeeded();
        const int newGrade = target->Grade() + 1;
        // The grade is stored before the target reacts, because a target may build on it:
        // FactoryShop::OnGradeUp goes on from Grade() to pass over further steps.
        target->SetGrade(newGrade);
        target->OnGradeUp(newGrade);
    }
    UpdateDisplayCounts();
}

void ContributionArea::ContributeToIndex(size_t index, int32_t count) {
    BaseContributable* target = contributeTarget.Get();
    Player* player = _player.Get();
    if (!target || !player || target->IsMaxGrade()) return;
    const Requirement& required = NextRequiredContributions();
    if (index >= required.size()) return;
    std::vector<int32_t>& contributions = target->ContributableState()->contributions;
    if (index >= contributions.size()) contributions.resize(index + 1, 0);
    const auto& [kind, needed] = required[index];
    // Takes no more than is missing: 20 needed, 17 given and a batch of 9 leaves 3. The backpack
    // is then asked again about the smaller count.
    count = std::min(count, needed - contributions[index]);
    if (count <= 0 || !player->CanAddItem(kind, -count)) return;
    const std::optional<Player::Models> models = player->AddItem(kind, -count);
    if (!models) return;
    contributions[index] += count;
    // A landed item is destroyed and its reference goes empty; dropping such entries at each
    // handover keeps the list from growing.
    std::erase_if(_inFlight, [](const Flight& flight) { return !flight.item; });
    for (int order = 0; const auto& model : *models) {
        if (model) FlyToPad(*model, order++);
    }
    _effectTimeoutMoney = MONEY_EFFECT_SECONDS;
    engine::Audio::Play(_handoverSound);
}

engine::Vector3 ContributionArea::LandingSpot() const {
    const engine::Vector3 pad = transform().Position();
    // Toward the camera on the ground, and across that.
    engine::Vector3 near{0.0f, 0.0f, -1.0f};
    if (const auto* rig = scene().GetSystem<engine::CameraRig>()) {
        const engine::Vector3 look = rig->LiveView().rotation * engine::Vector3::Forward();
        // Turns the camera's look around and flattens it. A camera looking almost straight down
        // has no ground direction to normalise, so the default stays.
        if (std::abs(look.x) + std::abs(look.z) > 1e-3f) near = engine::Vector3{-look.x, 0.0f, -look.z}.Normalized();
    }
    const engine::Vector3 across{near.z, 0.0f, -near.x};
    const Player* player = _player.Get();
    const float bakerSide = player ? engine::Vector3::Dot(player->transform().Position() - pad, across) : 0.0f;
    const engine::Vector3 way = near + across * (bakerSide > 0.0f ? -1.0f : 1.0f);
    // The pad's own axes: a spot within LANDING_SHARE of its half extents.
    const engine::Vector3 local = transform().InverseTransformDirection(way);
    const float sx = local.x > 0.0f ? 1.0f : -1.0f;
    const float sz = local.z > 0.0f ? 1.0f : -1.0f;
    const float ax = std::abs(local.x);
    const float az = std::abs(local.z);
    // Dividing by the larger part puts the spot on the border of a rectangle 0.6 times the pad.
    // With half extents 1 and 2 and a local way of (0.5, 0, 1), the spot is (0.3, 0, 1.2).
    const float most = std::max(ax, az);
    if (most < 1e-4f) return pad;
    const engine::Vector3 spot{sx * _padHalf.x * LANDING_SHARE * ax / most, 0.0f,
                               sz * _padHalf.z * LANDING_SHARE * az / most};
    return pad + transform().TransformDirection(spot);
}

void ContributionArea::FlyToPad(engine::GameObject& model, int order) {
    engine::TweenManager& tweens = engine::Tweens(scene());
    engine::Transform& item = model.transform();
    const engine::Vector3 size = item.LocalScale();
    // The fourth item (order 3) waits 0.12 s; from order 5 on the wait is held at 0.2 s, so a big
    // batch is not drawn out.
    const float wait = std::min(ITEM_STAGGER_SECONDS * static_cast<float>(order), ITEM_MOST_STAGGER_SECONDS);
    engine::Ref<engine::GameObject> flying(model);
    const engine::Vector3 landing = LandingSpot();
    _inFlight.push_back({flying, item.Position(), landing});
    // The sequence reads the start when the flight begins, so a waiting item leaves from where the
    // stack let it go.
    tweens.Sequence()
        .AppendInterval(wait)
        .Append(tweens.Jump(item, landing, ITEM_ARC_HEIGHT, 1, ITEM_FLIGHT_SECONDS).SetEase(engine::Ease::Linear))
        .Append(tweens.Scale(item, size * ITEM_POP_SWELL, ITEM_POP_SECONDS * 0.4f).SetEase(engine::Ease::OutSine))
        .Append(tweens.Scale(item, engine::Vector3{}, ITEM_POP_SECONDS * 0.6f).SetEase(engine::Ease::InSine))
        .OnComplete([flying] {
            // The end of the flight disposes of the model; the reference guards against one
            // destroyed earlier. From here on ItemsInFlight no longer counts it.
            if (flying) flying->scene().Destroy(*flying);
        });
}

int ContributionArea::ItemsInFlight() const {
    return static_cast<int>(
        std::count_if(_inFlight.begin(), _inFlight.end(), [](const Flight& flight) { return bool(flight.item); }));
}

void ContributionArea::ItemsInFlight(std::vector<PaidItem>& out) const {
    out.clear();
    for (const Flight& flight : _inFlight) {
        if (flight.item) out.push_back({flight.from, flight.to, flight.item->transform().Position()});
    }
}

bool ContributionArea::HasSufficientContributions() const {
    const BaseContributable* target = contributeTarget.Get();
    if (!target || target->IsMaxGrade()) return false;
    const std::vector<int32_t>& given = target->ContributableState()->contributions;
    const Requirement& required = NextRequiredContributions();
    for (size_t i = 0; i < required.size(); ++i) {
        if (i >= given.size() || given[i] < required[i].second) return false;
    }
    return true;
}

std::vector<std::pair<ItemType, int>> ContributionArea::Remaining() const {
    std::vector<std::pair<ItemType, int>> remaining;
    Remaining(remaining);
    return remaining;
}

void ContributionArea::Remaining(std::vector<std::pair<ItemType, int>>& out) const {
    out.clear();
    const BaseContributable* target = contributeTarget.Get();
    if (!target || target->IsMaxGrade() || !target->ContributableState()) return;
    const std::vector<int32_t>& given = target->ContributableState()->contributions;
    for (size_t i = 0; const auto& [kind, count] : NextRequiredContributions()) {
        // A kind the list does not reach counts as nothing given, so this works without
        // lengthening the record. Paid kinds stay in with 0, which keeps the rows in the
        // requirement's order.
        out.emplace_back(kind, count - (i < given.size() ? given[i] : 0));
        ++i;
    }
}

void ContributionArea::UpdateDisplayCounts() {
    BaseContributable* target = contributeTarget.Get();
    ContributionBalloon* balloon = contributionUI.Get();
    if (!balloon) return;
    if (!target || target->IsMaxGrade()) {
        balloon->Hide();
        return;
    }
    // The loop below reads given[i] unchecked and relies on this.
    FillContributionsCountWhileNeeded();
    const std::vector<int32_t>& given = target->ContributableState()->contributions;
    const Requirement& required = NextRequiredContributions();
    _remains.clear();
    for (size_t i = 0; i < required.size(); ++i) {
        _remains.emplace_back(required[i].first, required[i].second - given[i]);
    }
    const auto [reached, grade] = NextGradeUpTargets();
    balloon->Show(reached, grade, _remains);
}

}  // namespace GameObjects
