#pragma once
// Game time stopped under a panel, shared by the panels that pause the game (pause, settings).
// The debug menu sets its own speed when it closes, also while such a panel is open over the
// game: Hold, called every frame, keeps the game stopped and takes that speed as the one Resume
// gives back.
#include "engine/scene/scene.h"

namespace GameObjects {

class PanelTimeStop {
public:
    // Remembers the speed the game ran at and stops it; does nothing while stopped.
    void Stop(engine::Scene& scene) {
        if (_stopped) return;
        _resumeTimeScale = scene.GetTime().timeScale;
        _stopped = true;
        scene.SetTimeScale(0.0f);
    }
    void Hold(engine::Scene& scene) {
        if (!_stopped || scene.GetTime().timeScale == 0.0f) return;
        _resumeTimeScale = scene.GetTime().timeScale;
        scene.SetTimeScale(0.0f);
    }
    // Gives back the remembered speed; does nothing while not stopped.
    void Resume(engine::Scene& scene) {
        if (!_stopped) return;
        _stopped = false;
        scene.SetTimeScale(_resumeTimeScale);
    }

private:
    float _resumeTimeScale = 1.0f;
    bool _stopped = false;
};

}  // namespace GameObjects
