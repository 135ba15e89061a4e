/*
 * Tests a persistent key-value store, kept in an SQLite file, against ordinary use and against
 * hostile conditions: killed writers, damaged files, read-only places, foreign locks and a full
 * disk. Each test starts with a store opened in its own temporary directory, while a log sink
 * collects error lines for later checks. The recurring rule is that a change returns true only
 * when it is on disk; otherwise it stays visible in memory and the call returns false. Conditions
 * that need a second process use fork, with pipes to tell each side when the other is ready.
 */
#include "Engine/Storage/PlayerPrefs.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one
// compare equal.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes, std::streamoff offset = 0) {
    // Opening for both reading and writing keeps the existing bytes, so a patch at an offset
    // leaves the rest intact. That mode fails when the file is missing, and the second open then
    // creates it.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens a store in a private directory and collects error lines, so tests can check both the
// stored values and what was reported. PlayerPrefs is used through static calls, so its open state
// outlives a test object and TearDown must close it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_tmp.Made());
        _dir = _tmp.Path();
        _path = (_dir / "prefs.sqlite3").string();
        // The sink captures this object, so TearDown has to put the old one back before the
        // fixture is destroyed.
        _previousSink = Debug::SetSink([this](LogType type, std::string_view line) {
            if (type == LogType::Error) _errors.emplace_back(line);
        });
        ASSERT_TRUE(PlayerPrefs::Open(_path));
    }
    void TearDown() override {
        // Closed while the fixture's sink is still installed, so errors from closing also land in
        // _errors.
        PlayerPrefs::Close();
        Debug::SetSink(_previousSink);
    }
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(_path));
    }
    bool Logged(std::string_view part) const {
        for (const std::string& line : _errors)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    Tests::TempDir _tmp{"inkguard-prefs"};
    fs::path _dir;
    std::string _path;
    std::vector<std::string> _errors;

private:
    Debug::Sink _previousSink;
};

} // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndOpen) {
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    const std::string withNul("a\0b", 3);
    PlayerPrefs::SetInt("coins", 120);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("progress", 0.1f);
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetString("install_date", "637528320000000000");
    PlayerPrefs::SetString("名前", "ゆうと");
    PlayerPrefs::SetString(withNul, withNul);
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("'; DROP TABLE prefs; --", 7);
    PlayerPrefs::SetInt("overwritten", 1);
    // The same key changes type here, so the string must replace the int instead of standing
    // beside it.
    PlayerPrefs::SetString("overwritten", "now a string");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("progress"), 0.1f);
    // NaN is unequal to itself, hence isnan; the default of 1 shows that the value was really read
    // back.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("install_date"), "637528320000000000");
    EXPECT_EQ(PlayerPrefs::GetString("名前"), "ゆうと");
    EXPECT_EQ(PlayerPrefs::GetString(withNul), withNul);
    // If keys were cut at the zero byte, the three-byte key would be found under "a".
    EXPECT_EQ(PlayerPrefs::GetString("a"), "");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string is a value of its own and must not fall back to the default.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    // A key holding SQL must act as plain data: the table survives and the value 7 comes back.
    EXPECT_EQ(PlayerPrefs::GetInt("'; DROP TABLE prefs; --"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("overwritten"), "now a string");
    // The key now holds a string, so reading it as an int gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten", -1), -1);
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
    // Each row lists what one key gives when read as each type. No conversion takes place: "i"
    // holds 5, yet read as a float it gives the default -1.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    } const cases[] = {
        {"i", 5, -1.0f, "default"},
        {"f", -1, 2.5f, "default"},
        {"s", -1, -1.0f, "text"},
        {"absent", -1, -1.0f, "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString) << c.key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PlayerPrefsTest, DeletesAreDurable) {
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    PlayerPrefs::DeleteKey("drop");
    // Deleting a key that does not exist must do no harm.
    PlayerPrefs::DeleteKey("never-there");
    // No Save comes before this, so DeleteKey has to be durable by itself.
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    // The store must stay usable after everything in it was deleted.
    PlayerPrefs::SetInt("after", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, FileIsAWalKeyValueTable) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetString("it's", "v");
    sqlite3* db = nullptr;
    // A second connection reads while the store is still open, so it sees only what the Set calls
    // have already committed.
    ASSERT_EQ(sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns the first column of the first row, or "<error>" when the statement does not compile
    // or gives no row, so a failed query shows up as a plain mismatch.
    auto firstText = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    };
    EXPECT_EQ(firstText("PRAGMA journal_mode"), "wal");
    // Joining type and value checks both columns at once: type int and value 5 give "int:5".
    EXPECT_EQ(firstText("SELECT type || ':' || value FROM prefs WHERE key = 'i'"), "int:5");
    EXPECT_EQ(firstText("SELECT type || ':' || value FROM prefs WHERE key = 'it''s'"), "string:v");
    sqlite3_close(db);
}

// A writer killed with SIGKILL right after its Set calls returned must leave every value on disk.
TEST_F(PlayerPrefsTest, KilledWriterLosesNothing) {
    PlayerPrefs::SetInt("before", 1);
    // A connection must not cross fork(); the child opens its own.
    PlayerPrefs::Close();
    // The child sends one byte through this pipe once its last change has returned, so the parent
    // does not kill it too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // The child leaves through _exit so that it runs none of the exit handlers and test
        // reporting it inherited from the parent.
        if (!PlayerPrefs::Open(_path)) _exit(2);
        for (int i = 0; i < 50; ++i)
            PlayerPrefs::SetInt("int_" + std::to_string(i), i * 3);
        PlayerPrefs::SetFloat("float", 0.75f);
        PlayerPrefs::SetString("string", "written last");
        PlayerPrefs::DeleteKey("before");
        char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(3);
        for (;;)
            pause();
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char done = 0;
    ssize_t got = read(ready[0], &done, 1);
    // The child is paused with its store still open, so no Close gets a chance to finish the
    // writing.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also means that its file locks are released before the store
    // is opened again.
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer died before it finished";
    // Confirms that the signal ended the child, not an exit of its own that might have tidied up.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(_path));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int_" + std::to_string(i), -1), i * 3) << i;
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("string"), "written last");
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideToAFreshNumberAndReplaced) {
    // Fill a store so that it spans several pages, for the damaged-page case.
    for (int i = 0; i < 200; ++i)
        PlayerPrefs::SetString("key_" + std::to_string(i), std::string(100, 'x'));
    PlayerPrefs::Close();
    // Copies set aside by earlier runs (and by older builds, without a number) are never replaced.
    WriteFile(_path + ".corrupt", "an earlier copy");
    const std::string garbage(4096, '\x5a');
    // The plain ".corrupt" name is already taken, so the first damaged file must go to number 1
    // and the second to number 2.
    struct Case {
        const char* name;
        bool wholeFile;
        const char* aside;
    } const cases[] = {{"damaged pages", false, ".corrupt.1"}, {"not a database", true, ".corrupt.2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wholeFile) {
            fs::remove(_path);
            WriteFile(_path, "this is not a database; " + garbage);
        } else {
            // The 200 values of 100 bytes come to at least 20000 bytes, above the 12288 required
            // here. The overwrite starts at byte 4096, so the header at the start still looks like
            // a database and the damage lies further in.
            ASSERT_GT(fs::file_size(_path), 3 * 4096u);
            WriteFile(_path, garbage, 4096);
        }
        // Kept to prove that the copy set aside is byte for byte the damaged file.
        const std::string damaged = ReadFile(_path);
        _errors.clear();

        EXPECT_TRUE(PlayerPrefs::Open(_path));
        EXPECT_TRUE(Logged(_path)) << "no error line names the file";
        EXPECT_EQ(ReadFile(_path + c.aside), damaged);
        EXPECT_EQ(ReadFile(_path + ".corrupt"), "an earlier copy");
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(PlayerPrefs::HasKey("key_0"));
        EXPECT_TRUE(PlayerPrefs::SetInt("fresh", 9));

        _errors.clear();
        // The replacement must open as an ordinary store, with no error logged the second time.
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 9);
        EXPECT_TRUE(_errors.empty());
        for (int i = 0; i < 200; ++i)
            PlayerPrefs::SetString("key_" + std::to_string(i), std::string(100, 'x'));
        PlayerPrefs::Close();
    }
    EXPECT_EQ(ReadFile(_path + ".corrupt.1").size() > 0, true);
}

namespace {

// The files of a store directory other than the store itself and its journal: copies set aside.
std::vector<std::string> SetAside(const fs::path& dir) {
    std::vector<std::string> names;
    // Matches by substring, so numbered names such as "prefs.sqlite3.corrupt.1" are found too.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Counts matching lines, not occurrences: a line that holds the text twice adds one.
size_t CountLogged(const std::vector<std::string>& lines, std::string_view part) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos;
    return n;
}

// Root ignores file modes, so a read-only file is only read-only to an ordinary user: the test
// switches its effective user to "nobody" for a while (and back, since the saved user stays root).
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const fs::path& dir) {
        // An ordinary user needs no switch; _switched stays false and the destructor then does
        // nothing.
        if (::geteuid() != 0) return;
        constexpr uid_t kNobody = 65534;
        // Ownership is handed over while still root, because the ordinary user could not do it and
        // needs to own the files to change their modes.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
        // The recursive walk visits what is inside the directory but not the directory itself.
        EXPECT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        // The group goes first: once the effective user is no longer root, changing the group
        // would be refused.
        _switched = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        EXPECT_TRUE(_switched);
    }
    ~AsOrdinaryUser() {
        if (!_switched) return;
        // The reverse order of the constructor, since root rights must be back before the group
        // can be restored.
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool _switched = false;
};

// Another process that opens the store with its own connection, runs `sql` (which takes a lock) and
// holds it until Release().
class LockHolder {
public:
    LockHolder(const std::string& path, const char* sql) {
        // One pipe for each direction: the child reports that it holds the lock, and the parent
        // later tells it to let go.
        int toChild[2], fromChild[2];
        // On this early return _pid stays -1 and _holding false, so Holding() reports the failure
        // and Release() does nothing.
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
            char byte = 1;
            if (write(fromChild[1], &byte, 1) != 1) _exit(4);
            // Holds the lock until the parent says so (or goes away).
            (void)!read(toChild[0], &byte, 1);
            // Committing keeps the inserted row, which later checks look for as the other writer's
            // value.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        // Each side closes the ends it does not use, so that the exit of one process reaches the
        // other as end of file.
        close(toChild[0]);
        close(fromChild[1]);
        _release = toChild[1];
        char byte = 0;
        // Blocks until the child has its lock. If the child exits on an SQL error the read returns
        // 0 and _holding stays false.
        _holding = read(fromChild[0], &byte, 1) == 1;
        close(fromChild[0]);
    }
    ~LockHolder() { Release(); }
    bool Holding() const { return _holding; }
    void Release() {
        // Makes a second call harmless: tests release explicitly and the destructor calls this
        // again.
        if (_pid <= 0) return;
        char byte = 1;
        (void)!write(_release, &byte, 1);
        close(_release);
        int status = 0;
        // Once the child has been waited for, its lock is gone and the next write cannot run into
        // it.
        waitpid(_pid, &status, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    int _release = -1;
    bool _holding = false;
};

} // namespace

TEST_F(PlayerPrefsTest, IntsSetTogetherReachTheFileTogether) {
    EXPECT_TRUE(PlayerPrefs::SetInts({{"stage", 7}, {"coins", 70}}));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("stage"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 70);
    {
        LockHolder holder(_path, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES ('other', 'int', 1)");
        ASSERT_TRUE(holder.Holding());
        // The write is refused as a whole, yet both new values are readable at once from memory.
        EXPECT_FALSE(PlayerPrefs::SetInts({{"stage", 8}, {"coins", 80}}));
        EXPECT_EQ(PlayerPrefs::GetInt("stage"), 8);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 80);
        holder.Release();
    }
    // With the lock gone, Save must write the pending 8 and 80, which the reopen then reads from
    // the file.
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("stage"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 80);
}

TEST_F(PlayerPrefsTest, ReadOnlyStoreIsReadAndLeftAlone) {
    PlayerPrefs::SetInt("coins", 120);
    PlayerPrefs::SetString("name", "boy");
    PlayerPrefs::Close();
    ASSERT_EQ(::chmod(_path.c_str(), 0444), 0);
    const std::string before = ReadFile(_path);
    {
        // The scope ends the switch of user before the file is compared and its mode restored.
        AsOrdinaryUser user(_dir);
        _errors.clear();
        EXPECT_FALSE(PlayerPrefs::Open(_path));
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "boy");
        // Played on: changes are visible this session, and none claims to be saved.
        EXPECT_FALSE(PlayerPrefs::SetInt("coins", 130));
        EXPECT_FALSE(PlayerPrefs::DeleteKey("name"));
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 130);
        EXPECT_FALSE(PlayerPrefs::HasKey("name"));
        PlayerPrefs::Close();
        // Opening, two changes and a Save were all refused, but the warning must appear only once.
        EXPECT_EQ(CountLogged(_errors, "progress is not being saved"), 1u);
        EXPECT_TRUE(Logged("read-only"));
    }
    EXPECT_EQ(ReadFile(_path), before);
    // The store must not have made the file writable to help itself.
    EXPECT_EQ(fs::status(_path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(SetAside(_dir).empty());
    ASSERT_EQ(::chmod(_path.c_str(), 0644), 0);
    Reopen();
    // The 130 set during the read-only session lived in memory only, so the file still gives 120.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
}

namespace {

// The names in a directory with the bytes of each file.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Comparing two of these maps reveals added, missing and changed files alike. Only the top
    // level is read.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// Points the temporary directory somewhere private for a while.
class PrivateTmp {
public:
    explicit PrivateTmp(const fs::path& dir) {
        // An unset variable leaves _old empty, which the destructor tells apart from one set to an
        // empty string.
        if (const char* old = std::getenv("TMPDIR")) _old = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~PrivateTmp() {
        if (_old)
            ::setenv("TMPDIR", _old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    PrivateTmp(const PrivateTmp&) = delete;
    PrivateTmp& operator=(const PrivateTmp&) = delete;

private:
    std::optional<std::string> _old;
};

} // namespace

TEST_F(PlayerPrefsTest, StoreInADirectoryItCannotWriteIsReadWithItsJournal) {
    // A WAL store cannot be opened in place where its journal files cannot be made, and a killed
    // game leaves its last changes in the journal alone.
    struct Case {
        const char* name;
        bool killed;
        bool keepIndex;
    } const cases[] = {{"closed", false, false}, {"killed", true, true}, {"killed, index gone", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, such as "stage", which the closed case expects
        // to be absent.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("coins", 120);
        PlayerPrefs::Close();
        if (c.killed) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Leaving through _exit without Close skips the merge of the journal into the main
                // file that a normal close performs.
                if (!PlayerPrefs::Open(_path) || !PlayerPrefs::SetInts({{"coins", 130}, {"stage", 4}}))
                    _exit(2);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            // Makes sure the case is real: the journal must still exist and hold data.
            ASSERT_GT(fs::file_size(_path + "-wal"), 0u);
            // The "-shm" file is only an index over the journal, so losing it must not cost any
            // values.
            if (!c.keepIndex) fs::remove(_path + "-shm");
        }
        // In the killed cases 130 stands in the journal; a reader of the main file alone would get
        // 120.
        const int coins = c.killed ? 130 : 120;
        const auto before = Snapshot(_dir);
        Tests::TempDir tmp("inkguard-prefs-tmp");
        // Open to everyone, because AsOrdinaryUser hands over only the store's directory and the
        // switched user must be able to write here.
        ASSERT_EQ(::chmod(tmp.Path().c_str(), 0777), 0);
        {
            PrivateTmp privateTmp(tmp.Path());
            AsOrdinaryUser user(_dir);
            for (const auto& [name, bytes] : before)
                ASSERT_EQ(::chmod((_dir / name).c_str(), 0444), 0);
            // Mode 0555 lets files be listed and opened but not created, so no journal or index
            // can appear beside the store.
            ASSERT_EQ(::chmod(_dir.c_str(), 0555), 0);
            _errors.clear();
            EXPECT_FALSE(PlayerPrefs::Open(_path));
            EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins);
            EXPECT_EQ(PlayerPrefs::GetInt("stage"), c.killed ? 4 : 0);
            EXPECT_FALSE(PlayerPrefs::SetInt("coins", coins + 10));
            EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins + 10);
            EXPECT_FALSE(PlayerPrefs::Save());
            // Closed before the checks below, which expect nothing left in the temporary
            // directory.
            PlayerPrefs::Close();
            EXPECT_EQ(CountLogged(_errors, "progress is not being saved"), 1u);
            EXPECT_TRUE(Logged("read-only")) << (_errors.empty() ? "" : _errors[0]);
            ASSERT_EQ(::chmod(_dir.c_str(), 0755), 0);
        }
        // Taken after the session: neither names nor bytes in the store's directory may have
        // changed.
        EXPECT_EQ(Snapshot(_dir), before);
        EXPECT_TRUE(fs::is_empty(tmp.Path())) << "a copy was left behind";
        for (const auto& [name, bytes] : before)
            ASSERT_EQ(::chmod((_dir / name).c_str(), 0644), 0);
        Reopen();
        // The value raised by 10 in the read-only session must not have reached the file.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins);
    }
}

TEST_F(PlayerPrefsTest, LockedStoreWaitsThenKeepsChangesInMemoryUntilTheLockGoes) {
    PlayerPrefs::SetInt("coins", 120);
    // A writer in another process holds the write lock past the busy timeout.
    {
        LockHolder holder(_path, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES ('other', 'int', 1)");
        ASSERT_TRUE(holder.Holding());
        _errors.clear();
        EXPECT_FALSE(PlayerPrefs::SetInt("coins", 130));
        EXPECT_FALSE(PlayerPrefs::SetInt("stage", 4));
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 130);
        // Three refused calls share one warning line.
        EXPECT_EQ(CountLogged(_errors, "progress is not being saved"), 1u);
        EXPECT_TRUE(Logged("lock"));
        holder.Release();
    }
    // A single Save must bring both changes refused under the lock, coins and stage, to the file.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 1));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 130);
    EXPECT_EQ(PlayerPrefs::GetInt("stage"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 1) << "the other writer's value survives";
    EXPECT_TRUE(SetAside(_dir).empty());

    // Held so that even reading must wait (exclusive locking): the store runs from memory and the
    // file is not touched.
    PlayerPrefs::Close();
    {
        LockHolder holder(_path, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                 "INSERT OR REPLACE INTO prefs VALUES ('other', 'int', 2)");
        ASSERT_TRUE(holder.Holding());
        _errors.clear();
        EXPECT_FALSE(PlayerPrefs::Open(_path));
        EXPECT_FALSE(PlayerPrefs::SetInt("coins", 140));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 140);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(CountLogged(_errors, "progress is not being saved"), 1u);
        // Closing while the lock is still held drops the pending 140, so the checks after the
        // reopen expect 130.
        PlayerPrefs::Close();
        holder.Release();
    }
    EXPECT_TRUE(SetAside(_dir).empty());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 130);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 2);
}

namespace {

// Runs `body` in a child process whose files may not grow past `maxFileBytes` (as on a full disk;
// SIGXFSZ ignored so that the write fails instead of killing it). The child writes one line per
// change it was told is saved and then "done", and waits to be killed with SIGKILL. Returns the
// saved keys; `finished` says whether the child got to the end.
std::vector<std::string> RunOnFullDisk(rlim_t maxFileBytes, const std::function<void(int out)>& body,
                                       bool& finished) {
    int out[2];
    finished = false;
    if (pipe(out) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        signal(SIGXFSZ, SIG_IGN);
        // The limit applies to regular files and not to pipes, so the child can still report after
        // its disk is "full".
        rlimit limit{maxFileBytes, maxFileBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        body(out[1]);
        if (write(out[1], "done\n", 5) != 5) _exit(3);
        for (;;)
            pause();
    }
    // Needed for the loop below to see end of file if the child dies without writing "done".
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // A read may end in the middle of a line or bring several, so the marker is looked for in all
    // the text so far.
    while (text.find("done\n") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(out[0]);
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "done")
            finished = true;
        else
            keys.push_back(line);
    }
    return keys;
}

// Called after a change was reported saved, so a kill in between can only leave a key out, never
// name one that was not confirmed. A short write ends the child, and the missing "done" then shows
// it.
void Say(int out, const std::string& line) {
    std::string text = line + "\n";
    if (write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
}

} // namespace

TEST_F(PlayerPrefsTest, FullDiskLosesNothingThatWasReportedSaved) {
    for (int i = 0; i < 20; ++i)
        PlayerPrefs::SetString("old_" + std::to_string(i), std::string(200, 'o'));
    PlayerPrefs::Close();
    const std::string before = ReadFile(_path);
    const std::string path = _path;

    // Full when the store opens: nothing can grow, not even the shared-memory index.
    bool finished = false;
    std::vector<std::string> saved = RunOnFullDisk(
        1,
        [&](int out) {
            // In this run each line is a failure: the store must neither open as persistent nor
            // claim a save, and 5 must still be readable from memory.
            if (PlayerPrefs::Open(path)) Say(out, "opened");
            if (PlayerPrefs::SetInt("coins", 5) && PlayerPrefs::Save()) Say(out, "coins");
            if (PlayerPrefs::GetInt("coins") != 5) Say(out, "lost in memory");
        },
        finished);
    EXPECT_TRUE(finished);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(saved.empty()) << saved.front();
    EXPECT_EQ(ReadFile(_path), before);
    EXPECT_TRUE(SetAside(_dir).empty());

    // Full in the middle of play: writes fail once the journal reaches the limit, and the killed
    // run must not lose one that was reported saved.
    saved = RunOnFullDisk(
        before.size() + 96 * 1024,
        [&](int out) {
            // Returning here still lets "done" be written; the check for more than 5 saved keys
            // then catches it.
            if (!PlayerPrefs::Open(path)) return;
            // The 600 values of 1000 bytes need about 600000 bytes, while a file may grow only
            // 98304 past the old store size, so the limit is met on the way.
            for (int i = 0; i < 600; ++i) {
                std::string key = "new_" + std::to_string(i);
                if (PlayerPrefs::SetString(key, std::string(1000, 'n')) && PlayerPrefs::Save()) Say(out, key);
            }
            // The last value was set long after the limit, so it shows that refused writes stay
            // readable.
            if (PlayerPrefs::GetString("new_599").size() != 1000) Say(out, "lost in memory");
        },
        finished);
    EXPECT_TRUE(finished);
    // These two bounds keep the test meaningful: some writes must have succeeded and some must
    // have failed.
    EXPECT_GT(saved.size(), 5u) << "the limit left no room at all";
    EXPECT_LT(saved.size(), 600u) << "the limit was never reached";

    ASSERT_TRUE(PlayerPrefs::Open(_path));
    for (const std::string& key : saved)
        EXPECT_EQ(PlayerPrefs::GetString(key).size(), 1000u) << key;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(PlayerPrefs::GetString("old_" + std::to_string(i)).size(), 200u) << i;
    EXPECT_TRUE(SetAside(_dir).empty());
}

TEST_F(PlayerPrefsTest, UnusablePlaceKeepsValuesInMemory) {
    PlayerPrefs::Close();
    // A regular file where a directory should be: nothing can be created below it.
    const fs::path blocker = _dir / "blocker";
    WriteFile(blocker, "x");
    const std::string path = (blocker / "prefs.sqlite3").string();

    EXPECT_FALSE(PlayerPrefs::Open(path));
    EXPECT_TRUE(Logged("memory"));
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetInt("coins", 30);
    PlayerPrefs::SetString("name", "boy");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 30);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "boy");
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    // The file in the way must be neither replaced nor written to.
    EXPECT_EQ(ReadFile(blocker), "x");

    ASSERT_TRUE(PlayerPrefs::Open(_path));
    // Values kept in memory for the unusable place must not leak into the next store opened.
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, OpensLazilyInTheDataPath) {
    PlayerPrefs::Close();
    // Neither directory exists yet, so the first use has to create both.
    const fs::path data = _dir / "data" / "nested";
    Application::SetDataPath(data.string());
    // No Open comes before this; the change itself must open the store at the default path.
    PlayerPrefs::SetInt("lazy", 4);
    EXPECT_EQ(PlayerPrefs::DefaultPath(), (data / "prefs.sqlite3").string());
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
    PlayerPrefs::Close();
    // After a Close, a read must open the store again just as a write does.
    EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 4);
    PlayerPrefs::Close();
    // The data path is shared by the whole process, so it is reset to keep later tests out of this
    // temporary directory.
    Application::SetDataPath("");
}
