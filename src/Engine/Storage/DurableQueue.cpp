/*
 * Stores queue items as rows of an SQLite table, numbered by its autoincrement key. Open prepares
 * four statements that the other methods reuse, so each use must end with a reset. Consumers read
 * with Items and then pass the last number they handled to RemoveUpTo. While closed, the methods
 * return failure or empty results instead of touching the database.
 */
#include "Engine/Storage/DurableQueue.h"

#include <sqlite3.h>

namespace Engine {

struct DurableQueue::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* removeUpTo = nullptr;
    sqlite3_stmt* count = nullptr;

    // Steps a statement that returns no rows. The result is kept before the reset, which ends the
    // statement so it can run again; clearing the bindings releases the copied text.
    bool Done(sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    void Close() {
        // Statements go first, since sqlite3_close refuses a connection that still has some.
        // Finalizing null does nothing, so this also works after a partial Open.
        for (sqlite3_stmt** slot : {&insert, &select, &removeUpTo, &count}) {
            sqlite3_finalize(*slot);
            *slot = nullptr;
        }
        if (db != nullptr) sqlite3_close(db);
        db = nullptr;
    }
};

DurableQueue::DurableQueue() : _impl(std::make_unique<Impl>()) {}
DurableQueue::~DurableQueue() {
    Close();
}

std::string DurableQueue::Open(const std::string& path) {
    Close();
    Impl& q = *_impl;
    // Takes the message as its own string, because closing the connection frees SQLite's error
    // text.
    auto fail = [&q](std::string error) {
        q.Close();
        return error;
    };
    int rc = sqlite3_open_v2(path.c_str(), &q.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still yields a handle that holds the message and has to be closed.
    if (rc != SQLITE_OK) return fail(q.db ? sqlite3_errmsg(q.db) : sqlite3_errstr(rc));
    // SQLite may open a write-protected file read-only and still report success.
    if (sqlite3_db_readonly(q.db, "main") == 1) return fail("the file is read-only");
    sqlite3_busy_timeout(q.db, 5000);
    // FULL makes WAL sync on each commit. AUTOINCREMENT remembers the highest number used, so
    // removing rows does not free theirs.
    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, item TEXT NOT NULL)",
    };
    for (const char* sql : setup)
        if (sqlite3_exec(q.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(q.db));
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&q.insert, "INSERT INTO queue (item) VALUES (?1)"},
        {&q.select, "SELECT seq, item FROM queue ORDER BY seq"},
        {&q.removeUpTo, "DELETE FROM queue WHERE seq <= ?1"},
        {&q.count, "SELECT COUNT(*) FROM queue"},
    };
    // Runs after the setup, because preparing these needs the table to exist.
    for (auto& s : statements)
        if (sqlite3_prepare_v3(q.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(q.db));
    return {};
}

void DurableQueue::Close() {
    _impl->Close();
}

bool DurableQueue::IsOpen() const {
    return _impl->db != nullptr;
}

std::int64_t DurableQueue::Push(std::string_view item) {
    Impl& q = *_impl;
    if (!q.db) return 0;
    // An empty view may hold a null pointer, which would bind NULL and break the NOT NULL rule.
    sqlite3_bind_text64(q.insert, 1, item.empty() ? "" : item.data(), item.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
    if (!q.Done(q.insert)) return 0;
    return sqlite3_last_insert_rowid(q.db);
}

std::vector<std::pair<std::int64_t, std::string>> DurableQueue::Items() {
    Impl& q = *_impl;
    std::vector<std::pair<std::int64_t, std::string>> items;
    if (!q.db) return items;
    while (sqlite3_step(q.select) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q.select, 1));
        // The byte count keeps items with embedded zero bytes whole; it is read after the text,
        // whose conversion could change it.
        std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(q.select, 1));
        items.emplace_back(sqlite3_column_int64(q.select, 0), std::string(text ? text : "", size));
    }
    // Ends the read, which would otherwise stay open and hold back WAL checkpoints.
    sqlite3_reset(q.select);
    return items;
}

bool DurableQueue::RemoveUpTo(std::int64_t seq) {
    Impl& q = *_impl;
    if (!q.db) return false;
    // With items 3, 4 and 5, passing 4 leaves 5. Matching nothing still counts as success.
    sqlite3_bind_int64(q.removeUpTo, 1, seq);
    return q.Done(q.removeUpTo);
}

std::size_t DurableQueue::Count() {
    Impl& q = *_impl;
    if (!q.db) return 0;
    std::size_t n = 0;
    if (sqlite3_step(q.count) == SQLITE_ROW) n = static_cast<std::size_t>(sqlite3_column_int64(q.count, 0));
    sqlite3_reset(q.count);
    return n;
}

bool DurableQueue::NumberAbove(std::int64_t seq) {
    Impl& q = *_impl;
    if (!q.db || seq <= 0) return q.db != nullptr;
    std::string n = std::to_string(seq);
    // SQLite adds the table's sequence row at the first insert, so a new queue needs the INSERT
    // and a used one the UPDATE. MAX never lowers the number: with 7 stored, passing 12 makes the
    // next item 13; with 20 stored it stays 21.
    std::string sql = "UPDATE sqlite_sequence SET seq = MAX(seq, " + n +
                      ") WHERE name = 'queue';"
                      "INSERT INTO sqlite_sequence (name, seq) SELECT 'queue', " +
                      n + " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'queue');";
    return sqlite3_exec(q.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string DurableQueue::LastError() const {
    // Describes the connection's latest call, so read it right after a failure.
    return _impl->db ? sqlite3_errmsg(_impl->db) : "the queue is not open";
}

} // namespace Engine
