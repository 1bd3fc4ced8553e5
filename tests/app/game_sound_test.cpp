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

    // The state document says what was heard: the device open, the sale's sounds started or not.
    EXPECT_EQ(state["audio"]["device"], "open");
    if (GetParam().audible) {
        EXPECT_GT(state["audio"]["effectsStarted"].get<int>(), 0);
        EXPECT_EQ(state["audio"]["music"], "field");
    } else {
        EXPECT_EQ(state["audio"]["effectsStarted"], 0);
    }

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

// The first frame is shown before the device opens (a sound server may take longer than a frame to
// answer); it is open by the third, and a run that asks for no sound has none.
TEST(GameSoundStart, TheFirstFrameIsShownBeforeTheDeviceOpens) {
    struct Case {
        const char* flags;
        const char* device;
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const Case& c : {Case{"--offscreen --frames 1", "waiting"}, Case{"--offscreen --frames 3", "open"},
                          Case{"--headless --frames 3", "none"}}) {
        SCOPED_TRACE(c.flags);
        testing_support::TempDir data;
        const auto dump = data.Path() / "state.json";
        const auto r = RunGame(std::string(c.flags) + " --data-dir " + data.Str() + " --dump-state " + dump.string());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["audio"]["device"], c.device);
        const size_t firstFrame = r.out.find("start-up:");
        const size_t ready = r.out.find("audio: device and sounds ready");
        if (std::string(c.device) == "open") {
            ASSERT_NE(ready, std::string::npos) << r.out;
            ASSERT_NE(firstFrame, std::string::npos) << r.out;
            EXPECT_LT(firstFrame, ready) << r.out;
        } else {
            EXPECT_EQ(ready, std::string::npos) << r.out;
        }
    }
    unsetenv("SDL_AUDIODRIVER");
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSoundOffscreen,
                         ::testing::Values(SoundCase{"Heard", "", "", true}, SoundCase{"Muted", "--mute", "", false},
                                           SoundCase{"SwitchedOffInTheSettings", "",
                                                     R"({"soundOn": false, "musicOn": false})", false},
                                           SoundCase{"TurnedDownToNothing", "",
                                                     R"({"soundVolume": 0, "musicVolume": 0})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
