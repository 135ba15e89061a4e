#include "Engine/Storage/PlayerPrefs.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>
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

// Only these prove the file itself is bad; everything else (locks, permissions, a full disk, I/O
// errors) says nothing about the data and must never cost the player the file.
bool ProvesDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Why changes are not reaching the file, in the player's terms.
std::string Reason(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another process holds its lock";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "it is read-only";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_CANTOPEN:
        return "it cannot be opened";
    case SQLITE_IOERR:
        return "the disk reported an I/O error";
    default:
        return sqlite3_errstr(rc);
    }
}

// A rename that fails (EEXIST) rather than replace an existing file; 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without RENAME_NOREPLACE: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

class Store {
public:
    ~Store() { CloseFile(); }

    bool Open(const std::string& path) {
        Close();
        _opened = true;
        _path = path;
        int rc = OpenFile(path);
        if (rc == SQLITE_OK) return !_readOnly;
        if (ProvesDamage(rc)) {
            Fault("cannot use " + path + ": " + _openError);
            if (std::string aside = MoveAside(path); !aside.empty()) {
                Fault("moved it to " + aside + "; starting with an empty store");
                rc = OpenFile(path);
                if (rc == SQLITE_OK) return !_readOnly;
            }
        }
        NotSaving(rc, _openError);
        return false;
    }

    void Close() {
        if (!_opened) return;
        Save();
        if (!_memory.empty() || _clearPending)
            Fault("dropping " + std::to_string(_memory.size()) + " change(s) that never reached " + _path);
        _memory.clear();
        _clearPending = false;
        _reported.clear();
        CloseFile();
        _opened = false;
    }

    bool IsPersistent() {
        EnsureOpen();
        return _db != nullptr && !_readOnly;
    }

    std::optional<Value> Read(std::string_view key) {
        EnsureOpen();
        if (auto it = _memory.find(key); it != _memory.end()) return it->second;
        if (_db == nullptr || _select == nullptr || _clearPending) return std::nullopt;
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

    bool Write(std::string_view key, std::optional<Value> value) {
        EnsureOpen();
        // After a failed delete-all nothing may reach the file before it, or the retry would wipe it.
        if (CanWrite() && !_clearPending && Persist(key, value)) {
            if (auto it = _memory.find(key); it != _memory.end()) _memory.erase(it);
            return true;
        }
        _memory.insert_or_assign(std::string(key), std::move(value));
        return false;
    }

    // All of `values` reach the file in one transaction, or all stay in memory for Save() to retry.
    bool WriteInts(std::initializer_list<std::pair<std::string_view, int>> values) {
        EnsureOpen();
        bool stored = false;
        if (CanWrite() && !_clearPending &&
            sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            stored = true;
            for (const auto& [key, value] : values)
                if (!Persist(key, Value(value))) {
                    stored = false;
                    break;
                }
            stored = stored && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!stored) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        for (const auto& [key, value] : values) {
            if (stored) {
                if (auto it = _memory.find(key); it != _memory.end()) _memory.erase(it);
            } else {
                _memory.insert_or_assign(std::string(key), Value(value));
            }
        }
        return stored;
    }

    bool DeleteAll() {
        EnsureOpen();
        _memory.clear();
        _clearPending = true;
        return Save();
    }

    bool Save() {
        EnsureOpen();
        if (!CanWrite()) return _memory.empty() && !_clearPending;
        if (_clearPending) {
            if (!Run(_deleteAll, "deleting all")) return false;
            _clearPending = false;
        }
        for (auto it = _memory.begin(); it != _memory.end();) {
            if (Persist(it->first, it->second))
                it = _memory.erase(it);
            else
                ++it;
        }
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return _memory.empty();
    }

private:
    void EnsureOpen() {
        if (!_opened) Open(PlayerPrefs::DefaultPath());
    }

    bool CanWrite() const { return _db != nullptr && !_readOnly; }

    // Says once per cause why changes stay in memory.
    void NotSaving(int rc, const std::string& detail) {
        if (!_reported.insert(rc & 0xff).second) return;
        Fault("progress is not being saved: " + _path + ": " + Reason(rc) + " (" + detail +
              "); changes are kept in memory " +
              (CanWrite() ? "and retried on every save" : "for this session"));
    }

    // SQLITE_OK, or the code of the first failure (its message in _openError); on failure nothing
    // stays open.
    int OpenFile(const std::string& path) {
        _openError.clear();
        _damage.clear();
        _readOnly = false;
        int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(_db, 1);
            sqlite3_busy_timeout(_db, PlayerPrefs::kBusyTimeoutMs);
            _readOnly = sqlite3_db_readonly(_db, "main") == 1;
            rc = Prepare();
        }
        if (rc != SQLITE_OK) {
            _openError = !_damage.empty() ? _damage : _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            CloseFile();
            // In a directory it cannot write, SQLite cannot make the journal files a WAL store needs
            // even for reading, yet the progress in the file is still the player's.
            std::error_code ec;
            if (MayBeUnwritablePlace(rc) && fs::is_regular_file(path, ec)) {
                if (std::string how = OpenSnapshot(path); !how.empty()) {
                    NotSaving(SQLITE_READONLY, "its directory cannot be written; " + how);
                    return SQLITE_OK;
                }
            }
        } else if (_readOnly) {
            NotSaving(SQLITE_READONLY, "opened for reading only");
        }
        return rc;
    }

    static bool MayBeUnwritablePlace(int rc) {
        int primary = rc & 0xff;
        return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
               primary == SQLITE_AUTH;
    }

    // Opens what the file (with its write-ahead log or journal, when there is one) holds, for reading
    // only: a copy in the temporary directory replays the log and is then read from memory. Failing that,
    // the main file alone. Says how it was read, or empty when it could not be.
    std::string OpenSnapshot(const std::string& path) {
        std::string error;
        if (int rc = OpenCopy(path, error); rc == SQLITE_OK) {
            _readOnly = true;
            if (Prepare() == SQLITE_OK) return "read from a copy";
        }
        CloseFile();
        std::string uri = "file:" + UriPath(path) + "?mode=ro&immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_extended_result_codes(_db, 1);
            _readOnly = true;
            if (Prepare() == SQLITE_OK) {
                std::error_code ec;
                bool hasLog = fs::file_size(path + "-wal", ec) > 0 && !ec;
                return hasLog
                           ? "read without its journal (" + error + "), so the latest changes may be missing"
                           : "read in place";
            }
        }
        CloseFile();
        return {};
    }

    int OpenCopy(const std::string& path, std::string& error) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "inkguard-prefs-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) {
            error = "no temporary directory for a copy";
            return SQLITE_CANTOPEN;
        }
        const fs::path scratch = pattern;
        const fs::path copy = scratch / "prefs.sqlite3";
        int rc = SQLITE_CANTOPEN;
        // The copies keep the files' modes; replaying the journal needs them writable.
        const auto mine = fs::perms::owner_read | fs::perms::owner_write;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            std::error_code missing;
            if (ec || (*suffix && !fs::exists(path + suffix, missing))) continue;
            fs::copy_file(path + suffix, copy.string() + suffix, ec);
            if (!ec) fs::permissions(copy.string() + suffix, mine, ec);
        }
        sqlite3* source = nullptr;
        if (ec) {
            error = "cannot copy it: " + ec.message();
        } else if ((rc = sqlite3_open_v2(copy.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr)) ==
                       SQLITE_OK &&
                   (rc = sqlite3_exec(source, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)) ==
                       SQLITE_OK) {
            // Out of WAL mode the copy is one plain file, which an in-memory database can hold.
            sqlite3_int64 size = 0;
            unsigned char* image = sqlite3_serialize(source, "main", &size, 0);
            rc = image ? sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE, nullptr) : SQLITE_NOMEM;
            if (rc == SQLITE_OK)
                rc = sqlite3_deserialize(_db, "main", image, size, size,
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
            else
                sqlite3_free(image);
            if (rc != SQLITE_OK) error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        } else {
            error = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
        }
        sqlite3_close(source);
        fs::remove_all(scratch, ec);
        if (rc == SQLITE_OK) sqlite3_extended_result_codes(_db, 1);
        return rc;
    }

    // A file name as an SQLite URI path: the characters URIs give a meaning are escaped.
    static std::string UriPath(const std::string& path) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : path) {
            if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    int Prepare() {
        std::string answer;
        // The first statement reads the header, so a file that is no database fails here.
        int rc = Query("PRAGMA integrity_check", answer);
        if (rc != SQLITE_OK) return rc;
        if (answer != "ok") {
            _damage = "damaged: " + answer;
            return SQLITE_CORRUPT;
        }
        if (!_readOnly) {
            if ((rc = Query("PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) return rc;
            if (answer != "wal")
                Debug::LogWarning("PlayerPrefs: WAL is unavailable, using journal mode " + answer);
            if ((rc = Query("PRAGMA synchronous=FULL", answer)) != SQLITE_OK) return rc;
            rc = Query("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                       "value)",
                       answer);
            if (rc != SQLITE_OK) return rc;
        }
        struct {
            sqlite3_stmt** slot;
            const char* sql;
            bool writes;
        } statements[] = {
            {&_select, "SELECT type, value FROM prefs WHERE key = ?1", false},
            {&_upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", true},
            {&_delete, "DELETE FROM prefs WHERE key = ?1", true},
            {&_deleteAll, "DELETE FROM prefs", true},
        };
        for (auto& s : statements) {
            if (_readOnly && s.writes) continue;
            rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
            // A read-only file that never got the table is simply empty.
            if (rc != SQLITE_OK && _readOnly) return SQLITE_OK;
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    // Runs one statement to its end; `firstValue` gets the first column of the first row, if any.
    int Query(const char* sql, std::string& firstValue) {
        firstValue.clear();
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text != nullptr) firstValue = reinterpret_cast<const char*>(text);
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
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
    // store) to the first free numbered name; returns that name, or empty when it could not move.
    static std::string MoveAside(const std::string& path) {
        for (int n = 1; n < 1000; ++n) {
            std::string aside = path + ".corrupt." + std::to_string(n);
            std::error_code ec;
            if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
            if (int error = RenameNoReplace(path, aside); error != 0) {
                if (error == EEXIST) continue;
                Fault("cannot move " + path + " aside: " + std::strerror(error));
                return {};
            }
            std::string wal = path + "-wal";
            if (fs::exists(wal, ec) && RenameNoReplace(wal, aside + "-wal") != 0) {
                fs::remove(wal, ec);
                if (ec) Fault("cannot move " + wal + " aside: " + ec.message());
            }
            fs::remove(path + "-shm", ec);
            return aside;
        }
        Fault("cannot move " + path + " aside: too many earlier copies");
        return {};
    }

    // Steps a write statement; on failure says why (once) and returns false.
    bool Run(sqlite3_stmt* statement, const std::string& what) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) {
            if (!_reported.empty()) {
                _reported.clear();
                sqlite3_busy_timeout(_db, PlayerPrefs::kBusyTimeoutMs);
                Fault("progress is being saved again to " + _path);
            }
            return true;
        }
        std::string detail = what + ": " + sqlite3_errmsg(_db);
        sqlite3_reset(statement);
        // Every later write would wait out the lock again and stall the game each time; retries try
        // once and move on until a write gets through.
        if ((rc & 0xff) == SQLITE_BUSY) sqlite3_busy_timeout(_db, 0);
        NotSaving(rc, detail);
        return false;
    }

    // Writes or (for an empty value) deletes one key.
    bool Persist(std::string_view key, const std::optional<Value>& value) {
        if (!value) {
            ResetOnExit reset{_delete};
            BindText(_delete, 1, key);
            return Run(_delete, "deleting \"" + std::string(key) + "\"");
        }
        ResetOnExit reset{_upsert};
        BindText(_upsert, 1, key);
        BindText(_upsert, 2, TypeNames[value->index()]);
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(_upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            // SQLite turns NaN into NULL; Decode reads a NULL float back as NaN.
            if (std::isnan(*f))
                sqlite3_bind_null(_upsert, 3);
            else
                sqlite3_bind_double(_upsert, 3, *f);
        } else {
            BindText(_upsert, 3, std::get<std::string>(*value));
        }
        return Run(_upsert, "writing \"" + std::string(key) + "\"");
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
    bool _readOnly = false;
    std::string _path;
    std::string _openError;
    std::string _damage;
    // Changes the file did not take (or all of them when there is no file), read before the file;
    // an empty value is a delete.
    std::map<std::string, std::optional<Value>, std::less<>> _memory;
    // A delete-all the file did not take: the file's values are hidden until it does.
    bool _clearPending = false;
    // Causes already reported (primary result codes), so each is said once.
    std::set<int> _reported;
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
bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return TheStore().Write(key, Value(value));
}
bool PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    return TheStore().WriteInts(values);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return TheStore().Write(key, Value(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return TheStore().Write(key, Value(std::string(value)));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return TheStore().Read(key).has_value();
}
bool PlayerPrefs::DeleteKey(std::string_view key) {
    return TheStore().Write(key, std::nullopt);
}
bool PlayerPrefs::DeleteAll() {
    return TheStore().DeleteAll();
}
bool PlayerPrefs::Save() {
    return TheStore().Save();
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
