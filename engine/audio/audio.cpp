/*
 * Keeps one set of sound settings for the process and a pointer to the attached AudioSystem.
 * Playback calls go to that system, and without one they do nothing or return false or a null id.
 * Setters store the value first, then have the device read it back through the getters, so
 * settings outlast any device.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

struct Settings {
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    bool soundMuted = false;
    bool musicMuted = false;
    bool musicDucked = false;
};

Settings settings;
// Not owned: the system attaches itself when constructed and detaches when destroyed or when
// opening fails.
AudioSystem* device = nullptr;

// Refusal leaves `field` as it was. The finite check comes first because clamp would let NaN
// through; 1.5 is stored as 1.
bool SetVolume(float& field, float volume, const char* what) {
    if (!std::isfinite(volume)) {
        log::Error("{} volume {} refused: it must be a number from 0 to 1", what, volume);
        return false;
    }
    field = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

void Apply() {
    if (device) device->ApplySettings();
}

}  // namespace

bool Audio::IsOpen() {
    return device && device->IsOpen();
}

SoundId Audio::Find(std::string_view name) {
    return device ? device->Find(name) : SoundId{};
}

bool Audio::Play(SoundId sound, float volume) {
    return device && device->Play(sound, volume);
}

bool Audio::Play(std::string_view name, float volume) {
    if (!device) return false;
    const SoundId sound = device->Find(name);
    return sound && device->Play(sound, volume);
}

bool Audio::PlayMusic(std::string_view name) {
    return device && device->PlayMusic(name);
}

void Audio::StopMusic() {
    if (device) device->StopMusic();
}

// Effects already sounding keep their level; the new volume counts from the next Play.
void Audio::SetSoundVolume(float volume) {
    if (SetVolume(settings.soundVolume, volume, "sound")) Apply();
}

void Audio::SetMusicVolume(float volume) {
    if (SetVolume(settings.musicVolume, volume, "music")) Apply();
}

void Audio::SetSoundMuted(bool muted) {
    settings.soundMuted = muted;
    Apply();
}

void Audio::SetMusicMuted(bool muted) {
    settings.musicMuted = muted;
    Apply();
}

float Audio::SoundVolume() {
    return settings.soundVolume;
}

float Audio::MusicVolume() {
    return settings.musicVolume;
}

bool Audio::SoundMuted() {
    return settings.soundMuted;
}

bool Audio::MusicMuted() {
    return settings.musicMuted;
}

void Audio::SetMusicDucked(bool ducked) {
    if (settings.musicDucked == ducked) return;
    settings.musicDucked = ducked;
    Apply();
}

bool Audio::MusicDucked() {
    return settings.musicDucked;
}

// Volume 0.5 gives 0.15 while ducked.
float Audio::MusicLevel() {
    if (settings.musicMuted) return 0.0f;
    return settings.musicVolume * (settings.musicDucked ? DUCKED_LEVEL : 1.0f);
}

bool Audio::Attach(AudioSystem* system) {
    if (device) return false;
    device = system;
    return true;
}

// The comparison matters: a second system refused by Attach also calls this when destroyed, and
// must not disconnect the first.
void Audio::Detach(const AudioSystem* system) {
    if (device == system) device = nullptr;
}

}  // namespace engine
