#include "Engine/Storage/PlayerPrefs.h"

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes, std::streamoff offset = 0) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "inkguard-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _path = (_dir / "prefs.sqlite3").string();
        _previousSink = Debug::SetSink([this](LogType type, std::string_view line) {
            if (type == LogType::Error) _errors.emplace_back(line);
        });
        ASSERT_TRUE(PlayerPrefs::Open(_path));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Debug::SetSink(_previousSink);
        std::error_code ec;
        fs::remove_all(_dir, ec);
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

    fs::path _dir;
    std::string _path;
    std::vector<std::string> _errors;

private:
    Debug::Sink _previousSink;
};

} // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndOpen) {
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
    PlayerPrefs::SetString("overwritten", "now a string");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("progress"), 0.1f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("install_date"), "637528320000000000");
    EXPECT_EQ(PlayerPrefs::GetString("名前"), "ゆうと");
    EXPECT_EQ(PlayerPrefs::GetString(withNul), withNul);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("'; DROP TABLE prefs; --"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("overwritten"), "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten", -1), -1);
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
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
    PlayerPrefs::DeleteKey("never-there");
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    PlayerPrefs::SetInt("after", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, FileIsAWalKeyValueTable) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetString("it's", "v");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto firstText = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    };
    EXPECT_EQ(firstText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(firstText("SELECT type || ':' || value FROM prefs WHERE key = 'i'"), "int:5");
    EXPECT_EQ(firstText("SELECT type || ':' || value FROM prefs WHERE key = 'it''s'"), "string:v");
    sqlite3_close(db);
}

// A writer killed with SIGKILL right after its Set calls returned must leave every value on disk.
TEST_F(PlayerPrefsTest, KilledWriterLosesNothing) {
    PlayerPrefs::SetInt("before", 1);
    // A connection must not cross fork(); the child opens its own.
    PlayerPrefs::Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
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
    close(ready[1]);
    char done = 0;
    ssize_t got = read(ready[0], &done, 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer died before it finished";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(_path));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int_" + std::to_string(i), -1), i * 3) << i;
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("string"), "written last");
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndReplaced) {
    // Fill a store so that it spans several pages, for the damaged-page case.
    for (int i = 0; i < 200; ++i)
        PlayerPrefs::SetString("key_" + std::to_string(i), std::string(100, 'x'));
    PlayerPrefs::Close();
    const std::string garbage(4096, '\x5a');
    struct Case {
        const char* name;
        bool wholeFile;
    } const cases[] = {{"damaged pages", false}, {"not a database", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wholeFile) {
            fs::remove(_path);
            WriteFile(_path, "this is not a database; " + garbage);
        } else {
            ASSERT_GT(fs::file_size(_path), 3 * 4096u);
            WriteFile(_path, garbage, 4096);
        }
        const std::string damaged = ReadFile(_path);
        _errors.clear();

        EXPECT_TRUE(PlayerPrefs::Open(_path));
        EXPECT_TRUE(Logged(_path)) << "no error line names the file";
        EXPECT_EQ(ReadFile(_path + ".corrupt"), damaged);
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(PlayerPrefs::HasKey("key_0"));
        PlayerPrefs::SetInt("fresh", 9);

        _errors.clear();
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 9);
        EXPECT_TRUE(_errors.empty());
        for (int i = 0; i < 200; ++i)
            PlayerPrefs::SetString("key_" + std::to_string(i), std::string(100, 'x'));
        PlayerPrefs::Close();
    }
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
    EXPECT_EQ(ReadFile(blocker), "x");

    ASSERT_TRUE(PlayerPrefs::Open(_path));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, OpensLazilyInTheDataPath) {
    PlayerPrefs::Close();
    const fs::path data = _dir / "data" / "nested";
    Application::SetDataPath(data.string());
    PlayerPrefs::SetInt("lazy", 4);
    EXPECT_EQ(PlayerPrefs::DefaultPath(), (data / "prefs.sqlite3").string());
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 4);
    PlayerPrefs::Close();
    Application::SetDataPath("");
}
