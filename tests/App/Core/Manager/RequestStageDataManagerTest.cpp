#include "App/Core/Manager/RequestStageDataManager.h"

#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using App::Core::Const::StageData;
using App::Core::Manager::RequestStageDataManager;
using App::Game::Const::kLocationType;
using App::Game::Const::kPlayerType;

namespace {
class RequestStageDataManagerTest : public Tests::EngineFixture {};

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
        TearDown();
        SetUp();
        if (c.json) WriteContent("stage.json", c.json);
        Tests::LogCapture errors;
        EXPECT_EQ(RequestStageDataManager::I().GetDataList(), std::vector<StageData>{Stage("InGame", 1)});
        ASSERT_FALSE(errors.Lines().empty());
        EXPECT_NE(errors.Lines().front().find(c.logged), std::string::npos) << errors.Lines().front();
    }
}

TEST_F(RequestStageDataManagerTest, AMistypedMemberKeepsItsZeroValue) {
    Tests::LogCapture errors;
    const auto list = RequestStageDataManager::ParseDataList(
        R"({"StageList": [{"GameType": 5, "StageFrameNo": "2", "LocationType": 2}]})", "stage");
    EXPECT_EQ(list, std::vector<StageData>{Stage("", 0, kLocationType::Sky)});
    EXPECT_EQ(errors.Lines(),
              (std::vector<std::string>{"stage: /StageList/0/GameType: expected a text",
                                        "stage: /StageList/0/StageFrameNo: expected a 32-bit integer"}));
}
