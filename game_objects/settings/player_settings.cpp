/*
 * Holds the player's choices in one struct and takes a change along one path: the setters alter a
 * copy of the held values and hand it to Set, which clamps it, compares it, applies it and writes
 * the file. Open resets the state, reads the file and applies the result without writing. The
 * FIELDS table links JSON keys to struct members in both directions, and the members kept by Read
 * are the base Write builds on. A hook set after Open hears nothing of the loaded values until
 * Apply runs or its own value changes.
 */
#include "game_objects/settings/player_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/audio/audio.h"
#include "engine/platform/json_float.h"
#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"
#include "engine/prefs/durable_file.h"
#include "engine/prefs/json_members.h"
#include "game_objects/view/vibrator.h"

namespace GameObjects {

namespace {

namespace fs = std::filesystem;

// One table drives reading and writing, so a member cannot be read under one name and written
// under another.
using Member =
    std::variant<bool SettingsValues::*, float SettingsValues::*, int SettingsValues::*, std::string SettingsValues::*>;
struct Field {
    const char* name;
    Member member;
};
// The order here is the order of ToJson's keys and of the members Write appends to a file that
// lacks them. A setting left out of this table is neither read nor saved.
constexpr Field FIELDS[] = {
    {"soundOn", &SettingsValues::soundOn},
    {"soundVolume", &SettingsValues::soundVolume},
    {"musicOn", &SettingsValues::musicOn},
    {"musicVolume", &SettingsValues::musicVolume},
    {"shake", &SettingsValues::shake},
    {"language", &SettingsValues::language},
    {"frameRateCap", &SettingsValues::frameRateCap},
    {"rumble", &SettingsValues::rumble},
    {"windowWidth", &SettingsValues::windowWidth},
    {"windowHeight", &SettingsValues::windowHeight},
};

// Reads `json` into the member when it is of the member's kind; false (the member unchanged) when not.
bool ReadMember(const nlohmann::json& json, SettingsValues& values, const Member& member) {
    // The lambda is compiled once for each pointer type in Member, and `if constexpr` keeps only
    // the branch that fits, so a kind check always matches the type stored.
    return std::visit(
        [&](auto SettingsValues::*field) {
            using T = std::remove_cvref_t<decltype(values.*field)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!json.is_boolean()) return false;
                values.*field = json.get<bool>();
            } else if constexpr (std::is_same_v<T, float>) {
                // Whole numbers pass too, so a volume written as 1 reads as 1.0f.
                if (!json.is_number()) return false;
                values.*field = static_cast<float>(json.get<double>());
            } else if constexpr (std::is_same_v<T, int>) {
                if (!json.is_number()) return false;
                // Rounded and bounded before the conversion, which is undefined out of int's range.
                const double number = std::round(json.get<double>());
                // 59.6 gives 60 and 1e12 gives 1000000000; Clamped later narrows the result to the
                // setting's own range.
                values.*field = static_cast<int>(std::clamp(number, -1e9, 1e9));
            } else {
                if (!json.is_string()) return false;
                values.*field = json.get<std::string>();
            }
            return true;
        },
        member);
}

// Appends to `out` without clearing it, in the form ReadMember accepts back.
void AppendMember(std::string& out, const SettingsValues& values, const Member& member) {
    std::visit(
        [&](auto SettingsValues::*field) {
            using T = std::remove_cvref_t<decltype(values.*field)>;
            if constexpr (std::is_same_v<T, float>) {
                engine::AppendJsonFloat(out, values.*field);
            } else if constexpr (std::is_same_v<T, std::string>) {
                engine::AppendJsonString(out, values.*field);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Bools need their own branch: std::to_string would write 1, which ReadMember
                // refuses because it is not a JSON boolean.
                out += values.*field ? "true" : "false";
            } else {
                out += std::to_string(values.*field);
            }
        },
        member);
}

nlohmann::ordered_json WriteMember(const SettingsValues& values, const Member& member) {
    // The return type is spelled out because the branches return different types, while the visit
    // needs a single one.
    return std::visit(
        [&](auto SettingsValues::*field) -> nlohmann::ordered_json {
            using T = std::remove_cvref_t<decltype(values.*field)>;
            if constexpr (std::is_same_v<T, float>) {
                // The JSON library stores floating-point numbers as double, so a plain 0.1f would
                // show as 0.10000000149011612.
                return engine::ShortestJsonNumber(values.*field);
            } else {
                return values.*field;
            }
        },
        member);
}

std::string MemberText(const SettingsValues& values, const Member& member) {
    std::string text;
    AppendMember(text, values, member);
    return text;
}

float ClampVolume(float volume, float fallback) {
    // NaN compares false with both bounds, so the clamp would not catch it; and since NaN never
    // equals itself, Set would then see a change on every call.
    if (std::isnan(volume)) return fallback;
    return std::clamp(volume, 0.0f, 1.0f);
}

// The choice nearest to `cap`; 0 or below is no cap.
int NearestCap(int cap) {
    if (cap <= 0) return 0;
    int best = PlayerSettings::FRAME_RATE_CAPS.front();
    for (int choice : PlayerSettings::FRAME_RATE_CAPS) {
        // The 0 entry is skipped, or a cap of 10 would land on it (distance 10, against 20 for 30)
        // and mean no cap. The strict comparison keeps the earlier choice on a tie: 90 is 30 away
        // from both 60 and 120 and gives 60.
        if (choice > 0 && std::abs(choice - cap) < std::abs(best - cap)) best = choice;
    }
    return best;
}

// Volumes move on a grid of steps, so ten taps up from silence reach exactly full volume. Steps
// are divided, not multiplied, out: 9 * 0.1f is 0.90000004, where 9 / 10.0f is the float nearest 0.9.
float Stepped(float volume, int direction) {
    const float stepsPerUnit = std::round(1.0f / PlayerSettings::VOLUME_STEP);
    // A volume off the grid snaps to the nearest step before moving: 0.87 is 8.7 steps, rounded to
    // 9, so up gives 1.0 and down gives 0.8.
    const float steps = std::round(volume * stepsPerUnit) + static_cast<float>(direction);
    return std::clamp(steps / stepsPerUnit, 0.0f, 1.0f);
}

}  // namespace

SettingsValues PlayerSettings::Clamped(SettingsValues values) {
    const SettingsValues defaults;
    values.soundVolume = ClampVolume(values.soundVolume, defaults.soundVolume);
    values.musicVolume = ClampVolume(values.musicVolume, defaults.musicVolume);
    values.frameRateCap = NearestCap(values.frameRateCap);
    // The match is exact, so "EN" counts as unknown and is cleared.
    if (std::find(LANGUAGES.begin(), LANGUAGES.end(), values.language) == LANGUAGES.end()) values.language.clear();
    values.windowWidth = std::clamp(values.windowWidth, MIN_WINDOW_SIDE, MAX_WINDOW_SIDE);
    values.windowHeight = std::clamp(values.windowHeight, MIN_WINDOW_SIDE, MAX_WINDOW_SIDE);
    return values;
}

// Everything tied to the previous file is reset, so a second Open starts afresh. The run's mutes
// are left alone: a MuteForRun made before Open still holds when the values are applied.
void PlayerSettings::Open(const fs::path& dataDir) {
    _path = dataDir / FILE_NAME;
    _values = SettingsValues{};
    _members.clear();
    _warnedWriteFailure = false;
    _lastFailure.clear();
    std::error_code error;
    // A failure here is not reported at once; it shows when a later Write cannot save.
    fs::create_directories(dataDir, error);
    engine::DurableFile::RemoveLeftover(_path);
    Read();
    Apply();
}

// Relies on Open having reset the values: `_values` and `_members` are assigned only at the very
// end, so each early return leaves the defaults in place.
void PlayerSettings::Read() {
    std::error_code error;
    const fs::file_status status = fs::status(_path, error);
    // Nothing there, or a folder that cannot be looked into: nothing to read and nothing to set aside.
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none) return;
    std::string text;
    // Something other than a regular file under this name, such as a folder, counts as unreadable
    // and is moved aside too.
    bool readable = status.type() == fs::file_type::regular;
    if (readable) {
        std::ifstream in(_path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        readable = in.is_open() && !in.bad();
    }
    // Members kept as their text: any number of them, nested to the limit, cost their bytes once.
    engine::JsonMembers document = readable ? engine::ReadJsonMembers(text) : engine::JsonMembers{{}, "unreadable"};
    if (!document.Readable()) {
        // Set aside rather than overwritten by the first change, so it can still be looked at.
        engine::DurableFile::MoveAside(_path, "settings");
        engine::log::Warning("settings: using the defaults");
        return;
    }
    // Starts from the defaults, so a member the file lacks, or one refused below, keeps its
    // default.
    SettingsValues read;
    for (const engine::JsonMember& member : document.members) {
        const auto field = std::find_if(std::begin(FIELDS), std::end(FIELDS),
                                        [&](const Field& f) { return member.key == f.name; });
        // Unknown members are skipped here but stay in `document.members`, from where Write puts
        // them back.
        if (field == std::end(FIELDS)) continue;
        if (!member.scalar || !ReadMember(*member.scalar, read, field->member)) {
            engine::log::Warning("settings: {} holds {}, not a value of its kind; the default is used", field->name,
                                 engine::QuoteForMessage(member.text));
        }
    }
    // Clamped values are not saved at once; the file keeps its old text until the next change is
    // written.
    _values = Clamped(std::move(read));
    _members = std::move(document.members);
}

void PlayerSettings::Set(SettingsValues values) {
    // Clamping comes before the comparison, so a request for volume 1.5 while it is 1.0 changes
    // nothing and writes nothing.
    values = Clamped(std::move(values));
    if (values == _values) return;
    // The new values must be in place before ApplyChanged, which reads `_values` and uses `before`
    // only to tell which hooks to call.
    const SettingsValues before = std::exchange(_values, std::move(values));
    ApplyChanged(&before);
    Write();
}

void PlayerSettings::SetSoundOn(bool on) {
    // Ends the mute before anything is applied, as SoundHeard reads this flag.
    const bool wasMuted = std::exchange(_soundMutedForRun, false);
    SettingsValues values = _values;
    values.soundOn = on;
    // With sound stored as on and muted for the run, turning it on leaves the values equal and Set
    // returns early, so audio must be told here.
    if (wasMuted && values == _values) ApplyChanged(&_values);  // only the run's mute ends: nothing to write
    Set(std::move(values));
}

void PlayerSettings::SetMusicOn(bool on) {
    const bool wasMuted = std::exchange(_musicMutedForRun, false);
    SettingsValues values = _values;
    values.musicOn = on;
    // Passing the current values as `before` finds no differences, so no hook is called.
    if (wasMuted && values == _values) ApplyChanged(&_values);
    Set(std::move(values));
}

// Neither the on/off choice nor the run's mute is touched, so raising the volume does not make
// silenced effects heard.
void PlayerSettings::SetSoundVolume(float volume) { SetField(&SettingsValues::soundVolume, volume); }

void PlayerSettings::SetMusicVolume(float volume) { SetField(&SettingsValues::musicVolume, volume); }

void PlayerSettings::StepSoundVolume(int direction) {
    SetSoundVolume(Stepped(_values.soundVolume, direction));
}

void PlayerSettings::StepMusicVolume(int direction) {
    SetMusicVolume(Stepped(_values.musicVolume, direction));
}

void PlayerSettings::SetShake(bool on) { SetField(&SettingsValues::shake, on); }

void PlayerSettings::SetLanguage(std::string code) { SetField(&SettingsValues::language, std::move(code)); }

// Any number may be passed; 100 becomes 120, the nearest choice.
void PlayerSettings::SetFrameRateCap(int cap) { SetField(&SettingsValues::frameRateCap, cap); }

void PlayerSettings::SetRumble(bool on) { SetField(&SettingsValues::rumble, on); }

// Both sides go through a single Set, so a resize costs one write. The size is only stored:
// ApplyChanged does nothing with it.
void PlayerSettings::SetWindowSize(int width, int height) {
    SettingsValues values = _values;
    values.windowWidth = width;
    values.windowHeight = height;
    Set(std::move(values));
}

void PlayerSettings::MuteForRun() {
    _soundMutedForRun = true;
    _musicMutedForRun = true;
    ApplyChanged(&_values);
}

void PlayerSettings::Apply() {
    ApplyChanged(nullptr);
}

void PlayerSettings::ApplyChanged(const SettingsValues* before) {
    // Audio and shake are set again on every call, whatever changed, which is how a changed mute
    // flag reaches the audio.
    engine::Audio::SetSoundMuted(!SoundHeard());
    engine::Audio::SetMusicMuted(!MusicHeard());
    engine::Audio::SetSoundVolume(_values.soundVolume);
    engine::Audio::SetMusicVolume(_values.musicVolume);
    Vibrator::SetShakeEnabled(_values.shake);
    // The hooks hear only of their own value's changes: turning the music off must not undo what a
    // hook's owner chose for the run (a --language given on the command line).
    if (onLanguage && (!before || before->language != _values.language)) onLanguage(_values.language);
    if (!before || before->frameRateCap != _values.frameRateCap) {
        // The hook's answer is kept, not the request, and it stays until the cap changes or Apply
        // runs.
        _appliedFrameRateCap = onFrameRateCap ? onFrameRateCap(_values.frameRateCap) : 0;
    }
    if (onRumble && (!before || before->rumble != _values.rumble)) onRumble(_values.rumble);
}

nlohmann::ordered_json PlayerSettings::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const Field& field : FIELDS) json[field.name] = WriteMember(_values, field.member);
    return json;
}

nlohmann::ordered_json PlayerSettings::DumpState() const {
    nlohmann::ordered_json json = ToJson();
    json["soundHeard"] = SoundHeard();
    json["musicHeard"] = MusicHeard();
    json["mutedForRun"] = MutedForRun();
    json["appliedFrameRateCap"] = _appliedFrameRateCap;
    json["gamepadConnected"] = GamepadConnected();
    return json;
}

void PlayerSettings::Write() {
    if (_path.empty()) return;
    // The file's members in their order, this version's values in place of what was read for them
    // and after them those the file lacked.
    std::vector<engine::JsonMember> members = _members;
    // Overwrites the text of known members in place, including one Read refused, so a value of the
    // wrong kind is gone after the first save.
    for (const Field& field : FIELDS) {
        const auto it = std::find_if(members.begin(), members.end(),
                                     [&](const engine::JsonMember& m) { return m.key == field.name; });
        std::string text = MemberText(_values, field.member);
        if (it == members.end()) {
            // Only key and text are used when writing, so the scalar can stay empty.
            members.push_back(engine::JsonMember{field.name, std::move(text), std::nullopt});
        } else {
            it->text = std::move(text);
        }
    }
    std::string bytes = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        bytes += i == 0 ? "\n  " : ",\n  ";
        engine::AppendJsonString(bytes, members[i].key);
        bytes += ": ";
        bytes += members[i].text;
    }
    bytes += members.empty() ? "}\n" : "\n}\n";
    const engine::DurableFile::ReplaceResult result = engine::DurableFile::Replace(_path, bytes);
    if (result.failure) {
        // The choice holds for this run; the next change tries again.
        if (!_warnedWriteFailure) engine::log::Warning("settings: not saved: {}", *result.failure);
        _warnedWriteFailure = true;
        _lastFailure = *result.failure;
        // `_members` is left as it was, still matching the last file read or written.
        return;
    }
    _members = std::move(members);
    _warnedWriteFailure = false;
    _lastFailure.clear();
}

}  // namespace GameObjects
