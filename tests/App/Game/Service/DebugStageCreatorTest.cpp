/*
 * Checks which stage record a DebugStageCreator hands out when its own configured number, not the
 * requested one, makes the choice. Each case writes a template with a different number or list,
 * instantiates it and asks the component for a stage.
 */
#include "App/Game/Service/DebugStageCreator.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using App::Game::Service::DebugStageCreator;

namespace {
class DebugStageCreatorTest : public Tests::EngineFixture {
protected:
    DebugStageCreator* Make(int stageNo, const std::string& list) {
        WriteContent("Debug.json", R"({"name": "Debug", "components": [{"type": "DebugStageCreator",
            "_DebugStageNo": )" + std::to_string(stageNo) +
                                       R"(, "_DebugStageDataList": )" + list + R"(,
            "_DebugStageData": {"GameType": "Placed", "StageFrameNo": 9}}]})");
        // Every call rewrites the same Debug.json, so a template cached by an earlier call would
        // bring back the previous case's settings.
        Engine::Resources::ClearCache();
        Engine::SceneObject* object = Engine::Instantiate(Engine::Resources::LoadTemplate("Debug"));
        return object ? object->GetComponent<DebugStageCreator>() : nullptr;
    }
};
} // namespace

TEST_F(DebugStageCreatorTest, IgnoresTheStageNumberAskedFor) {
    const std::string three = R"([{"GameType": "L0"}, {"GameType": "L1"}, {"GameType": "L2"}])";
    struct Case {
        int debugStageNo;
        const char* gameType;
        int frameNo;
    };
    // Zero and below pick the single record, whose frame number comes back as -1 although the JSON
    // says 9. Positive numbers index the list from zero and wrap: with three entries, 4 leaves
    // remainder 1 and gives L1.
    const Case cases[] = {{0, "Placed", -1}, {-3, "Placed", -1}, {1, "L1", 0}, {2, "L2", 0}, {4, "L1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugStageNo);
        DebugStageCreator* creator = Make(c.debugStageNo, three);
        ASSERT_TRUE(creator);
        const auto stage = creator->GetStageData(7);
        EXPECT_EQ(stage.GameType, c.gameType);
        EXPECT_EQ(stage.StageFrameNo, c.frameNo);
    }
    // Capture starts after the loop, so the single line counted below belongs to the empty list.
    Tests::LogCapture errors;
    DebugStageCreator* empty = Make(2, "[]");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetStageData(1).GameType, "Placed") << "an empty list falls back to the single record";
    EXPECT_EQ(errors.Lines().size(), 1u);
}
