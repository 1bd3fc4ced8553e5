#pragma once
// The player character: its grade (speed, stock limit, model, backpack place), its facing toward
// the movement, and its run/walk/idle animation.
#include <cmath>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game_objects/player/human_animation.h"

class Game;
namespace Store {
struct PlayerState;
}

namespace GameObjects {

class PlayerMove;

class Player : public engine::Component {
public:
    static constexpr float RUN_SQR_SPEED = 20.25f;  // |m| >= 4.5
    static constexpr float MOVING_SQR_SPEED = 0.0001f;
    static constexpr float FACING_KEEP_BASE = 0.9f;  // per 0.01 s
    static constexpr float FACING_KEEP_UNIT = 0.01f;

    engine::Ref<PlayerMove> playerMove;
    engine::Ref<HumanAnimation> modelNormal1;
    engine::Ref<HumanAnimation> modelNormal2;
    engine::Ref<HumanAnimation> modelNormal3;
    engine::Ref<engine::GameObject> backpackContainer;
    engine::Vector3 backpackContainerLocalPositionGrade1{};
    engine::Vector3 backpackContainerLocalPositionGrade2{};
    engine::Vector3 backpackContainerLocalPositionGrade3{};

    void UpdatePlayerGrade(int grade);
    void UpdatePlayerModel();
    HumanAnimation* ActiveModel() const { return _activeModel.Get(); }
    int Grade() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<Game> _gameScript;
    Store::PlayerState* _state = nullptr;
    engine::Ref<HumanAnimation> _activeModel;
};

}  // namespace GameObjects
