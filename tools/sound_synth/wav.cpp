/*
 * Converts 16-bit samples to a WAV byte string and back. Header is shared by both directions:
 * WavBytes puts it before the samples, and ReadWavSamples rebuilds it from the byte count and
 * demands an exact match, so a change to the layout affects both.
 */
#include "sound_synth/wav.h"

#include <cstring>

#include "sound_synth/synth.h"

namespace sound_synth {

namespace {

constexpr size_t HEADER_BYTES = 44;

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>(v >> 8u));
}

std::string Header(uint32_t sampleCount) {
    const uint32_t dataBytes = sampleCount * 2u;
    std::string h;
    h.reserve(HEADER_BYTES);
    h += "RIFF";
    // Counts everything after this field: 100 samples give 200 data bytes, 236 here and 244 in the
    // whole string.
    Put32(h, 36u + dataBytes);
    h += "WAVEfmt ";
    Put32(h, 16u);                      // format chunk size
    Put16(h, 1u);                       // PCM
    Put16(h, 1u);                       // mono
    Put32(h, SAMPLE_RATE);              // frames per second
    Put32(h, SAMPLE_RATE * 2u);         // bytes per second
    Put16(h, 2u);                       // bytes per frame
    Put16(h, 16u);                      // bits per sample
    h += "data";
    Put32(h, dataBytes);
    return h;
}

}  // namespace

std::string WavBytes(const std::vector<int16_t>& pcm) {
    std::string out = Header(static_cast<uint32_t>(pcm.size()));
    // Little-endian samples, written byte by byte so the file is the same on any host.
    for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool ReadWavSamples(const std::string& bytes, std::vector<int16_t>& pcm) {
    // The length test comes first because the unsigned subtraction would wrap on shorter input.
    if (bytes.size() < HEADER_BYTES || (bytes.size() - HEADER_BYTES) % 2 != 0) return false;
    const uint32_t count = static_cast<uint32_t>((bytes.size() - HEADER_BYTES) / 2);
    // Another rate, channel count or extra chunk fails here, before `pcm` is touched.
    if (bytes.compare(0, HEADER_BYTES, Header(count)) != 0) return false;
    pcm.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        // Going through uint8_t stops a signed char from spreading its sign into the high byte;
        // 0x34, 0xFF reads as -204.
        const auto lo = static_cast<uint8_t>(bytes[HEADER_BYTES + 2 * i]);
        const auto hi = static_cast<uint8_t>(bytes[HEADER_BYTES + 2 * i + 1]);
        pcm[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8u)));
    }
    return true;
}

}  // namespace sound_synth
