#pragma once
// The audio device and the loaded sound set, as a scene system: it opens SDL's audio and the mixer
// when constructed and closes them when the scene goes. The clock of the per-sound limits is the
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
};

class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool IsOpen() const { return _open; }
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

    size_t EffectCount() const { return _effects.size(); }
    size_t MusicCount() const { return _music.size(); }

private:
    struct Effect {
        std::string name;
        Mix_Chunk* chunk = nullptr;
        float volume = 1.0f;
        PlayLimiter limiter;
    };
    struct Music {
        std::string name;
        Mix_Chunk* chunk = nullptr;
        float volume = 1.0f;
    };

    bool OpenDevice();
    void LoadSet();
    Mix_Chunk* LoadChunk(const std::string& name, const std::string& file);
    int FreeVoice() const;
    int MusicMixVolume() const;
    void ReportUnknown(std::string_view what, std::string_view name);

    AudioOptions _options;
    bool _open = false;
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
