#include "game_objects/player/player.h"

#include <array>

#include "core/master_data.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/player_move.h"
#include "store/permanent_store.h"

namespace GameObjects {

void Player::Start() {
    _gameScript = Game::Find(scene());
    _state = &Store::PermanentStore::Instance().player;
    UpdatePlayerGrade(_state->grade);
    for (const auto& model : {modelNormal1, modelNormal2, modelNormal3}) {
        if (model) model->gameObject().SetActive(false);
    }
    UpdatePlayerModel();
}

int Player::Grade() const {
    return _state ? _state->grade : 0;
}

void Player::UpdatePlayerGrade(int grade) {
    if (!_state) return;
    _state->grade = grade;
    const auto& speeds = MasterData::PlayerSpeedOfGrade();
    const auto& limits = MasterData::PlayerMaxStocksOfGrade();
    if (grade >= 0 && grade < static_cast<int>(speeds.size()) && playerMove) playerMove->SetSpeed(speeds[grade]);
    if (grade >= 0 && grade < static_cast<int>(limits.size())) _state->maxTotalStock = limits[grade];
    UpdatePlayerModel();
}

void Player::UpdatePlayerModel() {
    if (_activeModel) _activeModel->gameObject().SetActive(false);
    const int grade = Grade();
    const std::array<engine::Ref<HumanAnimation>, 3> models{modelNormal1, modelNormal2, modelNormal3};
    const std::array<engine::Vector3, 3> places{backpackContainerLocalPositionGrade1,
                                                backpackContainerLocalPositionGrade2,
                                                backpackContainerLocalPositionGrade3};
    const bool known = grade >= 0 && grade < 3;
    if (known) _activeModel = models[static_cast<size_t>(grade)];
    if (_activeModel) _activeModel->gameObject().SetActive(true);
    if (backpackContainer) {
        backpackContainer->transform().SetLocalPosition(known ? places[static_cast<size_t>(grade)] : engine::Vector3{});
    }
}

void Player::Update() {
    if (!playerMove) return;
    const engine::Vector3 m = playerMove->GetMoveVector();
    const float sqr = m.SqrMagnitude();
    if (sqr > MOVING_SQR_SPEED) {
        const float keep = std::pow(FACING_KEEP_BASE, time().deltaTime / FACING_KEEP_UNIT);
        const engine::Vector3 facing = engine::Vector3::Slerp(m.Normalized(), transform().Forward(), keep);
        if (facing.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(facing));
    }
    if (HumanAnimation* model = _activeModel.Get()) {
        if (sqr >= RUN_SQR_SPEED) {
            model->Run();
        } else if (sqr >= MOVING_SQR_SPEED) {
            model->Walk();
        } else {
            model->Idle();
        }
    }
}

}  // namespace GameObjects
