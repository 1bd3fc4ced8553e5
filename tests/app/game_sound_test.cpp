// The real program's sound, heard through SDL's disk driver: the mixed output lands in a raw file
// (signed 16-bit stereo at 22050 Hz), so a scripted play can be checked for what it made audible.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGame;

// Closes the start panel, walks into the wheat garden and mows past four stalks (one package of
// wheat), then runs between the factories to the counter, which buys the wheat: a sale.
constexpr const char* SALE_SCRIPT = R"(0.20 down 0.5 0.5
0.25 up
0.50 down 0.5 0.5
0.55 move 0.30 0.45
2.40 move 0.5 0.7
2.80 move 0.586 0.68
8.40 move 0.7 0.5
9.20 up
)";

constexpr int RIPE_STALKS_AT_START = 32;  // the first stage's two gardens

struct SoundCase {
    const char* name;
    const char* flags;
    const char* settings;  // settings.json left by an earlier run; empty: none
    bool audible;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class GameSoundOffscreen : public ::testing::TestWithParam<SoundCase> {
protected:
    testing_support::TempDir data;

    std::filesystem::path Output() const { return data.Path() / "mix.raw"; }
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::vector<int16_t> Samples() const {
        std::ifstream in(Output(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
};

TEST_P(GameSoundOffscreen, AScriptedSaleIsHeardUnlessMuted) {
    const auto scriptFile = data.Path() / "play.txt";
    std::ofstream(scriptFile) << SALE_SCRIPT;
    if (*GetParam().settings) std::ofstream(data.Path() / "settings.json") << GetParam().settings;
    const auto dump = data.Path() / "state.json";
    const auto r = RunGame(std::string("--offscreen --seconds 11 --data-dir ") + data.Str() + " --input-script " +
                           scriptFile.string() + " --dump-state " + dump.string() + " " + GetParam().flags);
    ASSERT_EQ(r.status, 0) << r.out;

    // The play happened as scripted: at least four stalks mowed, and the package they made sold.
    const auto state = nlohmann::json::parse(ReadFile(dump));
    int ripeLeft = -1;
    for (const auto& area : state["world"]["areas"]) {
        if (area["role"] == "wheatGarden" && area["active"] == true) ripeLeft = std::max(ripeLeft, 0) + area["ripe"].get<int>();
    }
    EXPECT_GE(ripeLeft, 0) << "no open wheat garden in the state document";
    EXPECT_LE(ripeLeft, RIPE_STALKS_AT_START - 4);
    EXPECT_EQ(state["store"]["player"]["stock"]["wheat"], 0) << "the wheat was not sold";

    const std::vector<int16_t> samples = Samples();
    ASSERT_FALSE(samples.empty()) << "the device wrote nothing: did it open?\n" << r.out;
    const size_t sounding =
        static_cast<size_t>(std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }));
    if (GetParam().audible) {
        EXPECT_GT(sounding, 0u);
    } else {
        EXPECT_EQ(sounding, 0u) << "of " << samples.size() << " samples";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSoundOffscreen,
                         ::testing::Values(SoundCase{"Heard", "", "", true}, SoundCase{"Muted", "--mute", "", false},
                                           SoundCase{"SwitchedOffInTheSettings", "",
                                                     R"({"soundOn": false, "musicOn": false})", false},
                                           SoundCase{"TurnedDownToNothing", "",
                                                     R"({"soundVolume": 0, "musicVolume": 0})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
