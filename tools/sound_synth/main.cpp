// Writes the game's sound set, synthesized from nothing but the code in this folder:
//
//   sound_synth DIR           every effect and music loop as WAV, and the manifest sounds.json, into DIR
//   sound_synth --check DIR   exit 1, naming each file, unless DIR holds what the first form writes
//
// The committed resources/Sounds/ is the first form's output; the build's test runs the second so the
// files cannot drift from the code that makes them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "sound_synth/sound_set.h"
#include "sound_synth/wav.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* MANIFEST_FILE = "sounds.json";
// Another C library may round a sine a hair differently; a sample that moves by this much is the same sound.
constexpr int SAMPLE_TOLERANCE = 2;

bool ReadFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

int Write(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    size_t total = 0;
    for (const sound_synth::SoundDef& def : sound_synth::SoundSet()) {
        const std::string bytes = sound_synth::WavBytes(sound_synth::ToPcm16(def.make()));
        if (!WriteFile(dir / def.file, bytes)) {
            std::fprintf(stderr, "sound_synth: cannot write %s\n", (dir / def.file).c_str());
            return 1;
        }
        std::printf("%-20s %8zu bytes\n", def.file, bytes.size());
        total += bytes.size();
    }
    if (!WriteFile(dir / MANIFEST_FILE, sound_synth::ManifestText())) {
        std::fprintf(stderr, "sound_synth: cannot write %s\n", (dir / MANIFEST_FILE).c_str());
        return 1;
    }
    std::printf("%zu sounds, %zu bytes, in %s\n", sound_synth::SoundSet().size(), total, dir.c_str());
    return 0;
}

bool SameSound(const std::string& expected, const std::string& actual) {
    std::vector<int16_t> a, b;
    if (!sound_synth::ReadWavSamples(expected, a) || !sound_synth::ReadWavSamples(actual, b)) return false;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > SAMPLE_TOLERANCE) return false;
    }
    return true;
}

int Check(const fs::path& dir) {
    int faults = 0;
    for (const sound_synth::SoundDef& def : sound_synth::SoundSet()) {
        std::string actual;
        if (!ReadFile(dir / def.file, actual)) {
            std::fprintf(stderr, "sound_synth: %s is missing\n", (dir / def.file).c_str());
            ++faults;
        } else if (!SameSound(sound_synth::WavBytes(sound_synth::ToPcm16(def.make())), actual)) {
            std::fprintf(stderr, "sound_synth: %s differs from what the synthesizer makes\n", (dir / def.file).c_str());
            ++faults;
        }
    }
    std::string manifest;
    if (!ReadFile(dir / MANIFEST_FILE, manifest) || manifest != sound_synth::ManifestText()) {
        std::fprintf(stderr, "sound_synth: %s is missing or differs\n", (dir / MANIFEST_FILE).c_str());
        ++faults;
    }
    if (faults > 0) {
        std::fprintf(stderr, "sound_synth: regenerate with `sound_synth %s`\n", dir.c_str());
        return 1;
    }
    std::printf("sound_synth: %s holds the current sound set\n", dir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) != "--check") return Write(argv[1]);
    if (argc == 3 && std::string_view(argv[1]) == "--check") return Check(argv[2]);
    std::fprintf(stderr, "usage: sound_synth DIR | sound_synth --check DIR\n");
    return 2;
}
