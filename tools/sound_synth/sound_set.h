#pragma once
// The game's whole sound set: one row per sound, with the file it is written to and the playing
// settings the engine reads from the manifest (Sounds/sounds.json) beside the files.
#include <string>
#include <vector>

#include "sound_synth/synth.h"

namespace sound_synth {

enum class SoundKind { Effect, Music };

struct SoundDef {
    const char* name = "";
    const char* file = "";
    SoundKind kind = SoundKind::Effect;
    double volume = 1.0;  // relative level at which the engine plays it
    int limit = 1;        // effects: at most this many starts of the sound in any 100 ms
    Samples (*make)() = nullptr;
};

const std::vector<SoundDef>& SoundSet();
// The manifest text for SoundSet(), as the engine reads it.
std::string ManifestText();

}  // namespace sound_synth
