#include "engine/prefs/player_prefs.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"
#include "engine/prefs/data_folder_lock.h"
#include "engine/prefs/durable_file.h"
#include "engine/prefs/json_members.h"
#include "engine/prefs/prefs_writer.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
// A member of the file that is neither a string nor a number, kept as its JSON text: whoever reads the
// key may not know it, but a save must not drop it.
struct OtherJson {
    std::string text;
};
using Value = std::variant<std::string, float, OtherJson>;

// A value and its member of the file ("key":value), written when the value changes. A save joins
// the members, so its cost is the file's bytes however many members there are, and a value that did
// not change since the last save costs no formatting.
struct Entry {
    Value value;
    std::string member;
};
// Ordered by key, as the file is written; a transparent comparison finds a key without a copy.
using Values = std::map<std::string, Entry, std::less<>>;

struct PrefsState {
    Values values;
    fs::path dir;
    bool open = false;
    DataFolderLock lock;
    std::unique_ptr<PrefsWriter> writer;
    // Changes made (counted), the change the file holds, the one handed to the writer last (0: none
    // on its way, so the next save hands the values over again).
    uint64_t changes = 0;
    uint64_t written = 0;
    uint64_t submitted = 0;
    // Handed to the writer and not yet awaited.
    bool inFlight = false;
    // The bytes of the next save; its storage is reused from save to save.
    std::string image;
    bool warnedWriteFailure = false;
    bool warnedBackupFailure = false;
    bool warnedNotOpen = false;
    // The main file holds something its reader could not use: the next write must not make it the backup.
    bool keepBackup = false;
    std::string lastFailure;
    // Writes that finished, and when the last one was taken in.
    uint64_t finishedWrites = 0;
    std::optional<std::chrono::steady_clock::time_point> lastFinished;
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
std::string Quoted(const fs::path& path) {
    return QuoteForMessage(path.string(), QUOTE_MAX_PATH_CHARACTERS);
}

void AppendValue(std::string& out, const Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        AppendJsonString(out, *text);
    } else if (const float* number = std::get_if<float>(&value)) {
        AppendJsonFloat(out, *number);
    } else {
        out += std::get<OtherJson>(value).text;
    }
}

void Format(const std::string& key, Entry& entry) {
    entry.member.clear();
    AppendJsonString(entry.member, key);
    entry.member += ':';
    AppendValue(entry.member, entry.value);
}

void Serialize(const Values& values, std::string& out) {
    out.clear();
    out += '{';
    bool first = true;
    for (const auto& [key, entry] : values) {
        if (!first) out += ',';
        first = false;
        out += entry.member;
    }
    out += '}';
}

// A number past a float's range would be held as infinity and written back as null: such a member
// is kept as its text instead, like any other member the store does not read.
bool FitsFloat(double number) {
    return std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max());
}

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

    // Members kept as text cost their bytes and no more; a file nested past any depth the game
    // writes is broken.
    JsonMembers document = ReadJsonMembers(text);
    if (!document.Readable()) return ReadResult::Unreadable;
    Values read;
    for (JsonMember& member : document.members) {
        Entry entry;
        if (member.scalar && member.scalar->is_string()) {
            entry.value = std::move(member.scalar->get_ref<std::string&>());
        } else if (member.scalar && member.scalar->is_number() && FitsFloat(member.scalar->get<double>())) {
            entry.value = static_cast<float>(member.scalar->get<double>());
        } else {
            entry.value = OtherJson{std::move(member.text)};
        }
        Format(member.key, entry);
        read.insert_or_assign(std::move(member.key), std::move(entry));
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

void Changed() {
    ++State().changes;
}

// Takes in what the writer has finished: a success, or a failure told once until a write succeeds.
void CollectOutcome(PrefsState& state) {
    if (!state.writer) return;
    std::optional<PrefsWriter::Outcome> outcome = state.writer->TakeOutcome();
    if (!outcome) return;
    // A missing backup is a lesser loss than a missing save; go on, but say so once.
    if (outcome->backupFailure && !state.warnedBackupFailure) {
        log::Warning("prefs: backup not kept: {}", *outcome->backupFailure);
        state.warnedBackupFailure = true;
    }
    if (outcome->failure) {
        if (!state.warnedWriteFailure) {
            if (MainFileExists(state.dir)) {
                log::Warning("prefs: save failed, the previous file is kept: {}", *outcome->failure);
            } else {
                log::Warning("prefs: save failed, nothing is saved: {}", *outcome->failure);
            }
        }
        state.warnedWriteFailure = true;
        state.lastFailure = std::move(*outcome->failure);
        // Handed over again at the next save, whether or not anything changed meanwhile.
        if (outcome->generation == state.submitted) state.submitted = 0;
        return;
    }
    ++state.finishedWrites;
    state.lastFinished = std::chrono::steady_clock::now();
    state.written = std::max(state.written, outcome->generation);
    if (outcome->keptBackup) state.keepBackup = false;
    state.warnedWriteFailure = false;
    state.lastFailure.clear();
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

    std::error_code error;
    fs::create_directories(dataDir, error);
    const fs::path main = MainPath(dataDir);
    const fs::path backup = WithSuffix(main, ".bak");
    if (!error) {
        // First, so that a second copy of the game leaves everything as it found it.
        state.lock = DataFolderLock(dataDir);
    }
    state.dir = dataDir;
    state.open = true;
    state.writer = PrefsWriter::ForThisPlatform(main, backup);
    if (error) {
        log::Warning("prefs: cannot create {}: {}; preferences are not kept", Quoted(dataDir), error.message());
        state.warnedWriteFailure = true;
        return;
    }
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
            log::Warning("prefs: read the backup {}", Quoted(backup));
            // The main file is gone or was moved aside: the next save writes it again.
            Changed();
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
    // The writer's thread ends before the lock goes.
    State().writer.reset();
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
    const std::string* text = it == backup.end() ? nullptr : std::get_if<std::string>(&it->second.value);
    return text ? *text : defaultValue;
}

bool PlayerPrefs::HasString(const std::string& key) {
    const auto it = State().values.find(key);
    return it != State().values.end() && std::holds_alternative<std::string>(it->second.value);
}

std::string PlayerPrefs::GetJson(const std::string& key) {
    const auto it = State().values.find(key);
    if (it == State().values.end()) return std::string();
    std::string text;
    AppendValue(text, it->second.value);
    return text;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto it = State().values.find(key);
    if (it == State().values.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&it->second.value);
    return text ? *text : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Values& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(key, Entry{value, {}}).first;
    } else {
        const std::string* text = std::get_if<std::string>(&it->second.value);
        if (text && *text == value) return;
        // Assigned into the string held, so its storage is reused.
        it->second.value = value;
    }
    Format(it->first, it->second);
    Changed();
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto it = State().values.find(key);
    if (it == State().values.end()) return defaultValue;
    const float* number = std::get_if<float>(&it->second.value);
    return number ? *number : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Values& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(key, Entry{value, {}}).first;
    } else {
        const float* number = std::get_if<float>(&it->second.value);
        // Bitwise comparison: NaN and -0 are changes too.
        if (number && std::memcmp(number, &value, sizeof value) == 0) return;
        it->second.value = value;
    }
    Format(it->first, it->second);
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

bool PlayerPrefs::SaveInBackground() {
    PrefsState& state = State();
    if (!state.open) {
        if (!state.warnedNotOpen) log::Warning("prefs: no data folder is open; preferences stay in memory");
        state.warnedNotOpen = true;
        return false;
    }
    CollectOutcome(state);
    if (state.changes != state.written && state.submitted != state.changes) {
        Serialize(state.values, state.image);
        state.writer->Submit(state.image, state.keepBackup, state.changes);
        state.submitted = state.changes;
        state.inFlight = true;
    }
    return state.lastFailure.empty();
}

void PlayerPrefs::AwaitBackgroundSave() {
    PrefsState& state = State();
    if (!state.inFlight) return;
    state.writer->WaitUntilIdle();
    state.inFlight = false;
    CollectOutcome(state);
}

bool PlayerPrefs::Save() {
    PrefsState& state = State();
    SaveInBackground();
    if (!state.open) return false;
    state.writer->WaitUntilIdle();
    state.inFlight = false;
    CollectOutcome(state);
    return state.written == state.changes;
}

void PlayerPrefs::KeepBackupOnNextSave() {
    State().keepBackup = true;
}

std::string PlayerPrefs::LastSaveFailure() {
    return State().lastFailure;
}

SaveWriteBack PlayerPrefs::WriteBack() {
    PrefsState& state = State();
    // An outcome waiting to be taken in is a write that has finished.
    if (state.writer && !state.writer->Writing()) CollectOutcome(state);
    SaveWriteBack now;
    now.inProgress = state.writer && state.writer->Writing();
    now.failure = state.lastFailure;
    // The values are handed over again at the next save (once a second) while they differ from the
    // file; once handed over, the retry is in progress.
    now.retryPending = !now.inProgress && !state.lastFailure.empty() && state.open && state.changes != state.written;
    now.finished = state.finishedWrites;
    if (state.lastFinished) {
        now.lastFinishedSecondsAgo =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - *state.lastFinished).count();
    }
    return now;
}

}  // namespace engine
