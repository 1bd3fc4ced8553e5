#pragma once
// The play timer of development builds: the time spent in this scene and the total over every
// session, kept in the preference store under PLAYER_PREFS_KEY. It counts game time, so it stands
// still while the menu pauses the game and runs with the chosen speed; hidden, it keeps counting.
// In a release build it switches itself off at start and writes nothing.
#include <string>

#include "engine/platform/build_flags.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace DebugMenu {

class DebugTimer : public engine::Component {
public:
    static constexpr const char* PLAYER_PREFS_KEY = "DebugTimer__TotalTime";
    static constexpr float DISPLAY_INTERVAL = 0.1f;

    engine::Ref<engine::Image> overlay;
    engine::Ref<engine::Text> timeText;
    // What the build is; a test sets it to see a release build's behaviour.
    bool developmentBuild = engine::IS_DEVELOPMENT_BUILD;

    // "1:02:05" for 3725.9 s: whole seconds, hours unpadded.
    static std::string Format(double time);
    void UpdateDisplay();
    void Show();
    void Hide();
    bool Shown() const;
    // Forgets the total and starts this session's count again.
    void Reset();
    double Total() const { return _totalTimeOffset + Elapsed(); }

protected:
    void Start() override;

private:
    double Elapsed() const;

    double _totalTimeOffset = 0.0;
    double _startedScaledTime = 0.0;
};

}  // namespace DebugMenu
