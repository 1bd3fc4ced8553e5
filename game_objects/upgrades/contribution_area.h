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
#include "engine/math/vector.h"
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
    // What is paid flies off the stack in a bow onto a spot of the pad and pops there, the items
    // of a batch one after another. The spot lies on the pad's side toward the camera, away from
    // the baker: seen from the follow camera the baker's body hides the floor behind it, and the
    // balloon the space over its head, so the bow stays low. Only the look: what is taken and
    // counted is settled before the flight.
    static constexpr float ITEM_FLIGHT_SECONDS = 0.45f;
    static constexpr float ITEM_ARC_HEIGHT = 0.6f;  // metres over the straight way at its middle
    static constexpr float ITEM_STAGGER_SECONDS = 0.04f;
    static constexpr float ITEM_MOST_STAGGER_SECONDS = 0.2f;
    static constexpr float ITEM_POP_SECONDS = 0.14f;
    static constexpr float ITEM_POP_SWELL = 1.35f;
    // How far from the pad's middle the items land, as a share of its half extents.
    static constexpr float LANDING_SHARE = 0.6f;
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
    // A paid item in the air or popping on the pad: where it left the stack, where it lands and
    // where it is now.
    struct PaidItem {
        engine::Vector3 from;
        engine::Vector3 to;
        engine::Vector3 at;
    };
    int ItemsInFlight() const;
    // Into `out` (cleared first), in the order they left the stack.
    void ItemsInFlight(std::vector<PaidItem>& out) const;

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
    // Where paid items land now: on the pad, on its camera side, on the half away from the baker.
    engine::Vector3 LandingSpot() const;
    void FlyToPad(engine::GameObject& model, int order);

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
    struct Flight {
        engine::Ref<engine::GameObject> item;
        engine::Vector3 from;
        engine::Vector3 to;
    };
    std::vector<Flight> _inFlight;
    engine::Vector3 _padHalf{};  // the trigger's half extents on the ground (y unused)
};

}  // namespace GameObjects
