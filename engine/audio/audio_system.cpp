#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

// Music has a mixer channel of its own; effect voices are the channels after it. A looping chunk
// joins its end to its start sample for sample, where streamed music would leave a seam.
constexpr int MUSIC_CHANNEL = 0;
constexpr int FIRST_EFFECT_CHANNEL = 1;

// The clamp comes first because Mix_Volume takes a negative volume as a query and would change
// nothing. With MIX_MAX_VOLUME at 128, a level of 0.5 gives 64, and 0.003 rounds to 0, which Play
// treats as silence.
int MixVolume(float level) {
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string Quoted(std::string_view text) {
    return QuoteForMessage(text, QUOTE_MAX_PATH_CHARACTERS);
}

// A row's level: a number from 0 to 1, or 1 when it has none.
bool RowVolume(const nlohmann::json& row, float& volume) {
    // Without the key `volume` is left untouched, so the default is whatever the caller put there;
    // LoadSet puts 1.
    if (!row.contains("volume")) return true;
    if (!row["volume"].is_number()) return false;
    const double v = row["volume"].get<double>();
    // Checked as a double, before narrowing: 1.00000001 would round to 1.0f and pass. The negated
    // form also turns NaN away.
    if (!(v >= 0.0 && v <= 1.0)) return false;
    volume = static_cast<float>(v);
    return true;
}

}  // namespace

AudioSystem::AudioSystem(AudioOptions options) : _options(std::move(options)) {
    if (!Audio::Attach(this)) {
        log::Warning("a second audio device was asked for while one is open; this one stays silent");
        return;
    }
    _state = DeviceState::Waiting;
    ReadManifest();
    if (_options.openAfterFrames <= 0) Open();
}

AudioSystem::~AudioSystem() {
    if (_state == DeviceState::Open) {
        Mix_HaltChannel(-1);
        for (Effect& e : _effects) Mix_FreeChunk(e.chunk);
        for (Music& m : _music) Mix_FreeChunk(m.chunk);
        Mix_CloseAudio();
    }
    Audio::Detach(this);
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Open() {
    if (_state != DeviceState::Waiting) return;
    const auto started = std::chrono::steady_clock::now();
    if (!OpenDevice()) {
        _state = DeviceState::Failed;
        Audio::Detach(this);
        return;
    }
    _state = DeviceState::Open;
    LoadSounds();
    ApplySettings();
    // What was asked for while the device was opening: the music chosen goes on now (effects asked
    // for then were dropped, as they belonged to their moment), and a pause holds.
    if (_playingMusic >= 0) StartMusic(_playingMusic);
    if (_paused) Mix_Pause(-1);
    log::Info("audio: device and sounds ready in {:.1f} ms",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
}

bool AudioSystem::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning("no audio ({}); the game plays silent", SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    if (Mix_OpenAudio(_options.frequency, MIX_DEFAULT_FORMAT, 2, _options.bufferFrames) != 0) {
        log::Warning("the audio device did not open ({}); the game plays silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        return false;
    }
    // At least one voice, so the index FreeVoice returns always exists. The default 16 voices make
    // 17 channels: 0 for music, 1 to 16 for effects.
    const int voices = std::max(1, _options.effectVoices);
    Mix_AllocateChannels(FIRST_EFFECT_CHANNEL + voices);
    // The size of this vector is the voice count that FreeVoice and ApplySettings go by.
    _voiceStarted.assign(static_cast<size_t>(voices), 0.0);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    log::Info("audio: {} Hz, {} channels, driver {}", frequency, channels, SDL_GetCurrentAudioDriver());
    return true;
}

// Files are named relative to the manifest's directory: with the manifest "Sounds/sounds",
// "hit.wav" becomes "Sounds/hit.wav". A failure is logged and gives nullptr; otherwise the caller
// owns the chunk and must free it.
Mix_Chunk* AudioSystem::LoadChunk(const std::string& name, const std::string& file) {
    const std::string dir = std::filesystem::path(_options.manifest).parent_path().generic_string();
    const std::string path = dir.empty() ? file : dir + "/" + file;
    const std::optional<std::filesystem::path> found = Resources::Find(path);
    if (!found) {
        log::Error("sound {}: the file {} is not under {}", Quoted(name), Quoted(path), Quoted(Resources::Root().string()));
        return nullptr;
    }
    // The file is closed here, not by the mixer: SDL_mixer 2.6 leaks it when the bytes are no sound
    // format it knows.
    SDL_RWops* source = SDL_RWFromFile(found->c_str(), "rb");
    // The 0 tells the mixer to leave the stream open, so the close below is the only one.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source) SDL_RWclose(source);
    if (!chunk) log::Error("sound {}: {} cannot be read ({})", Quoted(name), Quoted(found->string()), Mix_GetError());
    return chunk;
}

void AudioSystem::ReadManifest() {
    nlohmann::json manifest;
    try {
        manifest = Resources::LoadJson(_options.manifest);
    } catch (const std::runtime_error& error) {
        log::Error("no sounds: {}", error.what());
        return;
    }
    if (!manifest.is_object()) {
        log::Error("no sounds: the manifest {} is not an object of lists", Quoted(_options.manifest));
        return;
    }
    // Each row is checked on its own: one bad row costs that sound, not the set.
    auto rows = [&](const char* key) -> const nlohmann::json& {
        static const nlohmann::json none = nlohmann::json::array();
        if (!manifest.contains(key)) return none;
        if (!manifest[key].is_array()) {
            log::Error("sound manifest {}: {} is not a list", Quoted(_options.manifest), key);
            return none;
        }
        return manifest[key];
    };
    auto taken = [&](const std::string& name) {
        return std::any_of(_effects.begin(), _effects.end(), [&](const Effect& e) { return e.name == name; }) ||
               std::any_of(_music.begin(), _music.end(), [&](const Music& m) { return m.name == name; });
    };
    for (const char* key : {"effects", "music"}) {
        const nlohmann::json& list = rows(key);
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& row = list[i];
            float volume = 1.0f;
            const bool named = row.is_object() && row.contains("name") && row["name"].is_string() &&
                               !row["name"].get<std::string>().empty() && row.contains("file") && row["file"].is_string();
            const bool limited = !row.is_object() || !row.contains("limit") || row["limit"].is_number_integer();
            if (!named || !limited || !RowVolume(row, volume)) {
                log::Error("sound manifest {}: {} row {} needs a name, a file, a volume from 0 to 1 and a whole limit",
                           Quoted(_options.manifest), key, i);
                continue;
            }
            const std::string name = row["name"].get<std::string>();
            if (taken(name)) {
                log::Error("sound manifest {}: {} row {} names {} again", Quoted(_options.manifest), key, i, Quoted(name));
                continue;
            }
            std::string file = row["file"].get<std::string>();
            if (key == std::string_view("effects")) {
                if (_effects.size() >= std::numeric_limits<decltype(SoundId::value)>::max()) {
                    log::Error("sound manifest {}: more effects than a sound id can name; {} is left out",
                               Quoted(_options.manifest), Quoted(name));
                    continue;
                }
                const int limit = row.value("limit", 1);
                _effects.push_back({name, std::move(file), nullptr, volume, PlayLimiter(limit)});
            } else {
                _music.push_back({name, std::move(file), nullptr, volume});
            }
        }
    }
}

void AudioSystem::LoadSounds() {
    // The mixer converts each file to the device's format as it loads, so this waits for the device.
    for (Effect& e : _effects) e.chunk = LoadChunk(e.name, e.file);
    for (Music& m : _music) m.chunk = LoadChunk(m.name, m.file);
    log::Info("audio: {} effects, {} music loops", EffectCount(), MusicCount());
}

size_t AudioSystem::EffectCount() const {
    return static_cast<size_t>(std::count_if(_effects.begin(), _effects.end(), [](const Effect& e) { return e.chunk; }));
}

size_t AudioSystem::MusicCount() const {
    return static_cast<size_t>(std::count_if(_music.begin(), _music.end(), [](const Music& m) { return m.chunk; }));
}

const char* AudioSystem::DeviceStateName() const {
    switch (_state) {
        case DeviceState::Waiting: return "waiting";
        case DeviceState::Open: return "open";
        case DeviceState::Failed: break;
    }
    return "failed";
}

const std::string* AudioSystem::MusicPlaying() const {
    return _playingMusic >= 0 ? &_music[static_cast<size_t>(_playingMusic)].name : nullptr;
}

void AudioSystem::AfterLateUpdate(float unscaledDt) {
    if (std::isfinite(unscaledDt) && unscaledDt > 0) _clock += unscaledDt;
    // Late in the frame after the last one waited for was drawn and shown: on the game's thread, as
    // SDL's subsystems must be started.
    if (_state == DeviceState::Waiting && ++_framesSeen > _options.openAfterFrames) Open();
}

// Sounds and music share one list of reported names, so a name logged as an unknown sound is not
// logged again as unknown music.
void AudioSystem::ReportUnknown(std::string_view what, std::string_view name) {
    // Once per name: a call on every frame must not flood the log.
    if (std::find(_reported.begin(), _reported.end(), name) != _reported.end()) return;
    _reported.emplace_back(name);
    log::Error("no {} named {} in the sound set", what, Quoted(name));
}

SoundId AudioSystem::Find(std::string_view name) {
    if (_state == DeviceState::Failed) return {};
    for (size_t i = 0; i < _effects.size(); ++i) {
        if (_effects[i].name != name) continue;
        // Before the device opens every named effect has its id; once open, one whose file did not
        // load (logged then) has none.
        if (_state == DeviceState::Open && !_effects[i].chunk) return {};
        return SoundId{static_cast<uint16_t>(i + 1)};
    }
    ReportUnknown("sound", name);
    return {};
}

// Returns the first idle voice, or the one that started earliest when all are busy. The comparison
// is strict, so equal times keep the lower index: starts of 2.0, 1.5 and 1.5 give voice 1.
int AudioSystem::FreeVoice() const {
    const int voices = static_cast<int>(_voiceStarted.size());
    int oldest = 0;
    for (int v = 0; v < voices; ++v) {
        if (!Mix_Playing(FIRST_EFFECT_CHANNEL + v)) return v;
        if (_voiceStarted[v] < _voiceStarted[oldest]) oldest = v;
    }
    return oldest;
}

bool AudioSystem::Play(SoundId sound, float volume) {
    if (_state != DeviceState::Open || !sound || sound.value > _effects.size()) return false;
    if (_paused || Audio::SoundMuted() || !(volume > 0.0f)) return false;  // also refuses NaN
    Effect& effect = _effects[sound.value - 1];
    if (!effect.chunk) return false;
    const int mix = MixVolume(std::min(volume, 1.0f) * effect.volume * Audio::SoundVolume());
    if (mix <= 0 || !effect.limiter.Allow(_clock)) return false;
    const int voice = FreeVoice();
    const int channel = FIRST_EFFECT_CHANNEL + voice;
    // The voice is set before the sound starts on it, so no sample is mixed at a previous sound's level.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mix);
    if (Mix_PlayChannel(channel, effect.chunk, 0) < 0) return false;
    _voiceStarted[static_cast<size_t>(voice)] = _clock;
    ++_effectsStarted;
    return true;
}

// Reads _playingMusic, so PlayMusic must set the index before it asks for the volume.
int AudioSystem::MusicMixVolume() const {
    if (_playingMusic < 0) return 0;
    return MixVolume(Audio::MusicLevel() * _music[static_cast<size_t>(_playingMusic)].volume);
}

bool AudioSystem::PlayMusic(std::string_view name) {
    if (_state == DeviceState::Failed) return false;
    // Once open, music whose file did not load is as good as unnamed.
    const auto it = std::find_if(_music.begin(), _music.end(), [&](const Music& m) {
        return m.name == name && (_state != DeviceState::Open || m.chunk);
    });
    if (it == _music.end()) {
        ReportUnknown("music", name);
        return false;
    }
    const int index = static_cast<int>(it - _music.begin());
    if (_state == DeviceState::Waiting) {
        _playingMusic = index;  // starts when the device opens
        return false;
    }
    if (index == _playingMusic && Mix_Playing(MUSIC_CHANNEL)) return true;
    return StartMusic(index);
}

bool AudioSystem::StartMusic(int index) {
    Music& music = _music[static_cast<size_t>(index)];
    Mix_HaltChannel(MUSIC_CHANNEL);
    _playingMusic = index;
    Mix_Volume(MUSIC_CHANNEL, MusicMixVolume());
    if (!music.chunk || Mix_PlayChannel(MUSIC_CHANNEL, music.chunk, -1) < 0) {
        log::Error("music {} did not start ({})", Quoted(music.name), music.chunk ? Mix_GetError() : "its file did not load");
        _playingMusic = -1;
        return false;
    }
    if (_paused) Mix_Pause(MUSIC_CHANNEL);  // chosen now, heard on resuming
    return true;
}

void AudioSystem::StopMusic() {
    _playingMusic = -1;
    if (_state == DeviceState::Open) Mix_HaltChannel(MUSIC_CHANNEL);
}

void AudioSystem::SetPaused(bool paused) {
    if (_state == DeviceState::Failed || paused == _paused) return;
    _paused = paused;
    if (_state != DeviceState::Open) return;  // taken up when it opens
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void AudioSystem::ApplySettings() {
    if (_state != DeviceState::Open) return;
    Mix_Volume(MUSIC_CHANNEL, MusicMixVolume());
    if (Audio::SoundMuted()) {
        for (size_t v = 0; v < _voiceStarted.size(); ++v) Mix_HaltChannel(FIRST_EFFECT_CHANNEL + static_cast<int>(v));
    }
}

}  // namespace engine
