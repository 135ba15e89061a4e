/*
 * Follows a config sheet from the server into ConfigManager. The helper makes one request, runs
 * frames until a callback has come and returns the counts as successes and failures. A loaded
 * sheet is kept for the rest of the run, while a failed load leaves the way open for another try.
 */
#include "App/Core/Manager/RequestConfigDataManager.h"

#include "App/Core/Manager/ConfigManager.h"
#include "Support/DataServerFixture.h"
#include "Support/LoopbackServer.h"

#include <gtest/gtest.h>

using App::Core::Manager::ConfigManager;
using App::Core::Manager::RequestConfigDataManager;

namespace {
class RequestConfigDataManagerTest : public Tests::DataServerFixture {
protected:
    // Successes and failures of one Request, after running frames until it has answered.
    std::pair<int, int> Request(const std::string& configName) {
        int successes = 0, failures = 0;
        RequestConfigDataManager::I().Request(
            configName, [&](Engine::DateTime) { ++successes; }, [&] { ++failures; });
        RunUntil([&] { return successes + failures > 0; });
        // Goes on for a moment after the first answer, so that a callback fired twice would be
        // counted.
        RunFor(0.05);
        return {successes, failures};
    }
};
} // namespace

TEST_F(RequestConfigDataManagerTest, TheSheetIsDownloadedOncePerRunAndTunesTheGame) {
    Tests::LoopbackServer server;
    server.Serve("/comloomlabinkguard/config_def.json", R"({"show_skip_c": "5", "sheet_name": "b"})");
    UseServer(server.BaseUrl());
    EXPECT_EQ(Request("def"), std::make_pair(1, 0));
    // The sheet holds the string "5", which the getter reads as a number.
    EXPECT_EQ(ConfigManager::I().GetShowSkipCount(), 5);
    EXPECT_EQ(ConfigManager::I().GetSheetName(), "b");

    // Set once: a second Request answers at once and leaves a changed sheet alone.
    ConfigManager::I().SetJson(R"({"show_skip_c": 7})");
    // The hit count is taken before the second request; an equal count afterwards proves that the
    // server was not asked again.
    const int hits = server.Hits();
    EXPECT_EQ(Request("def"), std::make_pair(1, 0));
    EXPECT_EQ(server.Hits(), hits);
    EXPECT_EQ(ConfigManager::I().GetShowSkipCount(), 7);
}

TEST_F(RequestConfigDataManagerTest, AFailedDownloadKeepsTheDefaultsAndMayBeTriedAgain) {
    Tests::LoopbackServer server;
    server.Serve("/comloomlabinkguard/config_def.json", R"({"show_skip_c": 5})");
    UseServer(server.BaseUrl());
    // No config_missing.json is served, so this request fails.
    EXPECT_EQ(Request("missing"), std::make_pair(0, 1));
    EXPECT_EQ(ConfigManager::I().GetShowSkipCount(), 3);
    // The loaded mark is set only by success. If a failure set it, the next request would answer
    // at once and the value would stay at 3.
    EXPECT_FALSE(RequestConfigDataManager::I().AlreadyLoaded());
    EXPECT_EQ(Request("def"), std::make_pair(1, 0));
    EXPECT_EQ(ConfigManager::I().GetShowSkipCount(), 5);
}
