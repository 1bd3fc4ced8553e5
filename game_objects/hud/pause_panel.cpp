/*
 * Runs the pause as a pair of mirrored steps: Open stops time, holds the player's movement and
 * shows the card, and Close undoes each. Update listens for the key and toggles between them,
 * while OnDisable gives back time, movement and music for a panel still open.
 */
#include "game_objects/hud/pause_panel.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace GameObjects {

void PausePanel::Start() {
    _input = scene().GetSystem<engine::Input>();
    // An Open that came before Start keeps its panel visible.
    if (panel && !_open) panel->SetActive(false);
}

void PausePanel::Open() {
    if (_open) return;
    _open = true;
    _timeStop.Stop(scene());
    if (playerMove) {
        playerMove->HoldMovement();
        _holding = true;
    }
    if (panel) panel->SetActive(true);
    const bool settings = static_cast<bool>(onSettings);
    if (settingsButton) settingsButton->gameObject().SetActive(settings);
    // Built from the base height, so repeated openings do not add up: 300 and 80 give 380 with the
    // button, 300 without.
    if (card) card->sizeDelta.y = cardHeight + (settings ? settingsRowHeight : 0.0f);
    DuckMusic();
    engine::Audio::Play("panel_open");
}

void PausePanel::Close() {
    if (!_open) return;
    _open = false;
    _timeStop.Resume(scene());
    if (_holding) {
        _holding = false;
        if (playerMove) playerMove->ReleaseMovement();
    }
    if (panel) panel->SetActive(false);
    engine::Audio::SetMusicDucked(false);
}

void PausePanel::DuckMusic() const { engine::Audio::SetMusicDucked(_open && !(covered && covered())); }

void PausePanel::OnClickSettings() {
    if (onSettings) onSettings();
}

void PausePanel::Update() {
    DuckMusic();
    // Before the key check, so that a speed set meanwhile is the one a Close in this same frame
    // resumes.
    _timeStop.Hold(scene());
    if (!_input || !_input->PausePressed()) return;
    if (_open) Close();
    else if (!canOpen || canOpen()) Open();
}

void PausePanel::OnDisable() {
    if (!_open) return;
    _open = false;
    _timeStop.Resume(scene());
    if (_holding && playerMove) playerMove->ReleaseMovement();
    _holding = false;
    engine::Audio::SetMusicDucked(false);
}

}  // namespace GameObjects
