#pragma once
// Canonical 44-byte-header PCM WAV: mono, 16-bit, SAMPLE_RATE. SDL_mixer reads it as it is.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_synth {

std::string WavBytes(const std::vector<int16_t>& pcm);
// The samples of a file WavBytes wrote; false for anything else.
bool ReadWavSamples(const std::string& bytes, std::vector<int16_t>& pcm);

}  // namespace sound_synth
