#pragma once
// The player's settings: sound effects and music (on/off and volume), shake, the language, the
// frame-rate cap of a window, gamepad rumble and the window's size. They are kept apart from
// progress in <dataDir>/settings.json, so wiping progress keeps them, and written by the same
// durable replace as prefs.json whenever a value changes (never per frame).
//
// Reading: a missing file means the defaults; a file that is not a JSON object is moved aside as
// settings.json.corrupt-<n> (a logged warning) and the defaults are used. A member of the wrong
// kind keeps its default, a value out of range is clamped, and members this version does not know
// are written back as they were read.
//
// Applying: effects and music go to engine::Audio, shake to every Vibrator; the language, the
// frame-rate cap and rumble go to hooks the application sets, since what carries them (the
// strings table, the host, the gamepad) lies outside the game's objects.
//
//   PlayerSettings settings;
//   settings.onFrameRateCap = [&host](int cap) { host.SetFrameRateCap(cap); };
//   settings.Open(dataDir);          // reads and applies everything once
//   settings.SetMusicOn(false);      // applies and writes settings.json
#include <array>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/json_members.h"

namespace GameObjects {

struct SettingsValues {
    bool soundOn = true;
    float soundVolume = 1.0f;  // 0..1
    bool musicOn = true;
    float musicVolume = 1.0f;  // 0..1
    bool shake = true;
    std::string language;   // "" follows the system; "en" or "ja"
    int frameRateCap = 60;  // frames a second in a window; 0: no cap
    bool rumble = true;
    int windowWidth = 540;  // points
    int windowHeight = 960;

    bool operator==(const SettingsValues&) const = default;
};

class PlayerSettings {
public:
    static constexpr const char* FILE_NAME = "settings.json";
    // The caps the player chooses from, in the order the panel shows them; 0 is no cap.
    static constexpr std::array<int, 4> FRAME_RATE_CAPS{30, 60, 120, 0};
    // "" follows the system's language.
    static constexpr std::array<std::string_view, 3> LANGUAGES{"en", "ja", ""};
    static constexpr float VOLUME_STEP = 0.1f;
    static constexpr int MIN_WINDOW_SIDE = 240;
    static constexpr int MAX_WINDOW_SIDE = 16384;

    // Hooks the application wires; unset, the value is only kept.
    std::function<void(const std::string& code)> onLanguage;
    // Answers the cap actually applied: a run whose frames are not paced by the clock applies none.
    std::function<int(int cap)> onFrameRateCap;
    std::function<void(bool rumble)> onRumble;
    // Whether a gamepad is connected now; the rumble choice is offered only then. Unset: none is.
    std::function<bool()> gamepadConnected;

    // Reads <dataDir>/settings.json (see above) and applies every value. Without Open the values
    // are the defaults and changes are applied but not written.
    void Open(const std::filesystem::path& dataDir);
    bool IsOpen() const { return !_path.empty(); }
    // <dataDir>/settings.json; empty before Open.
    const std::filesystem::path& FilePath() const { return _path; }

    const SettingsValues& Values() const { return _values; }
    // Clamps `values`, applies them and writes the file when anything changed.
    void Set(SettingsValues values);
    void SetSoundOn(bool on);
    void SetSoundVolume(float volume);
    void SetMusicOn(bool on);
    void SetMusicVolume(float volume);
    // One VOLUME_STEP up (+1) or down (-1), on the step grid.
    void StepSoundVolume(int direction);
    void StepMusicVolume(int direction);
    void SetShake(bool on);
    void SetLanguage(std::string code);
    void SetFrameRateCap(int cap);
    void SetRumble(bool on);
    void SetWindowSize(int width, int height);

    // Silences effects and music for this run only (--mute): the stored choices are not rewritten.
    // Turning a kind on or off in the panel ends the run's mute for that kind.
    void MuteForRun();
    // What is heard now: the stored choice and the run's mute together.
    bool SoundHeard() const { return _values.soundOn && !_soundMutedForRun; }
    bool MusicHeard() const { return _values.musicOn && !_musicMutedForRun; }
    bool MutedForRun() const { return _soundMutedForRun || _musicMutedForRun; }
    bool GamepadConnected() const { return gamepadConnected && gamepadConnected(); }
    // The cap the frames are held to now, as onFrameRateCap answered; 0 without the hook.
    int AppliedFrameRateCap() const { return _appliedFrameRateCap; }

    // Brings `values` into range: volumes to 0..1 (NaN to the default), the cap to the nearest
    // choice, an unknown language to the system's, the window to MIN..MAX_WINDOW_SIDE.
    static SettingsValues Clamped(SettingsValues values);
    // Every value, as the file shows them.
    nlohmann::ordered_json ToJson() const;
    // The values and what is applied of them now, for the state document.
    nlohmann::ordered_json DumpState() const;
    // Why the last write failed; empty once one succeeds.
    const std::string& LastWriteFailure() const { return _lastFailure; }

    // Applies every value again and tells every hook: after a hook is set. A change tells only the
    // hook of the value that changed.
    void Apply();

private:
    // One value changed through Set, so it is clamped, applied and written like any other change.
    template <typename T>
    void SetField(T SettingsValues::*field, T value) {
        SettingsValues values = _values;
        values.*field = std::move(value);
        Set(std::move(values));
    }
    // Applies the values; the hooks hear of those that differ from `before` (all when null).
    void ApplyChanged(const SettingsValues* before);
    void Write();
    void Read();

    SettingsValues _values;
    std::filesystem::path _path;
    // The file's members as read (each as its JSON text), so that ones this version does not know
    // are written back, in their place.
    std::vector<engine::JsonMember> _members;
    int _appliedFrameRateCap = 0;
    bool _soundMutedForRun = false;
    bool _musicMutedForRun = false;
    bool _warnedWriteFailure = false;
    std::string _lastFailure;
};

}  // namespace GameObjects
