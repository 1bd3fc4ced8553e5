#pragma once
// Small additive and noise synthesis over a mono float buffer at one fixed rate. Every sound of the
// game is built from these few voices; nothing reads a clock or an outside random source, so the
// same program always writes the same samples.
#include <cstdint>
#include <vector>

namespace sound_synth {

constexpr int SAMPLE_RATE = 22050;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square };

// A note with an exponential pitch glide and an attack / exponential-decay envelope.
struct Tone {
    double start = 0;        // seconds into the buffer
    double length = 0.1;     // seconds; the last few milliseconds fade to zero so a cut never clicks
    double freqStart = 440;  // Hz
    double freqEnd = 0;      // Hz; 0 holds freqStart
    Wave wave = Wave::Sine;
    double attack = 0.005;  // seconds to full level
    double decay = 0.1;     // time constant of the fall after the attack
    double gain = 1;
    double tremoloHz = 0;  // amplitude wobble, for vibraphone-like tones
    double tremoloDepth = 0;
};

// Low-passed white noise with a moving cut-off, for swishes, thuds and hats.
struct NoiseBurst {
    double start = 0;
    double length = 0.1;
    double cutoffStart = 4000;  // Hz
    double cutoffEnd = 0;       // Hz; 0 holds cutoffStart
    bool highPass = false;      // keep what the filter takes away instead (bright hats and clicks)
    double attack = 0.002;
    double decay = 0.05;
    double gain = 1;
    double wobbleHz = 0;  // a slow rise and fall of the level, as of something rolled back and forth
    uint32_t seed = 1;
};

double MidiToHz(int note);
// A buffer of `seconds` of silence.
Samples Silence(double seconds);

// `wrap` folds what runs past the end back onto the start, so a loop's last notes ring into its
// first beat instead of being cut.
void Add(Samples& out, const Tone& tone, bool wrap = false);
void Add(Samples& out, const NoiseBurst& noise, bool wrap = false);
// A struck metal bar: inharmonic partials that die faster the higher they are.
void AddBell(Samples& out, double start, double freq, double gain, double decay, bool wrap = false);
// A struck wooden bar: the fundamental and a quickly fading fourth harmonic.
void AddMarimba(Samples& out, double start, double freq, double gain, double decay, bool wrap = false);

// Fades the last `seconds` to zero, so a sound whose tails run past its end stops without a click.
void FadeOut(Samples& samples, double seconds);
// Scales the buffer so its loudest sample has magnitude `peak`.
void Normalise(Samples& samples, float peak);
// 16-bit signed samples, rounded to nearest and clamped.
std::vector<int16_t> ToPcm16(const Samples& samples);

}  // namespace sound_synth
