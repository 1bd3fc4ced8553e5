#pragma once
// The preference store: strings and floats by key, process-wide, kept in memory and written to
// <dataDir>/prefs.json as one JSON object when Save() is called.
//
// Writes are a durable replace: a temporary file in the same folder is written and synced, the
// current file becomes prefs.json.bak (a hard link renamed into place, so neither file is ever
// missing), the temporary file is renamed over prefs.json and the folder is synced. A main file that
// cannot be read is moved aside as prefs.json.corrupt-<n>, never overwritten, and the backup is read
// instead. Members of the file that are neither strings nor numbers are kept as they are (as their
// text, so however many there are, reading and writing cost the file's bytes and no more).
//
// The folder is locked for as long as it is open (DataFolderLock): a second copy of the game on the
// same folder is refused before anything is read or written.
//
// The write itself happens on a writer thread (PrefsWriter) where the platform has threads:
// SaveInBackground() hands the file's bytes over and returns, Save() waits for them to be on disk.
//
// Main thread only. Before Open() (or after Close()) values live in memory and Save() stores nothing.
#include <filesystem>
#include <string>

#include "engine/prefs/save_write_back.h"

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    // $XDG_DATA_HOME/crustline when XDG_DATA_HOME is an absolute path, else ~/.local/share/crustline;
    // "crustline-data" in the working folder when neither is known.
    static std::filesystem::path DefaultDataDir();

    // Forgets the values held now (saving them first if a folder was open), creates `dataDir` when
    // missing and reads prefs.json (or its backup). A folder that cannot be used is logged once; the
    // values then live in memory only.
    // @warning throws DataFolderInUse (data_folder_lock.h) when another process has the folder open;
    // nothing is read or changed then, and the store stays closed.
    static void Open(const std::filesystem::path& dataDir);
    // Saves, then forgets every value and the folder.
    static void Close();
    static bool IsOpen();
    // <dataDir>/prefs.json; empty when not open.
    static std::filesystem::path FilePath();

    // A key holding another kind of value reads as `defaultValue`.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // True when `key` holds a string (HasKey is true for a value of any kind).
    static bool HasString(const std::string& key);
    // The value under `key` as JSON text whatever its kind (a string comes quoted); empty when absent.
    static std::string GetJson(const std::string& key);
    // The string under `key` in the backup file (prefs.json.bak) as it is on disk now, for a reader
    // that could not use the value in memory; `defaultValue` when there is no readable backup, or it
    // lacks the key or holds another kind of value there.
    static std::string GetBackupString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the values when anything changed since the last successful write, and waits for the
    // write. True when the file now holds the values in memory. A failure is logged (once until a
    // write succeeds again), the last good file stays in place, and the next save tries again.
    static bool Save();
    // As Save(), but returns as soon as the values are handed to the writer: the save a game makes
    // every second. A failure of an earlier write is taken in (and logged) here, so it is told at
    // the latest one save later. False while the last write that finished had failed.
    static bool SaveInBackground();
    // Returns once the write SaveInBackground() handed over is on disk (or has failed, which is then
    // taken in); at once when there is none. A host calls it before a frame moves game time on, so
    // the write overlaps the rest of its frame and the wait for the next, and a kill still never
    // loses more than the time between two saves.
    static void AwaitBackgroundSave();
    // The main file holds something its reader could not use: the next successful Save() replaces it
    // but leaves the backup as it is, so a good backup is not pushed out by a broken file.
    static void KeepBackupOnNextSave();
    // Why the last Save() failed; empty once one succeeds.
    static std::string LastSaveFailure();
    // The writer's side of the save's way to disk: bytes handed over and not yet on disk, the last
    // write's failure (whose retry is the next save), the writes finished. On the desktop this is the
    // whole way; the browser's page writes its storage back after it (SaveWriteBackNow).
    static SaveWriteBack WriteBack();
};

}  // namespace engine
