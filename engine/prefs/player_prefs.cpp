#include "engine/prefs/player_prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/platform/json_float.h"
#include "engine/platform/log.h"
#include "engine/prefs/durable_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
// A member of the file that is neither a string nor a number, kept as its JSON text: whoever reads the
// key may not know it, but a save must not drop it.
struct OtherJson {
    std::string text;
};
using Value = std::variant<std::string, float, OtherJson>;
using Values = std::map<std::string, Value>;

struct PrefsState {
    Values values;
    fs::path dir;
    bool open = false;
    // Something changed since the file last matched memory.
    bool dirty = false;
    bool warnedWriteFailure = false;
    bool warnedBackupFailure = false;
    bool warnedNotOpen = false;
    // The main file holds something its reader could not use: the next write must not make it the backup.
    bool keepBackup = false;
    std::string lastFailure;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

fs::path MainPath(const fs::path& dir) {
    return dir / PlayerPrefs::FILE_NAME;
}
fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return DurableFile::WithSuffix(path, suffix);
}

// The float's shortest decimal form as the JSON number, so 0.1f is written "0.1" and reads back exactly.
nlohmann::ordered_json ToJson(const Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    if (const float* number = std::get_if<float>(&value)) return ShortestJsonNumber(*number);
    // The text was dumped from a parsed value, so it parses again.
    return nlohmann::ordered_json::parse(std::get<OtherJson>(value).text);
}

std::string Serialize(const Values& values) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) document[key] = ToJson(value);
    // Strings are UTF-8; a stray invalid sequence is written as U+FFFD rather than losing the whole file.
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A number past a float's range would be held as infinity and written back as null: such a member
// is kept as its text instead, like any other member the store does not read.
bool FitsFloat(double number) {
    return std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max());
}

constexpr int MAX_FILE_DEPTH = 256;

enum class ReadResult { Missing, Unreadable, Read };

ReadResult ReadFile(const fs::path& path, Values& values) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (error || status.type() != fs::file_type::regular) return ReadResult::Unreadable;

    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return ReadResult::Unreadable;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return ReadResult::Unreadable;

    // Ordered, so a member kept as JSON text keeps the order of its own members. Kept members are
    // written back by a walk one call deeper per level, so a file nested past any depth the game
    // writes is broken, not a stack overflow at every start.
    bool tooDeep = false;
    const auto limitDepth = [&tooDeep](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > MAX_FILE_DEPTH) tooDeep = true;
        return !tooDeep;
    };
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, limitDepth, false);
    if (tooDeep || document.is_discarded() || !document.is_object()) return ReadResult::Unreadable;

    Values read;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            read[key] = value.get<std::string>();
        } else if (value.is_number() && FitsFloat(value.get<double>())) {
            read[key] = static_cast<float>(value.get<double>());
        } else {
            read[key] = OtherJson{value.dump()};
        }
    }
    values = std::move(read);
    return ReadResult::Read;
}

void MoveAside(const fs::path& path) {
    DurableFile::MoveAside(path, "prefs");
}

bool MainFileExists(const fs::path& dir) {
    std::error_code error;
    return fs::symlink_status(MainPath(dir), error).type() == fs::file_type::regular;
}

// `keepBackup`: the current main file is not made the backup (it is replaced all the same).
std::optional<std::string> ReplaceDurably(const fs::path& dir, const std::string& bytes, bool keepBackup) {
    const fs::path main = MainPath(dir);
    const std::optional<fs::path> backup = keepBackup ? std::nullopt : std::optional(WithSuffix(main, ".bak"));
    DurableFile::ReplaceResult result = DurableFile::Replace(main, bytes, backup);
    // A missing backup is a lesser loss than a missing save; go on, but say so once.
    if (result.backupFailure && !State().warnedBackupFailure) {
        log::Warning("prefs: backup not kept: {}", *result.backupFailure);
        State().warnedBackupFailure = true;
    }
    return std::move(result.failure);
}

void Changed() {
    State().dirty = true;
}

}  // namespace

fs::path PlayerPrefs::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "crustline";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return fs::path(home) / ".local" / "share" / "crustline";
    }
    return fs::path("crustline-data");
}

void PlayerPrefs::Open(const fs::path& dataDir) {
    if (State().open) Close();
    PrefsState& state = State();
    state = PrefsState{};
    state.dir = dataDir;
    state.open = true;

    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error) {
        log::Warning("prefs: cannot create {}: {}; preferences are not kept", dataDir.string(), error.message());
        state.warnedWriteFailure = true;
        return;
    }
    const fs::path main = MainPath(dataDir);
    const fs::path backup = WithSuffix(main, ".bak");
    // A temporary file left by an interrupted save is never the only copy of anything.
    DurableFile::RemoveLeftover(main);
    DurableFile::RemoveLeftover(backup);

    switch (ReadFile(main, state.values)) {
        case ReadResult::Read:
            return;
        case ReadResult::Unreadable:
            MoveAside(main);
            break;
        case ReadResult::Missing:
            break;
    }
    switch (ReadFile(backup, state.values)) {
        case ReadResult::Read:
            log::Warning("prefs: read the backup {}", backup.string());
            // The main file is gone or was moved aside: the next save writes it again.
            state.dirty = true;
            return;
        case ReadResult::Unreadable:
            MoveAside(backup);
            return;
        case ReadResult::Missing:
            return;
    }
}

void PlayerPrefs::Close() {
    if (State().open) Save();
    State() = PrefsState{};
}

bool PlayerPrefs::IsOpen() {
    return State().open;
}

fs::path PlayerPrefs::FilePath() {
    return State().open ? MainPath(State().dir) : fs::path();
}

std::string PlayerPrefs::GetBackupString(const std::string& key, const std::string& defaultValue) {
    if (!State().open) return defaultValue;
    Values backup;
    if (ReadFile(WithSuffix(MainPath(State().dir), ".bak"), backup) != ReadResult::Read) return defaultValue;
    const auto it = backup.find(key);
    const std::string* text = it == backup.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

bool PlayerPrefs::HasString(const std::string& key) {
    const auto it = State().values.find(key);
    return it != State().values.end() && std::holds_alternative<std::string>(it->second);
}

std::string PlayerPrefs::GetJson(const std::string& key) {
    const auto it = State().values.find(key);
    return it == State().values.end() ? std::string() : ToJson(it->second).dump();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto it = State().values.find(key);
    if (it == State().values.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    const auto [it, inserted] = State().values.try_emplace(key, value);
    if (!inserted) {
        const std::string* text = std::get_if<std::string>(&it->second);
        if (text && *text == value) return;
        it->second = value;
    }
    Changed();
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto it = State().values.find(key);
    if (it == State().values.end()) return defaultValue;
    const float* number = std::get_if<float>(&it->second);
    return number ? *number : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    const auto [it, inserted] = State().values.try_emplace(key, value);
    if (!inserted) {
        const float* number = std::get_if<float>(&it->second);
        // Bitwise comparison: NaN and -0 are changes too.
        if (number && std::memcmp(number, &value, sizeof value) == 0) return;
        it->second = value;
    }
    Changed();
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return State().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (State().values.erase(key) != 0) Changed();
}

void PlayerPrefs::DeleteAll() {
    if (!State().values.empty()) Changed();
    State().values.clear();
}

bool PlayerPrefs::Save() {
    PrefsState& state = State();
    if (!state.open) {
        if (!state.warnedNotOpen) log::Warning("prefs: no data folder is open; preferences stay in memory");
        state.warnedNotOpen = true;
        return false;
    }
    if (!state.dirty) return true;
    if (std::optional<std::string> failure = ReplaceDurably(state.dir, Serialize(state.values), state.keepBackup)) {
        if (!state.warnedWriteFailure) {
            if (MainFileExists(state.dir)) {
                log::Warning("prefs: save failed, the previous file is kept: {}", *failure);
            } else {
                log::Warning("prefs: save failed, nothing is saved: {}", *failure);
            }
        }
        state.warnedWriteFailure = true;
        state.lastFailure = *failure;
        return false;
    }
    state.dirty = false;
    state.keepBackup = false;
    state.warnedWriteFailure = false;
    state.lastFailure.clear();
    return true;
}

void PlayerPrefs::KeepBackupOnNextSave() {
    State().keepBackup = true;
}

std::string PlayerPrefs::LastSaveFailure() {
    return State().lastFailure;
}

}  // namespace engine
