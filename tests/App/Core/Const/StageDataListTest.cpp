/*
 * Checks how a stage list finds a record by stage number and how it is read from JSON. The lookup
 * tests build their lists in code and need no engine; the JSON test goes through a template and a
 * small component that carries the list.
 */
#include "App/Core/Const/StageDataList.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace App::Core::Const;
using App::Game::Const::kLocationType;
using App::Game::Const::kPlayerType;

namespace {
// A list is no component itself, so this one holds it and passes it to the field visitor; the
// registered name is the "type" used in the JSON below.
class StageListHolder : public Engine::Behaviour {
public:
    StageDataList list;
    void Fields(Engine::FieldVisitor& v) override { v.Field("list", list); }
};
INKGUARD_REGISTER_COMPONENT(StageListHolder);

// Name and frame number differ in each record, so a wrong index shows up in the comparison.
StageDataList ThreeStages() {
    StageDataList list;
    for (int i = 0; i < 3; ++i)
        list.StageList.push_back({"Scene" + std::to_string(i), i + 10});
    return list;
}
class StageDataListTest : public Tests::EngineFixture {};
} // namespace

TEST(StageDataListLookupTest, StageNumbersCountFromOneAndWrapAround) {
    const StageDataList list = ThreeStages();
    EXPECT_EQ(list.GetStageCount(), 3);
    // With three records, stage 4 is back at index 0 and stage 7 as well. Numbers below 1 give the
    // first record; INT_MIN is there because subtracting 1 from it would overflow. INT_MAX lands
    // on index 0, as 2147483646 is a multiple of 3.
    const struct {
        int stageNo;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 1}, {7, 0}, {0, 0}, {-5, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
    for (auto c : cases)
        EXPECT_EQ(list.GetStageData(c.stageNo), list.StageList[c.index]) << "stage " << c.stageNo;
}

TEST(StageDataListLookupTest, AnEmptyListGivesAnEmptyRecordAndAnError) {
    Tests::LogCapture errors;
    EXPECT_EQ(StageDataList{}.GetStageData(1), StageData{});
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST_F(StageDataListTest, ReadsFromJsonByMemberName) {
    WriteContent("Holder.json", R"({"name": "Holder", "components": [{"type": "StageListHolder", "list":
        {"StageList": [{"GameType": "Stage_Cup", "StageFrameNo": 12, "PlayerType": 0, "LocationType": 3},
                       {"GameType": "Stage_Normal"}]}}]})");
    Engine::SceneObject* holder = Engine::Instantiate(Engine::Resources::LoadTemplate("Holder"));
    ASSERT_TRUE(holder);
    const StageDataList& list = holder->GetComponent<StageListHolder>()->list;
    ASSERT_EQ(list.GetStageCount(), 2);
    EXPECT_EQ(list.StageList[0], (StageData{"Stage_Cup", 12, kPlayerType::Boy, kLocationType::Mountain}));
    EXPECT_EQ(list.StageList[1], (StageData{"Stage_Normal", 0, kPlayerType::Boy, kLocationType::Blue}))
        << "missing members keep their zero values";
}
