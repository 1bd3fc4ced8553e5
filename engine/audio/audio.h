#pragma once
// Sound for game code: one-shot effects and looping music by name, with the player's volumes and
// mutes. Every call is safe at any time: with no audio device (headless runs, tests, a machine
// without sound, a device that would not open) it does nothing and returns false, so game code
// never checks first.
//
//   // once, when the component starts: names are resolved at the edge, not per frame
//   _saleSound = engine::Audio::Find("sale");
//   // on the action
//   engine::Audio::Play(_saleSound);
//   engine::Audio::Play("button", 0.8f);    // by name: a short table walk, fine for rare calls
//   engine::Audio::PlayMusic("field");      // loops until another music or StopMusic
//
// The sound set (resources/Sounds, made by tools/sound_synth; the manifest Sounds/sounds.json names
// each file, its level and its limit):
//   effects  harvest, pickup, handover, unit_done (a facility finished one item), sale, grade_up,
//            built, rolling (dough under the pin), topping_placed, oven, panel_open, button
//   music    field (the factory floor), kitchen (the make-pizza mini-game)
// Each effect starts at most its `limit` times in any 100 ms (PlayLimiter); extra starts are
// dropped, and Play returns false for them. The device itself belongs to an AudioSystem, which the
// host adds to the scene in window and offscreen runs when HostOptions::audio is set, opening the
// device after the first frame is shown, and pauses while the application is paused.
#include <cstdint>
#include <string_view>

namespace engine {

class AudioSystem;

// A sound of the open device's set, resolved once. Zero is null: Play of a null id does nothing.
// @warning an id is valid only for the AudioSystem that gave it; a new device resolves again.
struct SoundId {
    uint16_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SoundId, SoundId) = default;
};

class Audio {
public:
    // Whether an audio device is open and sounds can be heard (not yet while it opens after the
    // first frame).
    static bool IsOpen();

    // The effect named `name`; null, with an error logged once per name, when the set has none.
    // Valid from the start, while the device still opens (effects played then are dropped); null
    // without a word when there is no device or it failed to open.
    static SoundId Find(std::string_view name);
    // Starts a one-shot effect at `volume` (0..1, times the effect's own level and the sound
    // volume). False when nothing started: no device, muted, unknown name, or limited.
    static bool Play(SoundId sound, float volume = 1.0f);
    static bool Play(std::string_view name, float volume = 1.0f);
    // Loops the music named `name`, replacing what plays; the same music again goes on undisturbed.
    // False when no device is open or the set has no such music (logged); chosen while the device
    // opens, it starts when the device is open.
    static bool PlayMusic(std::string_view name);
    static void StopMusic();

    // The player's settings, kept whether or not a device is open and applied to the next one.
    // Volumes are 0..1 (clamped; a non-finite value is refused with an error). Muting effects
    // silences those sounding; muting music keeps it looping unheard, so unmuting resumes it.
    static void SetSoundVolume(float volume);
    static void SetMusicVolume(float volume);
    static void SetSoundMuted(bool muted);
    static void SetMusicMuted(bool muted);
    static float SoundVolume();
    static float MusicVolume();
    static bool SoundMuted();
    static bool MusicMuted();

    // Ducked, the music goes on at DUCKED_LEVEL of its volume: the game's own state (a pause),
    // not a setting, so it is never saved.
    static constexpr float DUCKED_LEVEL = 0.3f;
    static void SetMusicDucked(bool ducked);
    static bool MusicDucked();
    // The music's level now, 0..1: its volume, ducked or not, and 0 while muted.
    static float MusicLevel();

private:
    friend class AudioSystem;
    // The device that calls go to; at most one at a time, since the mixer is one per process.
    static bool Attach(AudioSystem* system);
    static void Detach(const AudioSystem* system);
};

}  // namespace engine
