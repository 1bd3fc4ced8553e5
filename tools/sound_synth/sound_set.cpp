/*
 * Builds each sound of the game with a recipe function that mixes tones, noise bursts and struck
 * notes into a silent buffer of fixed length. Effects leave through FinishedEffect, which also
 * fades their end, while the two music loops go straight to Finished. SoundSet ties each recipe to
 * its name, file and playing settings without running it; the sound is rendered when a caller
 * calls make. ManifestText turns the same table into JSON. The noise seeds are fixed numbers,
 * because the tool's check renders the sounds again and compares them with the stored files.
 */
#include "sound_synth/sound_set.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace sound_synth {

namespace {

// Effects are short and bright so they read over the music; the music is quieter and soft-edged.
constexpr float EFFECT_PEAK = 0.85f;
constexpr float MUSIC_PEAK = 0.6f;

// Long enough to hide the cut of a bell still ringing at the end of an effect.
constexpr double EFFECT_FADE = 0.03;

Samples Finished(Samples s, float peak) {
    Normalise(s, peak);
    return s;
}

// The fade comes before the level is set, so a loud sample in the last 30 ms is already lowered
// when the peak is taken. Music must not pass through here: the fade would dip the end of the loop
// at each repeat.
Samples FinishedEffect(Samples s) {
    FadeOut(s, EFFECT_FADE);
    return Finished(std::move(s), EFFECT_PEAK);
}

// --- effects ---------------------------------------------------------------------------------

Samples Button() {
    Samples s = Silence(0.06);
    Add(s, Tone{.length = 0.06, .freqStart = 1250, .wave = Wave::Square, .attack = 0.001, .decay = 0.012});
    // Each noise burst in the set has a seed of its own, so no two share one noise pattern.
    // Changing a seed changes the samples, and the stored file must then be written again.
    Add(s, NoiseBurst{.length = 0.01, .cutoffStart = 5000, .highPass = true, .attack = 0.0005, .decay = 0.003, .gain = 0.4, .seed = 11});
    return FinishedEffect(std::move(s));
}

Samples PanelOpen() {
    Samples s = Silence(0.24);
    Add(s, Tone{.length = 0.2, .freqStart = 480, .freqEnd = 900, .wave = Wave::Triangle, .attack = 0.01, .decay = 0.07});
    // Starts and ends at 1.5 times the first tone's pitches (720 to 480, 1350 to 900), a fifth
    // above it. It enters 50 ms later and ends with the buffer: 0.05 + 0.19 = 0.24 s.
    Add(s, Tone{.start = 0.05, .length = 0.19, .freqStart = 720, .freqEnd = 1350, .attack = 0.008, .decay = 0.06, .gain = 0.45});
    return FinishedEffect(std::move(s));
}

Samples Pickup() {
    Samples s = Silence(0.09);
    Add(s, Tone{.length = 0.09, .freqStart = 700, .freqEnd = 1500, .attack = 0.002, .decay = 0.035});
    return FinishedEffect(std::move(s));
}

Samples Handover() {
    Samples s = Silence(0.11);
    // The pitch falls here where Pickup's rises, which tells the two sounds apart by ear.
    Add(s, Tone{.length = 0.11, .freqStart = 540, .freqEnd = 250, .attack = 0.002, .decay = 0.04});
    Add(s, NoiseBurst{.length = 0.03, .cutoffStart = 2200, .attack = 0.001, .decay = 0.008, .gain = 0.5, .seed = 23});
    return FinishedEffect(std::move(s));
}

Samples Harvest() {
    Samples s = Silence(0.18);
    Add(s, NoiseBurst{.length = 0.18, .cutoffStart = 7000, .cutoffEnd = 1400, .attack = 0.012, .decay = 0.05, .seed = 37});
    Add(s, Tone{.start = 0.01, .length = 0.08, .freqStart = 880, .wave = Wave::Triangle, .attack = 0.001, .decay = 0.025, .gain = 0.25});
    return FinishedEffect(std::move(s));
}

Samples ToppingPlaced() {
    Samples s = Silence(0.1);
    Add(s, Tone{.length = 0.1, .freqStart = 340, .freqEnd = 160, .attack = 0.002, .decay = 0.03});
    Add(s, Tone{.length = 0.05, .freqStart = 680, .freqEnd = 420, .attack = 0.001, .decay = 0.012, .gain = 0.3});
    return FinishedEffect(std::move(s));
}

Samples Rolling() {
    Samples s = Silence(0.5);
    // The decay is longer than the burst itself, so the noise is still sounding at the end and the
    // closing fade finishes it. A 4 Hz wobble goes round twice in the half second.
    Add(s, NoiseBurst{.length = 0.5, .cutoffStart = 700, .cutoffEnd = 900, .attack = 0.05, .decay = 0.6, .wobbleHz = 4, .seed = 41});
    Add(s, Tone{.length = 0.5, .freqStart = 85, .freqEnd = 95, .attack = 0.05, .decay = 0.5, .gain = 0.08});
    return FinishedEffect(std::move(s));
}

Samples UnitDone() {
    Samples s = Silence(0.42);
    AddBell(s, 0.0, MidiToHz(88), 0.8, 0.09);
    // The second bell enters 80 ms after the first and three semitones higher, while the first
    // still has buffer left to ring in.
    AddBell(s, 0.08, MidiToHz(91), 1.0, 0.11);
    return FinishedEffect(std::move(s));
}

Samples Sale() {
    Samples s = Silence(0.55);
    // The drawer's clack, then the coins' ring: a quick rising arpeggio over two metallic partials.
    Add(s, NoiseBurst{.length = 0.03, .cutoffStart = 3000, .highPass = true, .attack = 0.0005, .decay = 0.006, .gain = 0.8, .seed = 53});
    const int notes[] = {84, 88, 91, 96};
    // The bells start at 0.02, 0.07, 0.12 and 0.17 s, so the last and highest lands together with
    // the two partials below. Moving the arpeggio means moving their start of 0.17 too.
    for (int i = 0; i < 4; ++i) AddBell(s, 0.02 + 0.05 * i, MidiToHz(notes[i]), 0.55 + 0.1 * i, 0.08);
    // 2430 and 3170 Hz stand at about 1 to 1.3, not a simple ratio, so they ring like metal and
    // not like a chord. Both end with the buffer, at 0.17 + 0.38 = 0.55 s.
    Add(s, Tone{.start = 0.17, .length = 0.38, .freqStart = 2430, .attack = 0.001, .decay = 0.09, .gain = 0.25, .tremoloHz = 18, .tremoloDepth = 0.5});
    Add(s, Tone{.start = 0.17, .length = 0.38, .freqStart = 3170, .attack = 0.001, .decay = 0.07, .gain = 0.18});
    return FinishedEffect(std::move(s));
}

Samples GradeUp() {
    Samples s = Silence(0.75);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // The first three notes are short steps and the fourth is held: it starts at 0.24 s and
        // ends at 0.67 s, inside the 0.75 s buffer. A longer hold needs a longer buffer.
        const bool last = i == 3;
        Add(s, Tone{.start = 0.08 * i, .length = last ? 0.43 : 0.12, .freqStart = MidiToHz(notes[i]), .wave = Wave::Triangle,
                    .attack = 0.004, .decay = last ? 0.16 : 0.05, .gain = 0.8});
        Add(s, Tone{.start = 0.08 * i, .length = last ? 0.43 : 0.1, .freqStart = MidiToHz(notes[i] + 12), .attack = 0.002,
                    .decay = last ? 0.1 : 0.03, .gain = 0.2});
    }
    return FinishedEffect(std::move(s));
}

Samples Built() {
    Samples s = Silence(0.85);
    Add(s, Tone{.length = 0.4, .freqStart = 150, .freqEnd = 50, .attack = 0.003, .decay = 0.12});
    Add(s, NoiseBurst{.length = 0.2, .cutoffStart = 500, .cutoffEnd = 200, .attack = 0.002, .decay = 0.06, .gain = 0.9, .seed = 67});
    const int chord[] = {72, 76, 79};
    // The chord is rolled, with bells at 0.14, 0.17 and 0.20 s, after the low thump has had its
    // attack to itself.
    for (int i = 0; i < 3; ++i) AddBell(s, 0.14 + 0.03 * i, MidiToHz(chord[i]), 0.35, 0.13);
    return FinishedEffect(std::move(s));
}

Samples Oven() {
    Samples s = Silence(1.0);
    // Warm air rushing out, then the timer's ding.
    Add(s, NoiseBurst{.length = 0.6, .cutoffStart = 250, .cutoffEnd = 2200, .attack = 0.22, .decay = 0.12, .gain = 0.9, .seed = 79});
    // The bell enters at 0.45 s, while the air noise still runs until 0.6 s, so the two overlap
    // and leave no gap.
    AddBell(s, 0.45, MidiToHz(93), 0.7, 0.11);
    return FinishedEffect(std::move(s));
}

// --- music -----------------------------------------------------------------------------------
// Each loop is four bars whose length is an exact number of samples; every note is written with
// wrap on, so a tail that runs past the end sounds at the start and the loop joins without a seam.

constexpr int REST = 0;

Samples MusicField() {
    constexpr double BEAT = 0.5;  // 120 beats a minute
    // Four bars of four beats make 16 beats, or 8 s. The loops over bars, beats and eighths below
    // all count on this length.
    Samples s = Silence(16 * BEAT);
    // C, A minor, F, G: a bass root and fifth per beat, a soft kick on one and three, hats off the beat.
    const int roots[4] = {48, 45, 41, 43};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const double t = (bar * 4 + beat) * BEAT;
            // Even beats take the root and odd beats the note seven semitones up, so the first bar
            // plays 48, 55, 48, 55.
            const int note = roots[bar] + (beat % 2 == 0 ? 0 : 7);
            Add(s, Tone{.start = t, .length = 0.45, .freqStart = MidiToHz(note), .wave = Wave::Triangle, .attack = 0.004, .decay = 0.18, .gain = 0.5}, true);
            if (beat % 2 == 0) Add(s, Tone{.start = t, .length = 0.16, .freqStart = 120, .freqEnd = 48, .attack = 0.002, .decay = 0.05, .gain = 0.35}, true);
            // Half a beat after t puts the hat between the beats. The seeds run from 101 to 116,
            // so no two hats in the loop repeat the same noise.
            Add(s, NoiseBurst{.start = t + BEAT / 2, .length = 0.05, .cutoffStart = 6000, .highPass = true, .attack = 0.001,
                              .decay = 0.012, .gain = 0.12, .seed = static_cast<uint32_t>(101 + bar * 4 + beat)}, true);
        }
    }
    // Eighth notes on the major pentatonic, with a few chord tones; REST leaves a gap.
    const int melody[32] = {76, 79, 81, 79, 76, 74, 72, 74,       //
                            76, REST, 72, REST, 69, 72, 74, 76,   //
                            81, 79, 77, 81, 84, 81, 79, 77,       //
                            79, REST, 74, REST, 79, 81, 83, 86};  //
    for (int i = 0; i < 32; ++i) {
        // The test is needed because 0 is also a valid MIDI note number and would otherwise be
        // played as a very low tone.
        if (melody[i] == REST) continue;
        // BEAT is a double, so the halving loses nothing: eighths fall every 0.25 s, the last at
        // 7.75 s. Wrap carries what rings past 8 s into the start.
        AddMarimba(s, i * BEAT / 2, MidiToHz(melody[i]), 0.45, 0.14, true);
    }
    return Finished(s, MUSIC_PEAK);
}

Samples MusicKitchen() {
    constexpr double BEAT = 60.0 / 112.0;
    Samples s = Silence(16 * BEAT);
    // D minor 7, G7, C major 7, A7: a walking bass, soft electric-piano chords on two and four.
    const int bass[16] = {38, 41, 45, 48, 43, 47, 50, 41, 36, 40, 43, 47, 45, 49, 52, 43};
    // One row per bar. G7 and A7 are inverted, so all four chords stay between notes 59 and 72 and
    // the harmony changes without a jump in register.
    const int chords[4][4] = {{62, 65, 69, 72}, {59, 62, 65, 67}, {60, 64, 67, 71}, {61, 64, 67, 69}};
    for (int i = 0; i < 16; ++i) {
        const double t = i * BEAT;
        Add(s, Tone{.start = t, .length = BEAT * 0.95, .freqStart = MidiToHz(bass[i]), .attack = 0.006, .decay = 0.3, .gain = 0.55}, true);
        Add(s, Tone{.start = t, .length = BEAT * 0.6, .freqStart = MidiToHz(bass[i] + 12), .wave = Wave::Triangle, .attack = 0.004, .decay = 0.08, .gain = 0.12}, true);
        // i counts from 0, so odd values are beats two and four. i / 4 drops the remainder to give
        // the bar: i = 5 picks row 1, the G7.
        if (i % 2 == 1) {
            for (int note : chords[i / 4]) {
                Add(s, Tone{.start = t, .length = BEAT * 0.9, .freqStart = MidiToHz(note), .attack = 0.01, .decay = 0.25, .gain = 0.16,
                            .tremoloHz = 5, .tremoloDepth = 0.3}, true);
            }
        }
        // The hat falls two thirds into the beat, not halfway, which gives the swing.
        Add(s, NoiseBurst{.start = t + BEAT * 2.0 / 3.0, .length = 0.04, .cutoffStart = 7000, .highPass = true, .attack = 0.001,
                          .decay = 0.01, .gain = 0.08, .seed = static_cast<uint32_t>(211 + i)}, true);
    }
    // A sparse vibraphone line, on beats and swung off-beats (in thirds of a beat).
    struct Note {
        // third counts from the start of the loop: 5 is one beat and two thirds, the same swung
        // place as the hats.
        int third, note;
    };
    const Note line[] = {{0, 69}, {5, 72}, {6, 74}, {9, 77}, {12, 74},                //
                         {18, 71}, {21, 74}, {23, 77}, {24, 79}, {30, 77},            //
                         {36, 76}, {41, 79}, {42, 83}, {45, 79}, {48, 76}, {54, 73},  //
                         {57, 76}, {59, 79}, {60, 76}};
    for (const Note& n : line) {
        Add(s, Tone{.start = n.third * BEAT / 3.0, .length = 1.2, .freqStart = MidiToHz(n.note), .attack = 0.003, .decay = 0.35,
                    .gain = 0.4, .tremoloHz = 6, .tremoloDepth = 0.35}, true);
    }
    return Finished(s, MUSIC_PEAK);
}

}  // namespace

// The table is built on the first call and then shared, so the reference stays valid for the rest
// of the run. Values are matched to SoundDef's fields by position, so a new field there has to
// keep this order. Row order is also the order of the manifest, and moving a row within its kind
// changes the manifest text.
const std::vector<SoundDef>& SoundSet() {
    static const std::vector<SoundDef> set = {
        {"harvest", "harvest.wav", SoundKind::Effect, 0.6, 2, Harvest},
        {"pickup", "pickup.wav", SoundKind::Effect, 0.7, 2, Pickup},
        {"handover", "handover.wav", SoundKind::Effect, 0.6, 2, Handover},
        {"unit_done", "unit_done.wav", SoundKind::Effect, 0.7, 2, UnitDone},
        {"sale", "sale.wav", SoundKind::Effect, 0.9, 1, Sale},
        {"grade_up", "grade_up.wav", SoundKind::Effect, 1.0, 1, GradeUp},
        {"built", "built.wav", SoundKind::Effect, 1.0, 1, Built},
        {"rolling", "rolling.wav", SoundKind::Effect, 0.7, 1, Rolling},
        {"topping_placed", "topping_placed.wav", SoundKind::Effect, 0.8, 2, ToppingPlaced},
        {"oven", "oven.wav", SoundKind::Effect, 0.9, 1, Oven},
        {"panel_open", "panel_open.wav", SoundKind::Effect, 0.7, 1, PanelOpen},
        {"button", "button.wav", SoundKind::Effect, 0.6, 1, Button},
        {"field", "music_field.wav", SoundKind::Music, 0.5, 1, MusicField},
        {"kitchen", "music_kitchen.wav", SoundKind::Music, 0.5, 1, MusicKitchen},
    };
    return set;
}

// ordered_json keeps keys in the order they are added, where the plain json type would sort them.
// The check compares this text with the stored file exactly, so a change of key order, indent or
// final newline counts as a difference.
std::string ManifestText() {
    nlohmann::ordered_json effects = nlohmann::ordered_json::array();
    nlohmann::ordered_json music = nlohmann::ordered_json::array();
    for (const SoundDef& def : SoundSet()) {
        nlohmann::ordered_json row = {{"name", def.name}, {"file", def.file}, {"volume", def.volume}};
        if (def.kind == SoundKind::Effect) {
            // Only effects carry a limit in the manifest; the 1 in the music rows of the table is
            // never written out.
            row["limit"] = def.limit;
            effects.push_back(std::move(row));
        } else {
            music.push_back(std::move(row));
        }
    }
    nlohmann::ordered_json manifest = {{"effects", effects}, {"music", music}};
    return manifest.dump(2) + "\n";
}

}  // namespace sound_synth
