/*
 * Mixes tones and filtered noise into a caller's buffer by adding to what is already there, so
 * voices can overlap. Both Add overloads turn seconds into sample indices, shape the signal sample
 * by sample with an envelope, and leave the end of the buffer to Accumulate. The buffer never
 * grows, so it needs its full length, as from Silence, before the first voice. Normalise belongs
 * after the last voice and before ToPcm16, which clips sums beyond full scale.
 */
#include "sound_synth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound_synth {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Long enough to hide the step of a cut, short enough not to be heard as a fade.
constexpr double TAIL_FADE = 0.012;
constexpr double HIGHEST_FREQUENCY = 0.45 * SAMPLE_RATE;

// Rounds to the nearest sample, so 0.1 s gives 2205; negative times become 0 because size_t can't
// hold them.
size_t Index(double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * SAMPLE_RATE));
}

double WaveAt(Wave wave, double phase) {
    const double s = std::sin(phase);
    switch (wave) {
        case Wave::Sine: return s;
        case Wave::Triangle: return (2.0 / std::numbers::pi) * std::asin(s);
        // A rounded square: the hollow tone of a square without the aliasing of its hard edges.
        case Wave::Square: return std::tanh(3.0 * s) / std::tanh(3.0);
    }
    return s;
}

// The level is 1 at the end of the attack and about 0.37 one `decay` later. With 6 ms left, the
// tail fade halves it. A zero attack skips the division.
double Envelope(double t, double length, double attack, double decay) {
    double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    const double left = length - t;
    if (left < TAIL_FADE) level *= std::max(0.0, left / TAIL_FADE);
    return level;
}

// The frequency after `t` of a glide from `from` to `to` over `length`, even in pitch.
double Glide(double from, double to, double t, double length) {
    if (to <= 0 || to == from) return from;
    // Equal times give equal pitch ratios: 440 to 880 Hz passes 622 Hz halfway, not 660.
    return from * std::pow(to / from, std::min(1.0, t / length));
}

// With `wrap`, index 2300 in a 2205-sample buffer lands on 95. The empty check must come first, or
// the modulo would divide by zero.
void Accumulate(Samples& out, size_t at, double value, bool wrap) {
    if (out.empty()) return;
    if (at >= out.size()) {
        if (!wrap) return;
        at %= out.size();
    }
    out[at] += static_cast<float>(value);
}

// xorshift32: a fixed sequence for a fixed seed on every machine.
struct Noise {
    // Must not be zero: the shifts and xors would then yield zero forever.
    uint32_t state;
    double Next() {
        state ^= state << 13u;
        state ^= state >> 17u;
        state ^= state << 5u;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

}  // namespace

double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Samples Silence(double seconds) {
    return Samples(Index(seconds), 0.0f);
}

void Add(Samples& out, const Tone& tone, bool wrap) {
    const size_t first = Index(tone.start);
    const size_t count = Index(tone.length);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double level = Envelope(t, tone.length, tone.attack, tone.decay) * tone.gain;
        if (tone.tremoloDepth > 0) level *= 1.0 - tone.tremoloDepth * 0.5 * (1.0 - std::cos(TWO_PI * tone.tremoloHz * t));
        Accumulate(out, first + i, level * WaveAt(tone.wave, phase), wrap);
        // Phase is summed step by step because the frequency moves; multiplying the current
        // frequency by `t` would bend the glide wrongly.
        phase += TWO_PI * Glide(tone.freqStart, tone.freqEnd, t, tone.length) / SAMPLE_RATE;
        if (phase > TWO_PI) phase -= TWO_PI;
    }
}

void Add(Samples& out, const NoiseBurst& noise, bool wrap) {
    const size_t first = Index(noise.start);
    const size_t count = Index(noise.length);
    Noise source{noise.seed ? noise.seed : 1u};
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double cutoff = Glide(noise.cutoffStart, noise.cutoffEnd, t, noise.length);
        // One-pole low-pass coefficient, recomputed as the cut-off glides: 4000 Hz gives about
        // 0.68, and lower cut-offs make `low` follow the noise more slowly.
        const double a = 1.0 - std::exp(-TWO_PI * cutoff / SAMPLE_RATE);
        const double x = source.Next();
        low += a * (x - low);
        double level = Envelope(t, noise.length, noise.attack, noise.decay) * noise.gain;
        // The level starts at 0.35 and peaks at full gain `wobbleHz` times a second.
        if (noise.wobbleHz > 0) level *= 0.35 + 0.65 * std::pow(std::sin(std::numbers::pi * noise.wobbleHz * t), 2.0);
        Accumulate(out, first + i, level * (noise.highPass ? x - low : low), wrap);
    }
}

void AddBell(Samples& out, double start, double freq, double gain, double decay, bool wrap) {
    struct Partial {
        double ratio, gain, decayScale;
    };
    // Five time constants leave under 1% of the level. A decay of 0.4 s makes the partials last
    // 2.0, 0.9 and 0.5 s.
    static constexpr Partial PARTIALS[] = {{1.0, 1.0, 1.0}, {2.76, 0.35, 0.45}, {5.40, 0.15, 0.25}};
    for (const Partial& p : PARTIALS) {
        // A partial above the highest frequency the rate holds would fold back as an unrelated tone.
        if (freq * p.ratio >= HIGHEST_FREQUENCY) continue;
        Add(out, Tone{.start = start, .length = decay * 5.0 * p.decayScale, .freqStart = freq * p.ratio, .attack = 0.001,
                      .decay = decay * p.decayScale, .gain = gain * p.gain},
            wrap);
    }
}

void AddMarimba(Samples& out, double start, double freq, double gain, double decay, bool wrap) {
    Add(out, Tone{.start = start, .length = decay * 5.0, .freqStart = freq, .attack = 0.002, .decay = decay, .gain = gain},
        wrap);
    Add(out, Tone{.start = start, .length = decay * 1.5, .freqStart = freq * 4.0, .attack = 0.001, .decay = decay * 0.15,
                  .gain = gain * 0.3},
        wrap);
}

// Walks back from the end, so the very last sample becomes exactly zero. A time longer than the
// buffer fades all of it.
void FadeOut(Samples& samples, double seconds) {
    const size_t count = std::min(samples.size(), Index(seconds));
    for (size_t i = 0; i < count; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(count));
    }
}

void Normalise(Samples& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale from, and dividing by it would spoil the buffer.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

std::vector<int16_t> ToPcm16(const Samples& samples) {
    std::vector<int16_t> pcm(samples.size(), 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping precedes the cast because an overshoot wouldn't fit in 16 bits; 1.0 becomes
        // 32767 and -1.0 becomes -32767.
        const double v = std::clamp(static_cast<double>(samples[i]) * 32767.0, -32768.0, 32767.0);
        pcm[i] = static_cast<int16_t>(std::lrint(v));
    }
    return pcm;
}

}  // namespace sound_synth
