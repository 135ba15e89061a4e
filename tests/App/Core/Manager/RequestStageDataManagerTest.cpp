/*
 * Checks how JSON becomes a list of playable stages, and how a downloaded copy takes the place of
 * the shipped one. The first fixture works with a stage.json in the content folder; the second
 * adds a data server and a cache file, which GetDataList prefers as long as it holds a playable
 * stage. Request fetches a sheet, writes it to the cache and answers through one of two callbacks
 * while frames run. NewRun stands for a restart of the app: the cache file stays, the once-per-run
 * state goes, and the tests then set the server address again.
 */
#include "App/Core/Manager/RequestStageDataManager.h"

#include "Engine/Device/Application.h"
#include "Support/DataServerFixture.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using App::Core::Const::StageData;
using App::Core::Manager::RequestStageDataManager;
using App::Game::Const::kLocationType;
using App::Game::Const::kPlayerType;

namespace {
class RequestStageDataManagerTest : public Tests::EngineFixture {};

// Builds an expected entry. Boy and Blue are also what a parsed entry gets when PlayerType or
// LocationType is absent, so a test names only what differs.
StageData Stage(const char* gameType, int frameNo, kLocationType location = kLocationType::Blue) {
    StageData s;
    s.GameType = gameType;
    s.StageFrameNo = frameNo;
    s.PlayerType = kPlayerType::Boy;
    s.LocationType = location;
    return s;
}
} // namespace

TEST_F(RequestStageDataManagerTest, ReadsTheShippedListByMemberName) {
    // Members may come in any order, unknown ones such as Comment are passed over without a log
    // line, and absent ones keep their defaults: the second entry has only a frame number, so its
    // GameType is empty and its location Blue.
    WriteContent("stage.json", R"({"StageList": [
        {"GameType": "InGame", "StageFrameNo": 3, "PlayerType": 0, "LocationType": 3, "Comment": "ignored"},
        {"StageFrameNo": -1},
        {"LocationType": 1, "GameType": "Other"}]})");
    Tests::LogCapture errors;
    const auto list = RequestStageDataManager::I().GetDataList();
    EXPECT_EQ(list, (std::vector<StageData>{Stage("InGame", 3, kLocationType::Mountain), Stage("", -1),
                                            Stage("Other", 0, kLocationType::Orange)}));
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(RequestStageDataManagerTest, BadListsGiveTheDefaultStageAndALogLine) {
    struct Case {
        const char* json; // nullptr: no resource at all
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, "no stage list resource \"stage\""},
        {"{\"StageList\": [", "stage: not a stage list"},
        {"[1, 2]", "stage: not a stage list"},
        {R"({"Stages": []})", "stage: /StageList: expected an array"},
        {R"({"StageList": []})", "stage: /StageList: no stages"},
        {R"({"StageList": [7, "x"]})", "stage: /StageList/0: expected a stage object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "missing");
        // gtest renews the fixture between tests but not between passes of a loop, so it is
        // restarted by hand to keep one case from seeing the state of the one before.
        TearDown();
        SetUp();
        if (c.json) WriteContent("stage.json", c.json);
        Tests::LogCapture errors;
        // Whatever is wrong with the list, the caller still gets one built-in stage, InGame with
        // frame number 1, and never an empty list.
        EXPECT_EQ(RequestStageDataManager::I().GetDataList(), std::vector<StageData>{Stage("InGame", 1)});
        ASSERT_FALSE(errors.Lines().empty());
        EXPECT_NE(errors.Lines().front().find(c.logged), std::string::npos) << errors.Lines().front();
    }
}

TEST_F(RequestStageDataManagerTest, AMistypedMemberKeepsItsZeroValue) {
    Tests::LogCapture errors;
    // The parser is called directly, and its second argument becomes the prefix of the log lines.
    // A wrong type costs only that member: 5 is not taken as text and "2" is not converted, so
    // they stay "" and 0, while LocationType 2 still arrives as Sky.
    const auto list = RequestStageDataManager::ParseDataList(
        R"({"StageList": [{"GameType": 5, "StageFrameNo": "2", "LocationType": 2}]})", "stage");
    EXPECT_EQ(list, std::vector<StageData>{Stage("", 0, kLocationType::Sky)});
    EXPECT_EQ(errors.Lines(),
              (std::vector<std::string>{"stage: /StageList/0/GameType: expected a text",
                                        "stage: /StageList/0/StageFrameNo: expected a 32-bit integer"}));
}

namespace {
// The first stage has frame number 4 here, 7 in kListB and 1 in kShipped, so a parsed result shows
// which of the three lists was read.
constexpr const char* kListA =
    R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 4, "PlayerType": 0, "LocationType": 2}]})";
constexpr const char* kListB = R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 7, "LocationType": 1},
                                                 {"GameType": "Other", "StageFrameNo": 1}]})";
constexpr const char* kShipped = R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1}]})";

// The version follows the sheet name without a separator: sheet "a" in a version 1.2 would end in
// data_a1.2.json. This has to match the path that Request asks for, or the server has nothing to
// serve there.
std::string DataPath(const std::string& sheet) {
    return "/comloomlabinkguard/data_" + sheet + Engine::Application::Version() + ".json";
}

// A file that cannot be opened gives an empty string, so a missing cache shows up as a failed
// comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RequestStageDataManagerDownloadTest : public Tests::DataServerFixture {
protected:
    void SetUp() override {
        DataServerFixture::SetUp();
        WriteContent("stage.json", kShipped);
    }
    // Counts the callbacks instead of noting that one came, so that a request which answers twice,
    // or both ways, is caught.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        Engine::DateTime date;
        int Callbacks() const { return successes + failures; }
    };
    // Requests the sheet and runs frames until the callback; `frames` is false to check an answer
    // that must come at once.
    Outcome Request(const std::string& sheet, bool frames = true) {
        Outcome outcome;
        RequestStageDataManager::I().Request(
            sheet,
            [&outcome](Engine::DateTime date) {
                ++outcome.successes;
                outcome.date = date;
            },
            [&outcome] { ++outcome.failures; });
        if (frames) RunUntil([&] { return outcome.Callbacks() > 0; });
        RunFor(0.05); // a second callback would show up here
        return outcome;
    }
    // Uses the manager's own parser, so that stages are compared with stages and the layout of the
    // JSON text does not matter.
    std::vector<StageData> Parsed(const char* json) {
        return RequestStageDataManager::ParseDataList(json, "test");
    }
};
} // namespace

TEST_F(RequestStageDataManagerDownloadTest, ADownloadIsCachedAndLaterRunsUseIt) {
    Tests::LoopbackServer server;
    server.Serve(DataPath("a"), kListA, 200, "Fri, 25 Dec 2026 10:26:18 GMT");
    UseServer(server.BaseUrl());
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), Parsed(kShipped));

    const Outcome first = Request("a");
    ASSERT_EQ(first.successes, 1);
    EXPECT_EQ(first.failures, 0);
    // The caller gets the server's time, not that of the local clock. Comparing in UTC keeps the
    // result independent of the machine's time zone.
    EXPECT_EQ(first.date.ToUniversalTime(),
              Engine::DateTime(2026, 12, 25, 10, 26, 18, Engine::DateTimeKind::Utc));
    // The document is cached exactly as received, and the temporary file it was written through
    // must not stay behind.
    EXPECT_EQ(ReadFile(RequestStageDataManager::GetFilePath()), kListA);
    EXPECT_FALSE(std::filesystem::exists(RequestStageDataManager::GetFilePath() + ".tmp"));
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), Parsed(kListA));

    // Once per run: the second answer comes at once, without the network.
    const int hits = server.Hits();
    const Outcome second = Request("a", false);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(second.date, first.date);
    EXPECT_EQ(server.Hits(), hits);

    // The next start finds no server and plays the cached list.
    NewRun();
    UseServer("http://127.0.0.1:" + std::to_string(Tests::RefusedPort()) + "/");
    const Outcome offline = Request("a");
    // The failure is reported although a cached list exists: the callback tells about the
    // download, while GetDataList goes on serving the cache.
    EXPECT_EQ(offline.failures, 1);
    EXPECT_EQ(offline.successes, 0);
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), Parsed(kListA));
}

TEST_F(RequestStageDataManagerDownloadTest, AnUnusableDocumentFailsAndKeepsTheEarlierCache) {
    // Each pair is a response body and a part of the log line it must cause. The first two are not
    // valid JSON and the next two hold no stages. The last is well formed, but its GameType
    // contains a path, so its only entry is dropped and the list counts as empty.
    const std::pair<const char*, const char*> cases[] = {
        {"<html><body>Log in to the hotel Wi-Fi</body></html>", "not a stage list"},
        {R"({"StageList": [{"GameType": "InGame", "StageFra)", "not a stage list"},
        {"{}", "/StageList: expected an array"},
        {R"({"StageList": []})", "/StageList: no stages"},
        {R"({"StageList": [{"GameType": "../Secret", "StageFrameNo": 1}]})", "/StageList: no stages"},
    };
    Tests::LoopbackServer server;
    // Each body gets a path of its own, s0 to s4, so one server can serve all the cases.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        server.Serve(DataPath("s" + std::to_string(i)), cases[i].first);
    UseServer(server.BaseUrl());
    ASSERT_TRUE(RequestStageDataManager::I().SaveData(kListB));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        NewRun();
        UseServer(server.BaseUrl());
        Tests::LogCapture errors;
        const Outcome outcome = Request("s" + std::to_string(i));
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        ASSERT_EQ(errors.Lines().size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(errors.Lines()[0].rfind("Request Error: ", 0), 0u) << errors.Lines()[0];
        EXPECT_NE(errors.Lines()[0].find(cases[i].second), std::string::npos) << errors.Lines()[0];
        EXPECT_EQ(ReadFile(RequestStageDataManager::GetFilePath()), kListB);
        // A failure must leave the run unmarked, or it would pass for a finished download.
        EXPECT_FALSE(RequestStageDataManager::I().AlreadyLoaded());
    }
}

TEST_F(RequestStageDataManagerDownloadTest, ACacheThatCannotBeWrittenFailsOnce) {
    Tests::LoopbackServer server;
    server.Serve(DataPath("a"), kListA);
    // The cache folder is taken by a file; a data directory on a read-only file system.
    std::ofstream(DataDir() / "Stage") << "not a folder";
    // In the first pass the data directory exists but nothing can be created below Stage, which is
    // a file. In the second the directory itself cannot be made.
    for (const std::string& dataDir : {DataDir().string(), std::string("/proc/inkguard-read-only")}) {
        SCOPED_TRACE(dataDir);
        NewRun();
        UseServer(server.BaseUrl());
        Engine::Application::SetDataPath(dataDir);
        Tests::LogCapture errors;
        const Outcome outcome = Request("a");
        // The server delivers a good list here, yet the request counts as failed because the list
        // did not reach the cache.
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        ASSERT_FALSE(errors.Lines().empty());
        // The failed write may log a line of its own first, so the request's error is expected at
        // the end.
        EXPECT_EQ(errors.Lines().back().rfind("Request Error: the stage list could not be cached", 0), 0u)
            << errors.Lines().back();
        EXPECT_FALSE(RequestStageDataManager::I().AlreadyLoaded());
        EXPECT_EQ(RequestStageDataManager::I().GetDataList(), Parsed(kShipped));
    }
}

TEST_F(RequestStageDataManagerDownloadTest, AFailedWriteLeavesTheOldCacheWhole) {
    auto& manager = RequestStageDataManager::I();
    ASSERT_TRUE(manager.SaveData(kListA));
    // A directory under the temporary's name blocks only that file; the cache itself could still
    // be written. A save that wrote straight to the cache would therefore succeed and replace
    // kListA, and the test would fail.
    std::filesystem::create_directories(manager.GetFilePath() + ".tmp"); // the temporary cannot be made
    Tests::LogCapture errors;
    EXPECT_FALSE(manager.SaveData(kListB));
    EXPECT_EQ(errors.Lines().size(), 1u);
    EXPECT_EQ(ReadFile(manager.GetFilePath()), kListA);
    EXPECT_EQ(manager.GetDataList(), Parsed(kListA));
}

TEST_F(RequestStageDataManagerDownloadTest, GetDataListSkipsWhatCannotBePlayed) {
    auto& manager = RequestStageDataManager::I();
    for (const char* broken : {"", "garbage", "{}", R"({"StageList": []})"}) {
        SCOPED_TRACE(broken);
        // SaveData stores any text without judging it, even an empty one. The check comes on
        // reading, where an unusable list is turned down as a whole with a single line.
        ASSERT_TRUE(manager.SaveData(broken));
        Tests::LogCapture errors;
        EXPECT_EQ(manager.GetDataList(), Parsed(kShipped));
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find("using the shipped stage list"), std::string::npos)
            << errors.Lines()[0];
    }
    // A bad entry costs only itself. Of these seven, three go for a slash or backslash in
    // GameType, two for the locations 4 and -1, which are out of range, and one for PlayerType 1.
    // That makes six log lines and one stage left.
    ASSERT_TRUE(manager.SaveData(R"({"StageList": [
        {"GameType": "../Boot", "StageFrameNo": 1}, {"GameType": "Scenes/InGame"}, {"GameType": "A\\B"},
        {"GameType": "InGame", "LocationType": 4}, {"GameType": "InGame", "PlayerType": 1},
        {"GameType": "InGame", "LocationType": -1}, {"GameType": "InGame", "StageFrameNo": 9, "LocationType": 3}]})"));
    Tests::LogCapture errors;
    EXPECT_EQ(manager.GetDataList(), std::vector<StageData>{Stage("InGame", 9, kLocationType::Mountain)});
    EXPECT_EQ(errors.Lines().size(), 6u);
    for (const auto& line : errors.Lines())
        EXPECT_NE(line.find("; skipped"), std::string::npos) << line;
}

TEST_F(RequestStageDataManagerDownloadTest, EveryReadSeesTheCacheAsItIsNowAndLogsItsFlawsAgain) {
    auto& manager = RequestStageDataManager::I();
    ASSERT_TRUE(manager.SaveData(kListA));
    EXPECT_EQ(manager.GetDataList(), Parsed(kListA));
    EXPECT_EQ(manager.GetDataList(), Parsed(kListA));
    ASSERT_TRUE(manager.SaveData(kListB));
    EXPECT_EQ(manager.GetDataList(), Parsed(kListB));
    // Two different flaws: "4" is text, so the frame number stays 0 and the stage is kept, while 7
    // is no object and is dropped.
    ASSERT_TRUE(manager.SaveData(R"({"StageList": [{"GameType": "InGame", "StageFrameNo": "4"}, 7]})"));
    for (int read = 0; read < 2; ++read) {
        // A new capture for each pass makes the second read log both lines by itself; a result
        // kept from the first read would log none.
        Tests::LogCapture errors;
        EXPECT_EQ(manager.GetDataList(), std::vector<StageData>{Stage("InGame", 0)});
        EXPECT_EQ(errors.Lines().size(), 2u) << "read " << read;
    }
}
