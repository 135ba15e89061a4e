/*
 * Checks how a requested stage number is turned into an entry of the list in stage.json.
 */
#include "App/Game/Service/StageCreator.h"

#include "App/Core/Const/StageData.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
class StageCreatorTest : public Tests::EngineFixture {};
} // namespace

TEST_F(StageCreatorTest, NumbersStagesFromOneAndWraps) {
    WriteContent("stage.json", R"({"StageList": [{"GameType": "A", "StageFrameNo": 1},
        {"GameType": "B", "StageFrameNo": 2}, {"GameType": "C", "StageFrameNo": 3}]})");
    App::Game::Service::StageCreator creator;
    // With three stages, 3 is the last entry and 4 comes round to A; 0 also gives A, not the C
    // that wrapping backwards would reach.
    const std::pair<int, const char*> cases[] = {{0, "A"}, {1, "A"}, {3, "C"}, {4, "A"}, {-5, "A"}};
    for (auto [stageNo, gameType] : cases)
        EXPECT_EQ(creator.GetStageData(stageNo).GameType, gameType) << "stage " << stageNo;
}
