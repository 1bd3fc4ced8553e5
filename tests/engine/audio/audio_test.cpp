// The audio device through SDL's disk driver: the mixer's output lands in a file, so a test hears
// what a player would.
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/platform/host.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Well above the dither of a silent mix, well below any sound of the set at its quietest level.
constexpr int AUDIBLE_PEAK = 1000;
constexpr int BUFFER_FRAMES = 512;
constexpr int CHANNELS = 2;

struct Recording {
    std::vector<int16_t> samples;
    int Peak() const {
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    size_t SoundingSamples() const {
        return static_cast<size_t>(std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }));
    }
};

// Every test starts from the default settings and the shipped sound set, with the output of SDL's
// disk driver going to a file of its own.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Resources::Root();
        Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", OutputFile().c_str(), 1);
        ResetSettings();
    }
    void TearDown() override {
        _scene.reset();
        ResetSettings();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        Resources::SetRoot(_previousRoot);
    }
    static void ResetSettings() {
        Audio::SetSoundVolume(1.0f);
        Audio::SetMusicVolume(1.0f);
        Audio::SetSoundMuted(false);
        Audio::SetMusicMuted(false);
        Audio::SetMusicDucked(false);
    }

    std::string OutputFile() const { return (_dir.Path() / "mix.raw").string(); }

    AudioSystem& Open(AudioOptions options = {}) {
        options.bufferFrames = BUFFER_FRAMES;
        _scene = std::make_unique<Scene>();
        AudioSystem& audio = _scene->AddSystem<AudioSystem>(options);
        return audio;
    }

    // Lets the device mix `seconds` of output, closes it, and reads what it wrote.
    Recording Record(double seconds) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        EXPECT_EQ(format, AUDIO_S16SYS);
        EXPECT_EQ(channels, CHANNELS);
        const auto wanted = static_cast<std::uintmax_t>(seconds * frequency) * static_cast<std::uintmax_t>(channels) * 2u;
        // The disk driver writes at the pace of a real device; the bound only stops a stuck device.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::error_code error;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(OutputFile(), error) && std::filesystem::file_size(OutputFile(), error) >= wanted) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _scene.reset();  // closes the device, which flushes the file
        std::ifstream in(OutputFile(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GE(bytes.size(), wanted) << "the device wrote less than asked for in 10 s";
        Recording r;
        r.samples.resize(bytes.size() / 2);
        std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
        return r;
    }

    Scene& GetScene() { return *_scene; }

private:
    testing_support::TempDir _dir;
    std::filesystem::path _previousRoot;
    std::unique_ptr<Scene> _scene;
};

struct OutputCase {
    const char* name;
    std::function<void()> settings;  // applied before the sound starts
    std::function<void()> play;
    std::function<void()> afterwards;  // applied once it plays
    enum class Heard { Audible, Silent, CutShort } heard;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioOutputTest : public AudioTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(AudioOutputTest, WritesWhatThePlayerShouldHear) {
    const OutputCase& c = GetParam();
    AudioSystem& audio = Open();
    ASSERT_TRUE(audio.IsOpen());
    ASSERT_TRUE(Audio::IsOpen());
    // The whole shipped set loads.
    EXPECT_EQ(audio.EffectCount(), 12u);
    EXPECT_EQ(audio.MusicCount(), 2u);
    if (c.settings) c.settings();
    c.play();
    if (c.afterwards) c.afterwards();
    const Recording r = Record(0.6);
    switch (c.heard) {
        case OutputCase::Heard::Audible: EXPECT_GT(r.Peak(), AUDIBLE_PEAK); break;
        case OutputCase::Heard::Silent: EXPECT_EQ(r.Peak(), 0); break;
        // The mixer may have taken the start into the buffer it was filling, but nothing after.
        case OutputCase::Heard::CutShort: EXPECT_LE(r.SoundingSamples(), size_t{BUFFER_FRAMES * CHANNELS}); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioOutputTest,
    ::testing::Values(
        OutputCase{"sale", nullptr, [] { EXPECT_TRUE(Audio::Play("sale")); }, nullptr, OutputCase::Heard::Audible},
        OutputCase{"saleWithSoundMuted", [] { Audio::SetSoundMuted(true); }, [] { EXPECT_FALSE(Audio::Play("sale")); },
                   nullptr, OutputCase::Heard::Silent},
        OutputCase{"saleAtSoundVolumeZero", [] { Audio::SetSoundVolume(0.0f); },
                   [] { EXPECT_FALSE(Audio::Play("sale")); }, nullptr, OutputCase::Heard::Silent},
        // Muting while it sounds stops it at once, not when it ends.
        OutputCase{"saleMutedAsItStarts", nullptr, [] { EXPECT_TRUE(Audio::Play("sale")); },
                   [] { Audio::SetSoundMuted(true); }, OutputCase::Heard::CutShort},
        OutputCase{"fieldMusic", nullptr, [] { EXPECT_TRUE(Audio::PlayMusic("field")); }, nullptr, OutputCase::Heard::Audible},
        OutputCase{"fieldMusicMuted", [] { Audio::SetMusicMuted(true); }, [] { EXPECT_TRUE(Audio::PlayMusic("field")); },
                   nullptr, OutputCase::Heard::Silent},
        // Muting effects leaves the music alone.
        OutputCase{"kitchenMusicWithSoundMuted", [] { Audio::SetSoundMuted(true); },
                   [] { EXPECT_TRUE(Audio::PlayMusic("kitchen")); }, nullptr, OutputCase::Heard::Audible}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, APausedApplicationIsSilentUntilItResumes) {
    AudioSystem& audio = Open();
    ASSERT_TRUE(audio.IsOpen());
    audio.SetPaused(true);
    EXPECT_TRUE(Audio::PlayMusic("field"));
    EXPECT_FALSE(Audio::Play("sale"));
    EXPECT_EQ(Record(0.3).Peak(), 0);

    AudioSystem& resumed = Open();
    ASSERT_TRUE(resumed.IsOpen());
    resumed.SetPaused(true);
    EXPECT_TRUE(Audio::PlayMusic("field"));
    resumed.SetPaused(false);
    EXPECT_TRUE(Audio::Play("sale"));
    EXPECT_GT(Record(0.3).Peak(), AUDIBLE_PEAK);
}

// The same opening of the music, at full level and ducked: ducked, it still sounds, far quieter.
TEST_F(AudioTest, DuckedMusicGoesOnQuieterAndComesBackWhole) {
    ASSERT_TRUE(Open().IsOpen());
    EXPECT_TRUE(Audio::PlayMusic("field"));
    const int full = Record(0.4).Peak();
    ASSERT_GT(full, AUDIBLE_PEAK);

    ASSERT_TRUE(Open().IsOpen());
    Audio::SetMusicDucked(true);
    EXPECT_TRUE(Audio::PlayMusic("field"));
    const int ducked = Record(0.4).Peak();
    Audio::SetMusicDucked(false);
    EXPECT_GT(ducked, 0);
    EXPECT_NEAR(static_cast<double>(ducked) / full, Audio::DUCKED_LEVEL, 0.08);
    EXPECT_FLOAT_EQ(Audio::MusicLevel(), 1.0f);
    Audio::SetMusicMuted(true);
    Audio::SetMusicDucked(true);
    EXPECT_EQ(Audio::MusicLevel(), 0.0f) << "muted stays muted, ducked or not";
    Audio::SetMusicDucked(false);
}

TEST_F(AudioTest, IdenticalStartsAreLimitedPerNameWithinAWindow) {
    Open();
    ASSERT_TRUE(Audio::IsOpen());
    // A pile landing in one frame: the manifest lets "pickup" start twice per 100 ms.
    const SoundId pickup = Audio::Find("pickup");
    ASSERT_TRUE(pickup);
    int started = 0;
    for (int i = 0; i < 10; ++i) started += Audio::Play(pickup) ? 1 : 0;
    EXPECT_EQ(started, 2);
    // Another sound has its own count.
    EXPECT_TRUE(Audio::Play("handover"));
    // The window is measured on the frames' unscaled time: short of 100 ms still refuses...
    GetScene().Frame(0.05f);
    EXPECT_FALSE(Audio::Play(pickup));
    // ...and once it has passed, the sound starts again, as often as before.
    GetScene().Frame(0.05f);
    EXPECT_TRUE(Audio::Play(pickup));
    EXPECT_TRUE(Audio::Play(pickup));
    EXPECT_FALSE(Audio::Play(pickup));
}

TEST_F(AudioTest, UnknownNamesAreOneLoggedErrorEachAndDoNothing) {
    Open();
    ASSERT_TRUE(Audio::IsOpen());
    testing_support::LogCapture log(spdlog::level::err);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Audio::Play("no_such_sound"));
        EXPECT_FALSE(Audio::Find("no_such_sound"));
        EXPECT_FALSE(Audio::PlayMusic("no_such_music"));
    }
    EXPECT_FALSE(Audio::Play(SoundId{}));
    EXPECT_FALSE(Audio::Play(SoundId{999}));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no_such_sound"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no_such_music"), std::string::npos) << lines[1];
    // The device goes on.
    EXPECT_TRUE(Audio::Play("button"));
}

TEST_F(AudioTest, BadManifestRowsCostOnlyTheirSound) {
    testing_support::TempDir root;
    std::filesystem::create_directories(root.Path() / "Sounds");
    std::filesystem::copy_file(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources/Sounds/button.wav",
                               root.Path() / "Sounds/button.wav");
    std::ofstream(root.Path() / "Sounds/broken.wav") << "not a wave";
    std::ofstream(root.Path() / "Sounds/sounds.json") << R"({
      "effects": [
        {"name": "button", "file": "button.wav", "volume": 0.5, "limit": 1},
        {"name": "button", "file": "button.wav"},
        {"name": "missing", "file": "missing.wav"},
        {"name": "broken", "file": "broken.wav"},
        {"name": "loud", "file": "button.wav", "volume": 7},
        {"file": "button.wav"},
        "button"
      ],
      "music": {"name": "field"}
    })";
    Resources::SetRoot(root.Path());
    testing_support::LogCapture log(spdlog::level::err);
    AudioSystem& audio = Open();
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_EQ(audio.EffectCount(), 1u);
    EXPECT_EQ(audio.MusicCount(), 0u);
    // One line per bad row, and for the list that is not one.
    EXPECT_EQ(log.Lines().size(), 7u);
    EXPECT_TRUE(Audio::Play("button"));
}

TEST_F(AudioTest, AnUnusableManifestIsOneErrorAndAnEmptySet) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no manifest at all
    };
    const Case cases[] = {{"missing", nullptr}, {"notJson", "{\"effects\": ["}, {"notAnObject", "[1, 2]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir root;
        if (c.text) {
            std::filesystem::create_directories(root.Path() / "Sounds");
            std::ofstream(root.Path() / "Sounds/sounds.json") << c.text;
        }
        Resources::SetRoot(root.Path());
        testing_support::LogCapture log(spdlog::level::err);
        AudioSystem& audio = Open();
        EXPECT_TRUE(audio.IsOpen());
        EXPECT_EQ(audio.EffectCount() + audio.MusicCount(), 0u);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Sounds/sounds"), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(AudioTest, ADeviceThatWillNotOpenIsOneWarningAndEveryCallANoOp) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing_support::LogCapture log(spdlog::level::warn);
    AudioSystem& audio = Open();
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(Audio::Find("sale"));
    EXPECT_FALSE(Audio::Play("sale"));
    EXPECT_FALSE(Audio::PlayMusic("field"));
    Audio::StopMusic();
    Audio::SetSoundMuted(true);
    GetScene().Frame(1.0f / 60.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The host's device opens after the first frame is drawn: ids are known from the start, effects
// asked for before then are dropped without a word, and the music chosen starts with the device.
TEST_F(AudioTest, ADeviceOpenedAfterTheFirstFrameKeepsItsIdsAndStartsTheChosenMusic) {
    testing_support::LogCapture log(spdlog::level::warn);
    AudioOptions options;
    options.openAfterFrames = 1;
    AudioSystem& audio = Open(options);
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of SDL's audio starts before the first frame";
    const SoundId sale = Audio::Find("sale");
    ASSERT_TRUE(sale);
    EXPECT_FALSE(Audio::Play(sale));
    EXPECT_FALSE(Audio::PlayMusic("field"));
    GetScene().Frame(1.0f / 60.0f);
    EXPECT_FALSE(audio.IsOpen()) << "the first frame does not wait for the device";
    GetScene().Frame(1.0f / 60.0f);
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_TRUE(Audio::IsOpen());
    EXPECT_EQ(audio.EffectCount(), 12u);
    EXPECT_EQ(Audio::Find("sale"), sale) << "an id found while waiting names the same sound once open";
    EXPECT_EQ(audio.EffectsStarted(), 0u) << "the sale asked for before the device opened was dropped";
    ASSERT_NE(audio.MusicPlaying(), nullptr);
    EXPECT_EQ(*audio.MusicPlaying(), "field");
    EXPECT_TRUE(log.Lines().empty());
    // Heard: the music chosen while waiting, nothing else asked for.
    EXPECT_GT(Record(0.3).Peak(), AUDIBLE_PEAK);
}

TEST_F(AudioTest, APauseOrAStopWhileTheDeviceOpensHolds) {
    AudioOptions options;
    options.openAfterFrames = 1;
    AudioSystem& paused = Open(options);
    Audio::PlayMusic("field");
    paused.SetPaused(true);
    GetScene().Frame(1.0f / 60.0f);
    GetScene().Frame(1.0f / 60.0f);
    ASSERT_TRUE(paused.IsOpen());
    EXPECT_FALSE(Audio::Play("sale"));
    EXPECT_EQ(Record(0.3).Peak(), 0) << "paused while it opened, it opens paused";

    AudioSystem& stopped = Open(options);
    Audio::PlayMusic("field");
    Audio::StopMusic();
    GetScene().Frame(1.0f / 60.0f);
    GetScene().Frame(1.0f / 60.0f);
    ASSERT_TRUE(stopped.IsOpen());
    EXPECT_EQ(stopped.MusicPlaying(), nullptr);
    EXPECT_EQ(Record(0.3).Peak(), 0);
}

TEST_F(AudioTest, ASecondDeviceStaysSilentWhileTheFirstPlays) {
    Open();
    ASSERT_TRUE(Audio::IsOpen());
    testing_support::LogCapture log(spdlog::level::warn);
    {
        AudioSystem second;
        EXPECT_FALSE(second.IsOpen());
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    // The first still answers, after the second is gone.
    EXPECT_TRUE(Audio::IsOpen());
    EXPECT_TRUE(Audio::Play("sale"));
}

TEST_F(AudioTest, AHeadlessRunOpensNoDeviceEvenWhenAsked) {
    Scene scene;
    HostOptions options;
    options.mode = HostMode::Headless;
    options.frames = 3;
    options.audio = true;
    Host host(options);
    EXPECT_EQ(host.Run(scene), 0);
    EXPECT_EQ(scene.GetSystem<AudioSystem>(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_FALSE(Audio::Play("sale"));
    EXPECT_FALSE(std::filesystem::exists(OutputFile()));
}

TEST_F(AudioTest, SettingsAreKeptWithoutADeviceAndRefuseNonNumbers) {
    Audio::SetSoundVolume(0.25f);
    Audio::SetMusicVolume(3.0f);
    Audio::SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
    Audio::SetMusicVolume(-std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Audio::SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 1.0f);
    // A device opened later takes them up.
    Audio::SetMusicMuted(true);
    Open();
    ASSERT_TRUE(Audio::IsOpen());
    EXPECT_TRUE(Audio::PlayMusic("field"));
    EXPECT_EQ(Record(0.3).Peak(), 0);
}

}  // namespace
}  // namespace engine
