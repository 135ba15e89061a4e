#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The key/value preference store: one 32-bit int, float or string per key, kept in an SQLite file.
// Every Set and Delete is its own committed, synced transaction, so a value is on disk when the call
// returns. Reading a key stored with another type gives the default.
// The store opens lazily on first use at Application::DataPath()/prefs.sqlite3 unless Open() chose a
// file. A file that cannot be read as a store is logged, renamed to "<file>.corrupt" and replaced by
// an empty one; if no file can be used at all, values live in memory for the session.
// Main thread only.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes are already durable; this retries any write the file refused earlier and folds the
    // journal into the main file.
    static void Save();

    // Uses the store at `path` from now on (closing the current one). False when the session falls
    // back to memory.
    static bool Open(const std::string& path);
    // Closes the file; values that only lived in memory are dropped. The next use opens the default.
    static void Close();
    // Whether values currently reach a file.
    static bool IsPersistent();
    static std::string DefaultPath();
};

} // namespace Engine
