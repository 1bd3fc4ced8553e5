#pragma once
// A patch of floor next to something upgradable. While the player stands nearly still on it, it
// takes the wheat and flour the target's next grade requires out of the backpack, in batches that
// grow with the stay, and when everything is handed over it raises the target's grade and lets the
// target react. It is the only place where a contributable's grade rises.
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "core/master_data.h"
#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "game_objects/contract/player_stay.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace GameObjects {

class BaseContributable;
class ContributionBalloon;
class Player;

class ContributionArea : public engine::Component, public PlayerStayTarget {
public:
    // A new stay begins when the last accepted stay call is at least this long ago.
    static constexpr double STAY_GAP_SECONDS = 0.2;
    static constexpr float MONEY_EFFECT_SECONDS = 0.2f;
    static constexpr float ITEM_FLIGHT_SECONDS = 0.15f;
    // Pauses after a grade-up, by what the grade-up did: a short one for an own level or the
    // player's, a long one while the camera shows something being built or raised.
    static constexpr float SHORT_PAUSE_SECONDS = 0.8f;
    static constexpr float LONG_PAUSE_SECONDS = 2.8f;

    engine::Ref<BaseContributable> contributeTarget;
    engine::Ref<ContributionBalloon> contributionUI;
    engine::Ref<engine::ParticleSystem> effectMoney;  // may be left unset

    // Called by the player at every physics step while it stands nearly still in the area.
    void OnPlayerStay() override;
    // What the next grade still asks for, as the balloon shows it: empty at the maximum grade.
    std::vector<std::pair<ItemType, int>> Remaining() const;
    // The same into `out` (cleared first), keeping its storage: for callers that ask every frame.
    void Remaining(std::vector<std::pair<ItemType, int>>& out) const;
    // The pause after a grade-up that reached `target`.
    static float PauseAfter(GradeUpTarget target);

protected:
    void Start() override;
    void Update() override;

private:
    using Requirement = std::vector<MasterData::ItemCount>;
    // Empty at the maximum grade; otherwise what the next grade asks for.
    const Requirement& NextRequiredContributions() const;
    std::pair<GradeUpTarget, int> NextGradeUpTargets() const;
    void FillContributionsCountWhileNeeded();
    void ContributeToIndex(size_t index, int32_t count);
    bool HasSufficientContributions() const;
    void UpdateDisplayCounts();
    void FlyToTarget(engine::GameObject& model);

    float _effectTimeoutMoney = 0.0f;
    float _contributingTimeout = 0.0f;
    // Far in the past, so the first stay call of a run begins a stay even in its first 0.2 s.
    double _playerStayedLastTime = -1.0e9;
    double _contributionStartedTime = 0.0;
    engine::Ref<Player> _player;
    int _prevGrade = 0;
    int _prevMaxGrade = 0;
    std::vector<std::pair<ItemType, int>> _remains;  // scratch of the balloon's rows
    engine::SoundId _handoverSound;
};

}  // namespace GameObjects
