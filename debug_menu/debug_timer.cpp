/*
 * Measures play time as the current scaled time minus a start mark, on top of the total loaded in
 * Start. The repeating UpdateDisplay both refreshes the text and saves the new sum. Show and Hide
 * only switch the widgets, so counting and saving go on either way.
 */
#include "debug_menu/debug_timer.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace DebugMenu {

// A negative time or NaN fails the comparison and prints as 0:00:00.
std::string DebugTimer::Format(double time) {
    const long long t = time > 0.0 ? static_cast<long long>(std::floor(time)) : 0;
    return fmt::format("{}:{:02}:{:02}", t / 3600, (t / 60) % 60, t % 60);
}

void DebugTimer::Start() {
    if (!developmentBuild) {
        gameObject().SetActive(false);
        return;
    }
    _totalTimeOffset = engine::PlayerPrefs::GetFloat(PLAYER_PREFS_KEY, 0.0f);
    _startedScaledTime = time().time;
    InvokeRepeating("UpdateDisplay", 0.0f, DISPLAY_INTERVAL, [this] { UpdateDisplay(); });
}

double DebugTimer::Elapsed() const { return time().time - _startedScaledTime; }

void DebugTimer::UpdateDisplay() {
    const double elapsed = Elapsed();
    if (engine::Text* text = timeText.Get()) {
        text->text = "Current: " + Format(elapsed) + "\nTotal: " + Format(_totalTimeOffset + elapsed);
    }
    // The offset stays as loaded, so a save never adds the same elapsed time twice.
    engine::PlayerPrefs::SetFloat(PLAYER_PREFS_KEY, static_cast<float>(_totalTimeOffset + elapsed));
}

void DebugTimer::Show() {
    if (engine::Image* image = overlay.Get()) image->SetEnabled(true);
    if (engine::Text* text = timeText.Get()) text->SetEnabled(true);
}

void DebugTimer::Hide() {
    if (engine::Image* image = overlay.Get()) image->SetEnabled(false);
    if (engine::Text* text = timeText.Get()) text->SetEnabled(false);
}

bool DebugTimer::Shown() const {
    const engine::Text* text = timeText.Get();
    return text && text->Enabled();
}

void DebugTimer::Reset() {
    // Deleting the key alone would not last: the next UpdateDisplay would write the old total
    // back, so both fields restart too.
    engine::PlayerPrefs::DeleteKey(PLAYER_PREFS_KEY);
    _totalTimeOffset = 0.0;
    _startedScaledTime = time().time;
}

}  // namespace DebugMenu
