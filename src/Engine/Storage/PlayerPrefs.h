#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// The key/value preference store: one 32-bit int, float or string per key, kept in an SQLite file.
// Every Set and Delete is its own committed, synced transaction, so a value is on disk when the call
// returns true. Reading a key stored with another type gives the default.
// The store opens lazily on first use at Application::DataPath()/prefs.sqlite3 unless Open() chose a
// file. Only a file SQLite proves is no database or is damaged is moved aside, to the first free
// "<file>.corrupt.N" (never overwriting an earlier copy), and replaced by an empty store. A file that
// is read-only is read and left alone; one that is locked (past kBusyTimeoutMs), on a full disk or
// otherwise unusable is not touched at all. In those cases writes live in memory, are retried by every
// Save(), and one error line (kept in the release log) says why progress is not being saved.
// Main thread only.
class PlayerPrefs {
public:
    // How long a write waits for another process's lock before it is kept in memory.
    static constexpr int kBusyTimeoutMs = 2000;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetInt(std::string_view key, int value);
    // Several ints in one transaction: they reach the file together or not at all.
    static bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Retries every change the file refused earlier and folds the journal into the main file. True
    // when every change made so far is on disk; false while any lives only in memory.
    static bool Save();

    // Uses the store at `path` from now on (closing the current one). False when changes will not
    // reach the file (memory only, or a read-only file).
    static bool Open(const std::string& path);
    // Closes the file; values that only lived in memory are dropped. The next use opens the default.
    static void Close();
    // Whether changes currently reach a file.
    static bool IsPersistent();
    static std::string DefaultPath();
};

} // namespace Engine
