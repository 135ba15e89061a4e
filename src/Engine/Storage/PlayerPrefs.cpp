#include "Engine/Storage/PlayerPrefs.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <variant>

namespace Engine {

namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// Stored in the type column, indexed like Value's alternatives.
constexpr const char* TypeNames[] = {"int", "float", "string"};

void Fault(const std::string& message) {
    Debug::ForceError("PlayerPrefs: " + message);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty view still gets a real (empty) string.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

// Leaves a cached statement ready for its next use.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

class Store {
public:
    ~Store() { CloseFile(); }

    bool Open(const std::string& path) {
        Close();
        _opened = true;
        std::string error = OpenFile(path);
        if (error.empty()) return true;
        Fault("cannot use " + path + ": " + error);
        std::error_code ec;
        if (fs::is_regular_file(path, ec) && MoveAside(path)) {
            Fault("moved it to " + path + ".corrupt; starting with an empty store");
            error = OpenFile(path);
            if (error.empty()) return true;
            Fault("cannot create " + path + ": " + error);
        }
        Fault("values are kept in memory for this session only");
        return false;
    }

    void Close() {
        if (!_opened) return;
        Save();
        if (!_memory.empty())
            Fault("dropping " + std::to_string(_memory.size()) + " value(s) that never reached the file");
        _memory.clear();
        CloseFile();
        _opened = false;
    }

    bool IsPersistent() {
        EnsureOpen();
        return _db != nullptr;
    }

    std::optional<Value> Read(std::string_view key) {
        EnsureOpen();
        if (auto it = _memory.find(key); it != _memory.end()) return it->second;
        if (_db == nullptr) return std::nullopt;
        ResetOnExit reset{_select};
        BindText(_select, 1, key);
        int rc = sqlite3_step(_select);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            Fault("reading \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(_db));
            return std::nullopt;
        }
        return Decode(key, _select);
    }

    void Write(std::string_view key, const Value& value) {
        EnsureOpen();
        auto it = _memory.find(key);
        if (_db != nullptr && Persist(key, value)) {
            if (it != _memory.end()) _memory.erase(it);
            return;
        }
        if (it != _memory.end())
            it->second = value;
        else
            _memory.emplace(std::string(key), value);
    }

    void Delete(std::string_view key) {
        EnsureOpen();
        if (auto it = _memory.find(key); it != _memory.end()) _memory.erase(it);
        if (_db == nullptr) return;
        ResetOnExit reset{_delete};
        BindText(_delete, 1, key);
        if (sqlite3_step(_delete) != SQLITE_DONE)
            Fault("deleting \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(_db));
    }

    void DeleteAll() {
        EnsureOpen();
        _memory.clear();
        if (_db == nullptr) return;
        ResetOnExit reset{_deleteAll};
        if (sqlite3_step(_deleteAll) != SQLITE_DONE)
            Fault(std::string("deleting all failed: ") + sqlite3_errmsg(_db));
    }

    void Save() {
        EnsureOpen();
        if (_db == nullptr) return;
        for (auto it = _memory.begin(); it != _memory.end();) {
            if (Persist(it->first, it->second))
                it = _memory.erase(it);
            else
                ++it;
        }
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

private:
    void EnsureOpen() {
        if (!_opened) Open(PlayerPrefs::DefaultPath());
    }

    // Empty on success, else what went wrong; on failure nothing stays open.
    std::string OpenFile(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string error;
        if (rc != SQLITE_OK) {
            error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        } else if (sqlite3_db_readonly(_db, "main") == 1) {
            error = "the file is read-only";
        } else {
            error = Prepare();
        }
        if (!error.empty()) CloseFile();
        return error;
    }

    std::string Prepare() {
        sqlite3_busy_timeout(_db, 5000);
        std::string answer;
        // The first statement reads the header, so a file that is no database fails here.
        if (!Query("PRAGMA journal_mode=WAL", answer)) return sqlite3_errmsg(_db);
        if (answer != "wal")
            Debug::LogWarning("PlayerPrefs: WAL is unavailable, using journal mode " + answer);
        if (!Query("PRAGMA synchronous=FULL", answer)) return sqlite3_errmsg(_db);
        if (!Query("PRAGMA quick_check", answer)) return sqlite3_errmsg(_db);
        if (answer != "ok") return "damaged: " + answer;
        if (!Query(
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                answer))
            return sqlite3_errmsg(_db);
        struct {
            sqlite3_stmt** slot;
            const char* sql;
        } statements[] = {
            {&_select, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&_upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
            {&_delete, "DELETE FROM prefs WHERE key = ?1"},
            {&_deleteAll, "DELETE FROM prefs"},
        };
        for (auto& s : statements) {
            if (sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK)
                return sqlite3_errmsg(_db);
        }
        return {};
    }

    // Runs one statement; `firstValue` gets the first column of the first row, if any.
    bool Query(const char* sql, std::string& firstValue) {
        firstValue.clear();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text != nullptr) firstValue = reinterpret_cast<const char*>(text);
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

    void CloseFile() {
        for (sqlite3_stmt** slot : {&_select, &_upsert, &_delete, &_deleteAll}) {
            sqlite3_finalize(*slot);
            *slot = nullptr;
        }
        if (_db != nullptr) sqlite3_close(_db);
        _db = nullptr;
    }

    // Renames the file (and its write-ahead log, which would otherwise be replayed into the new
    // store) out of the way.
    static bool MoveAside(const std::string& path) {
        std::error_code ec;
        fs::rename(path, path + ".corrupt", ec);
        if (ec) {
            Fault("cannot move " + path + " aside: " + ec.message());
            return false;
        }
        std::string wal = path + "-wal";
        if (fs::exists(wal, ec)) {
            fs::rename(wal, path + ".corrupt-wal", ec);
            if (ec) fs::remove(wal, ec);
            if (ec) {
                Fault("cannot move " + wal + " aside: " + ec.message());
                return false;
            }
        }
        fs::remove(path + "-shm", ec);
        return true;
    }

    bool Persist(std::string_view key, const Value& value) {
        ResetOnExit reset{_upsert};
        BindText(_upsert, 1, key);
        BindText(_upsert, 2, TypeNames[value.index()]);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(_upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // SQLite turns NaN into NULL; Decode reads a NULL float back as NaN.
            if (std::isnan(*f))
                sqlite3_bind_null(_upsert, 3);
            else
                sqlite3_bind_double(_upsert, 3, *f);
        } else {
            BindText(_upsert, 3, std::get<std::string>(value));
        }
        if (sqlite3_step(_upsert) == SQLITE_DONE) return true;
        Fault("writing \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(_db) + "; kept in memory");
        return false;
    }

    static std::optional<Value> Decode(std::string_view key, sqlite3_stmt* row) {
        auto text = [&](int column) {
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            return std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
        };
        std::string type = text(0);
        int storage = sqlite3_column_type(row, 1);
        if (type == TypeNames[0] && storage == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(row, 1);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return Value(static_cast<int>(v));
        } else if (type == TypeNames[1] && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
            return Value(static_cast<float>(sqlite3_column_double(row, 1)));
        } else if (type == TypeNames[2] && storage == SQLITE_TEXT) {
            return Value(text(1));
        }
        Fault("entry \"" + std::string(key) + "\" is damaged (type " + type + "); ignoring it");
        return std::nullopt;
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    bool _opened = false;
    // Values the file did not take (or all of them when there is no file), read before the file.
    std::map<std::string, Value, std::less<>> _memory;
};

Store& TheStore() {
    static Store store;
    return store;
}

template <typename T> T Get(std::string_view key, T defaultValue) {
    std::optional<Value> value = TheStore().Read(key);
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return defaultValue;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    TheStore().Write(key, Value(value));
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    TheStore().Write(key, Value(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    TheStore().Write(key, Value(std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return TheStore().Read(key).has_value();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    TheStore().Delete(key);
}
void PlayerPrefs::DeleteAll() {
    TheStore().DeleteAll();
}
void PlayerPrefs::Save() {
    TheStore().Save();
}
bool PlayerPrefs::Open(const std::string& path) {
    return TheStore().Open(path);
}
void PlayerPrefs::Close() {
    TheStore().Close();
}
bool PlayerPrefs::IsPersistent() {
    return TheStore().IsPersistent();
}
std::string PlayerPrefs::DefaultPath() {
    return Application::DataPath() + "/prefs.sqlite3";
}

} // namespace Engine
