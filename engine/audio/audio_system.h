#pragma once
// The audio device and the loaded sound set, as a scene system: it reads the set's manifest when
// constructed, so that every effect has its id at once, opens SDL's audio and the mixer then or
// after the first frames were drawn (AudioOptions::openAfterFrames), and closes them when the scene
// goes. Until the device is open effects are dropped and the music chosen waits for it. The clock of the per-sound limits is the
// unscaled frame time the scene hands it: it runs on while game time is stopped, and no real clock
// is read. Game code does not reach this class: it calls engine::Audio (audio.h).
//
// A device that will not open is one logged warning; the system then stays closed and every call
// does nothing. The set is read from a manifest resource:
//   {"effects": [{"name", "file", "volume", "limit"}...], "music": [{"name", "file", "volume"}...]}
// with files (WAV) beside it; `volume` is 0..1 (default 1), `limit` the starts allowed per 100 ms
// (default 1, clamped to 1..PlayLimiter::MAX_LIMIT). A row or file that cannot be used is a logged
// error and that sound is left out; a manifest that cannot be used is one error and a silent set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/play_limiter.h"
#include "engine/scene/scene.h"

struct Mix_Chunk;

namespace engine {

struct AudioOptions {
    std::string manifest = "Sounds/sounds";  // resource path of the manifest
    // The rate of the shipped set: loading then only widens mono to stereo, where resampling every
    // file to 44.1 kHz costs start-up some 35 ms more; the system's sound server resamples the mix.
    int frequency = 22050;
    // Effects sounding at once; when all are busy the one that started first gives way.
    int effectVoices = 16;
    // Frames per device buffer: smaller answers sooner, larger survives a busy machine.
    int bufferFrames = 1024;
    // 0 opens the device when the system is made; n opens it late in the frame after the first n were
    // drawn, so that starting up does not wait for the sound server. Always on the game's thread:
    // SDL's subsystems must be started from it.
    int openAfterFrames = 0;
};

class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    enum class DeviceState { Waiting, Open, Failed };  // Failed also for a second device, never opened
    bool IsOpen() const { return _state == DeviceState::Open; }
    DeviceState State() const { return _state; }
    const char* DeviceStateName() const;  // "waiting", "open", "failed"
    // Opens the device now if it is waiting; game thread only.
    void Open();
    void AfterLateUpdate(float unscaledDt) override;

    // What engine::Audio forwards to; see there.
    SoundId Find(std::string_view name);
    bool Play(SoundId sound, float volume);
    bool PlayMusic(std::string_view name);
    void StopMusic();
    // Takes up the volumes and mutes from engine::Audio.
    void ApplySettings();
    // While the application is paused (minimised, in the background) nothing sounds: what plays
    // holds its place and goes on when resumed, and new effects are refused.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    // Sounds the open device has loaded; 0 until it opens.
    size_t EffectCount() const;
    size_t MusicCount() const;
    // Effects that started sounding since the system was made.
    uint64_t EffectsStarted() const { return _effectsStarted; }
    // The music chosen (playing, or waiting for the device); null when none.
    const std::string* MusicPlaying() const;

private:
    struct Effect {
        std::string name;
        std::string file;
        Mix_Chunk* chunk = nullptr;  // null until the device opens, or when the file did not load
        float volume = 1.0f;
        PlayLimiter limiter;
    };
    struct Music {
        std::string name;
        std::string file;
        Mix_Chunk* chunk = nullptr;
        float volume = 1.0f;
    };

    bool OpenDevice();
    void ReadManifest();
    void LoadSounds();
    bool StartMusic(int index);
    Mix_Chunk* LoadChunk(const std::string& name, const std::string& file);
    int FreeVoice() const;
    int MusicMixVolume() const;
    void ReportUnknown(std::string_view what, std::string_view name);

    AudioOptions _options;
    DeviceState _state = DeviceState::Failed;
    int _framesSeen = 0;
    uint64_t _effectsStarted = 0;
    bool _subsystemStarted = false;
    bool _paused = false;
    double _clock = 0.0;
    std::vector<Effect> _effects;
    std::vector<Music> _music;
    std::vector<double> _voiceStarted;  // per effect voice: when its sound started
    int _playingMusic = -1;             // index in _music
    std::vector<std::string> _reported;  // unknown names already logged
};

}  // namespace engine
