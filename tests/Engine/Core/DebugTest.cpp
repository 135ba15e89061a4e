/*
 * Checks the log file behind Debug by writing to real files in a temporary directory and reading
 * them back. Each test names a file with SetLogFile, logs through the calls it compares, then
 * looks at the text, size or existence of what is on disk. The enabled flag, the echo and the log
 * file are static state shared with other tests in the process, so the fixture puts them back in
 * TearDown.
 */
#include "Engine/Core/Debug.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Engine;
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_tmp.Made());
        _dir = _tmp.Path();
        _wasEnabled = Debug::IsEnabled();
        Debug::SetEchoToStderr(false);
    }
    void TearDown() override {
        // An empty name closes the file. This comes before _tmp is destroyed, since the fixture's
        // members outlive TearDown.
        Debug::SetLogFile("");
        Debug::SetEnabled(_wasEnabled);
        Debug::SetEchoToStderr(true);
    }
    Tests::TempDir _tmp{"inkguard-log"};
    fs::path _dir;
    // TearDown also runs when SetUp stops at its assertion, and then this default is what gets
    // restored.
    bool _wasEnabled = true;
};
} // namespace

// The file is what a player's build keeps: errors, also those forced while the game's log is off.
TEST_F(DebugLogFileTest, KeepsErrorLinesOnlyInEveryBuild) {
    const fs::path log = _dir / "inkguard.log";
    Debug::SetLogFile(log.string());
    EXPECT_FALSE(fs::exists(log)) << "opened on the first line only";
    Debug::SetEnabled(false);
    Debug::Log("a plain line");
    Debug::LogError("a game error while the log is off");
    // Of the two errors sent while the log is off, just the forced one reaches the file.
    Debug::ForceError("an engine fault");
    Debug::SetEnabled(true);
    Debug::LogWarning("a warning");
    Debug::LogError("a game error");
    Debug::SetLogFile("");
    Debug::ForceError("after the file was closed");

    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("[error] an engine fault\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] a game error\n"), std::string::npos) << text;
    for (const char* absent : {"a plain line", "while the log is off", "a warning", "after the file"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    // Each line carries the UTC time it was written.
    EXPECT_EQ(text.substr(4, 1), "-");
    // A stamp shaped YYYY-MM-DDTHH:MM:SS fills indexes 0 to 18, so the Z falls at 19 and a space
    // parts it from the rest.
    EXPECT_EQ(text.substr(19, 2), "Z ");
}

TEST_F(DebugLogFileTest, StartsAfreshPastItsSizeAndSurvivesAnUnwritablePlace) {
    const fs::path log = _dir / "inkguard.log";
    // One byte past 1,048,576. The temporary stream closes at the end of this statement, so the
    // full size is on disk before Debug opens the file.
    std::ofstream(log) << std::string((1u << 20) + 1, 'x');
    Debug::SetLogFile(log.string());
    Debug::ForceError("first of the new file");
    EXPECT_EQ(fs::file_size(_dir / "inkguard.log.old"), (1u << 20) + 1);
    EXPECT_LT(fs::file_size(log), 100u);

    Debug::SetLogFile((_dir / "no-such-dir" / "inkguard.log").string());
    Debug::ForceError("goes to the console only");
    // A second call after the failed open shows that the failure leaves logging usable.
    Debug::ForceError("and again");
    EXPECT_FALSE(fs::exists(_dir / "no-such-dir"));
}
