/*
 * Drives PlayerSettings against real files in a temporary folder. Open reads settings.json, brings
 * the values into range and hands them to the audio, the vibrators and the hooks; a setter that
 * changes a value applies it and rewrites the file. The tests follow that path both ways, through
 * Values, the JSON on disk and the process-wide audio and shake state. Hooks are assigned before
 * Open, because Open already calls them.
 */
#include "game_objects/settings/player_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "game_objects/view/vibrator.h"
#include "support/file_bytes.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;
using testing_support::InodeOf;
using GameObjects::PlayerSettings;
using GameObjects::SettingsValues;

class PlayerSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The audio and shake settings are process-wide: leave them as every other test expects.
        PlayerSettings defaults;
        // This object was not opened on a folder, so it holds the default values and no test's
        // file can reach the globals through it.
        defaults.Apply();
    }
    fs::path File() const { return data.Path() / PlayerSettings::FILE_NAME; }
    // The last argument turns parse exceptions off: text that is no JSON gives a discarded value
    // instead of throwing out of the helper.
    nlohmann::json FileJson() const { return nlohmann::json::parse(ReadAll(File()), nullptr, false); }

    // gtest builds a new fixture for each test, so each one gets its own TempDir and no settings
    // file carries over.
    testing_support::TempDir data;
};

TEST_F(PlayerSettingsTest, ChangesAreWrittenAtOnceAndReadBackByTheNextStart) {
    {
        // The inner block destroys this object before the next one opens, so the values checked
        // below can only have come through the file.
        PlayerSettings settings;
        settings.Open(data.Path());
        EXPECT_FALSE(fs::exists(File())) << "the defaults need no file";
        settings.SetMusicOn(false);
        settings.SetSoundVolume(0.3f);
        settings.SetShake(false);
        settings.SetLanguage("ja");
        settings.SetFrameRateCap(120);
        settings.SetRumble(false);
        settings.SetWindowSize(700, 1100);
        ASSERT_TRUE(fs::exists(File())) << "written when a value changes, not at a later save";
        EXPECT_FALSE(fs::exists(data.Path() / "settings.json.tmp"));
    }
    PlayerSettings next;
    next.Open(data.Path());
    // Starts from the defaults, so the comparison also proves that the members not set above were
    // left as they were.
    SettingsValues expected;
    expected.musicOn = false;
    expected.soundVolume = 0.3f;
    expected.shake = false;
    expected.language = "ja";
    expected.frameRateCap = 120;
    expected.rumble = false;
    expected.windowWidth = 700;
    expected.windowHeight = 1100;
    EXPECT_EQ(next.Values(), expected) << ReadAll(File());
    // 0.3f widened to double is about 0.300000012, which is not equal to the double 0.3, so this
    // passes only if the number was written in its short form.
    EXPECT_EQ(FileJson()["soundVolume"], 0.3) << "the shortest form of the float, not 0.30000001";
}

TEST_F(PlayerSettingsTest, AnUnchangedValueDoesNotRewriteTheFile) {
    PlayerSettings settings;
    settings.Open(data.Path());
    settings.SetShake(false);
    // Taken after the first change, since the defaults alone leave no file whose inode could be
    // read.
    const ino_t written = InodeOf(File());
    settings.SetShake(false);
    settings.Set(settings.Values());
    // The volume is still 1, and 5 clamps to 1, so the comparison with the stored value has to
    // come after the clamp for this call to count as no change.
    settings.SetSoundVolume(5.0f);  // clamps to the volume it has
    EXPECT_EQ(InodeOf(File()), written) << "every durable replace makes a new file";
}

TEST_F(PlayerSettingsTest, MembersOfALaterVersionAreWrittenBack) {
    // Of these three members only soundOn is known to SettingsValues; the other two have to
    // survive the rewrite that SetShake causes below.
    WriteAll(File(), R"({"soundOn": false, "colourblind": {"mode": "tritan"}, "hints": [1, 2]})");
    PlayerSettings settings;
    settings.Open(data.Path());
    EXPECT_FALSE(settings.Values().soundOn);
    settings.SetShake(false);
    const nlohmann::json written = FileJson();
    // A braced list of pairs that start with a string becomes a JSON object, while the plain list
    // {1, 2} below becomes an array.
    EXPECT_EQ(written["colourblind"], nlohmann::json({{"mode", "tritan"}}));
    EXPECT_EQ(written["hints"], nlohmann::json({1, 2}));
    EXPECT_EQ(written["soundOn"], false);
    EXPECT_EQ(written["shake"], false);
}

// A file that is no JSON object: set aside as it was, with a warning, and the defaults used.
class BrokenSettingsFile : public PlayerSettingsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenSettingsFile, IsSetAsideAndTheDefaultsAreUsed) {
    WriteAll(File(), GetParam());
    // Made before Open, so that it is already listening when the warning is logged.
    testing_support::LogCapture log;
    PlayerSettings settings;
    settings.Open(data.Path());
    EXPECT_EQ(settings.Values(), SettingsValues{});
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadAll(data.Path() / "settings.json.corrupt-1"), GetParam());
    bool warned = false;
    // Looks for the new name in any logged line, so neither the wording of the warning nor other
    // log output matters.
    for (const std::string& line : log.Lines()) warned |= line.find("settings.json.corrupt-1") != std::string::npos;
    EXPECT_TRUE(warned) << "the player's file moved is said in the log";

    settings.SetMusicOn(false);
    EXPECT_EQ(FileJson()["musicOn"], false) << "a change writes a fresh file";
    EXPECT_EQ(ReadAll(data.Path() / "settings.json.corrupt-1"), GetParam()) << "the broken file is left alone";
}

// A cut-off object, an empty file, three valid JSON documents whose top level is not an object,
// and bytes that are no JSON text. The parameters are C strings, so a case cannot hold a zero
// byte.
INSTANTIATE_TEST_SUITE_P(Settings, BrokenSettingsFile,
                         ::testing::Values("{\"soundOn\": fal", "", "[true, 0.5]", "42", "\"settings\"",
                                           "\x89PNG\r\n\x1a\n"));

TEST_F(PlayerSettingsTest, AFileThatIsAFolderIsSetAsideToo) {
    // The inner folder makes it a folder with content, which a plain remove would refuse; it has
    // to be moved as a whole to free the name for the write below.
    fs::create_directories(File() / "inner");
    PlayerSettings settings;
    settings.Open(data.Path());
    EXPECT_EQ(settings.Values(), SettingsValues{});
    EXPECT_TRUE(fs::is_directory(data.Path() / "settings.json.corrupt-1"));
    settings.SetShake(false);
    EXPECT_EQ(FileJson()["shake"], false);
}

// One settings file and the complete set of values it must read as; members the file leaves out
// are expected at their defaults.
struct ClampCase {
    const char* name;
    const char* file;
    SettingsValues expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

// Applies the change to a default SettingsValues, so a case spells out only what differs. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
SettingsValues With(void (*change)(SettingsValues&)) {
    SettingsValues values;
    change(values);
    return values;
}

// Values out of range are brought into it; a member of the wrong kind keeps its default while
// the others are read.
class SettingsRange : public PlayerSettingsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SettingsRange, ReadsIntoRange) {
    WriteAll(File(), GetParam().file);
    PlayerSettings settings;
    settings.Open(data.Path());
    // Checked on its own first, so that a wrong volume shows as two numbers; the whole-struct
    // check below then covers the other members.
    EXPECT_EQ(settings.Values().soundVolume, GetParam().expected.soundVolume);
    EXPECT_EQ(settings.Values(), GetParam().expected) << settings.ToJson().dump();
}

// Caps go to one of the choices: 50 becomes 60, 1000 becomes 120 and -5 becomes 0. 1e300 does not
// fit an int, so it must be limited before any conversion, as converting it directly is undefined.
// In WrongKinds the 0 for shake is a number, not a boolean, so shake keeps its default, while
// rumble after it is still read.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsRange,
    ::testing::Values(
        ClampCase{"LoudVolumes", R"({"soundVolume": 3, "musicVolume": -0.5})",
                  With([](SettingsValues& v) { v.soundVolume = 1.0f, v.musicVolume = 0.0f; })},
        ClampCase{"CapBetweenChoices", R"({"frameRateCap": 50})", With([](SettingsValues& v) { v.frameRateCap = 60; })},
        ClampCase{"CapAboveChoices", R"({"frameRateCap": 1000})",
                  With([](SettingsValues& v) { v.frameRateCap = 120; })},
        ClampCase{"CapBelowZero", R"({"frameRateCap": -5})", With([](SettingsValues& v) { v.frameRateCap = 0; })},
        ClampCase{"CapHuge", R"({"frameRateCap": 1e300})", With([](SettingsValues& v) { v.frameRateCap = 120; })},
        ClampCase{"UnknownLanguage", R"({"language": "fr", "musicOn": false})",
                  With([](SettingsValues& v) { v.musicOn = false; })},
        ClampCase{"TinyWindow", R"({"windowWidth": 10, "windowHeight": 99999})",
                  With([](SettingsValues& v) { v.windowWidth = 240, v.windowHeight = 16384; })},
        ClampCase{"WrongKinds", R"({"soundOn": "no", "shake": 0, "soundVolume": "loud", "rumble": false})",
                  With([](SettingsValues& v) { v.rumble = false; })}));

TEST_F(PlayerSettingsTest, ANonFiniteVolumeIsRefused) {
    PlayerSettings settings;
    settings.Open(data.Path());
    // Moves the volume away from its default first, so that the 1 below can only come from the NaN
    // call. NaN fails every comparison, so a plain std::clamp would pass it through.
    settings.SetSoundVolume(0.4f);
    settings.SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(settings.Values().soundVolume, 1.0f) << "NaN reads as the default";
}

TEST_F(PlayerSettingsTest, VolumeStepsStayOnTheGridAndInRange) {
    PlayerSettings settings;
    settings.Open(data.Path());
    settings.SetSoundVolume(0.33f);
    // 0.33 lies off the grid of tenths; one step up lands on 0.4, not 0.43.
    settings.StepSoundVolume(+1);
    EXPECT_FLOAT_EQ(settings.Values().soundVolume, 0.4f);
    // Four steps take 0.4 down to 0; the other eight must stay there and not go negative.
    for (int i = 0; i < 12; ++i) settings.StepSoundVolume(-1);
    EXPECT_EQ(settings.Values().soundVolume, 0.0f);
    for (int i = 1; i <= 10; ++i) {
        settings.StepSoundVolume(+1);
        // The floats a player would write, so the file and the state document show 0.9, not 0.90000004.
        EXPECT_EQ(settings.Values().soundVolume, static_cast<float>(i) / 10.0f) << "step " << i;
    }
    EXPECT_EQ(settings.Values().soundVolume, 1.0f) << "ten steps up from silence reach full volume exactly";
}

TEST_F(PlayerSettingsTest, ValuesReachTheAudioTheVibratorsAndTheHooks) {
    std::string language = "unset";
    // -1 marks a hook that has not been called; rumble becomes 0 or 1 once it has, which a bool
    // could not tell apart from its start value.
    int cap = -1;
    int rumble = -1;
    PlayerSettings settings;
    settings.onLanguage = [&](const std::string& code) { language = code; };
    // The hook returns a cap as well as receiving one. It returns what it was given here, and
    // AppliedFrameRateCap reads 30 below.
    settings.onFrameRateCap = [&](int c) { return cap = c; };
    settings.onRumble = [&](bool on) { rumble = on; };
    WriteAll(File(), R"({"soundVolume": 0.5, "musicOn": false, "shake": false, "language": "en", "frameRateCap": 30})");
    settings.Open(data.Path());
    EXPECT_EQ(engine::Audio::SoundVolume(), 0.5f);
    EXPECT_FALSE(engine::Audio::SoundMuted());
    EXPECT_TRUE(engine::Audio::MusicMuted());
    EXPECT_FALSE(GameObjects::Vibrator::ShakeEnabled());
    EXPECT_EQ(language, "en");
    EXPECT_EQ(cap, 30);
    EXPECT_EQ(settings.AppliedFrameRateCap(), 30);
    EXPECT_EQ(rumble, 1);

    settings.SetMusicVolume(0.2f);
    settings.SetShake(true);
    settings.SetLanguage("");
    settings.SetRumble(false);
    EXPECT_EQ(engine::Audio::MusicVolume(), 0.2f);
    EXPECT_TRUE(GameObjects::Vibrator::ShakeEnabled());
    EXPECT_EQ(language, "");
    EXPECT_EQ(rumble, 0);
}

// A hook's owner may have put something else in force for the run (--language): a change of another
// value must not undo it.
TEST_F(PlayerSettingsTest, AHookHearsOnlyOfItsOwnValuesChanges) {
    int languageCalls = 0;
    int capCalls = 0;
    PlayerSettings settings;
    settings.onLanguage = [&](const std::string&) { ++languageCalls; };
    settings.onFrameRateCap = [&](int cap) { return ++capCalls, cap; };
    settings.Open(data.Path());
    // Open calls each hook once even though no file exists, so the counts below start from 1, not
    // 0.
    ASSERT_EQ(languageCalls, 1);
    ASSERT_EQ(capCalls, 1);
    settings.SetShake(false);
    settings.SetMusicOn(false);
    settings.MuteForRun();
    // Sound is already on in the stored values, so this only lifts the run's mute and must not
    // reach the other hooks.
    settings.SetSoundOn(true);
    EXPECT_EQ(languageCalls, 1);
    EXPECT_EQ(capCalls, 1);
    settings.SetLanguage("ja");
    EXPECT_EQ(languageCalls, 2);
    EXPECT_EQ(capCalls, 1);
    settings.Apply();
    EXPECT_EQ(languageCalls, 3) << "Apply tells every hook again";
}

TEST_F(PlayerSettingsTest, MutingForTheRunKeepsTheStoredChoices) {
    PlayerSettings settings;
    settings.Open(data.Path());
    // A changed volume makes the file exist, so there is text to compare after the mute.
    settings.SetMusicVolume(0.6f);
    const std::string before = ReadAll(File());
    settings.MuteForRun();
    EXPECT_TRUE(engine::Audio::SoundMuted());
    EXPECT_TRUE(engine::Audio::MusicMuted());
    EXPECT_TRUE(settings.Values().soundOn);
    EXPECT_EQ(ReadAll(File()), before) << "the run's mute is not written";

    // Turning effects on in the panel ends the run's mute for effects only, and writes nothing new.
    settings.SetSoundOn(true);
    EXPECT_FALSE(engine::Audio::SoundMuted());
    EXPECT_TRUE(engine::Audio::MusicMuted());
    EXPECT_EQ(ReadAll(File()), before);
}

TEST_F(PlayerSettingsTest, AFolderThatCannotBeWrittenKeepsTheChoiceForTheRunAndSaysWhy) {
    const fs::path blocker = data.Path() / "not-a-folder";
    // With a plain file where the folder should be, no settings.json can be created beneath it,
    // whatever rights the test runs with.
    WriteAll(blocker, "a file where the data folder should be");
    PlayerSettings settings;
    testing_support::LogCapture log;
    settings.Open(blocker);
    settings.SetShake(false);
    // The failed write must not roll the change back: it stays in Values and is applied to the
    // vibrators, and the reason is kept as text.
    EXPECT_FALSE(settings.Values().shake);
    EXPECT_FALSE(GameObjects::Vibrator::ShakeEnabled());
    EXPECT_FALSE(settings.LastWriteFailure().empty());
    EXPECT_EQ(ReadAll(blocker), "a file where the data folder should be");
}

}  // namespace
