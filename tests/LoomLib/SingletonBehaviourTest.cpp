/*
 * Checks a component base class that keeps one instance per type across scene loads. I() returns
 * the living instance or, when there is none, logs an error and makes one on a new object named
 * after the type. A second instance found in a scene logs a line and removes its own component.
 * The fixture writes two small scenes that each hold the same component, so loading one after the
 * other produces a duplicate.
 */
#include "LoomLib/SingletonBehaviour.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class TestSingletonManager : public LoomLib::SingletonBehaviour<TestSingletonManager> {
public:
    // Shared by all instances, so SetUp must zero it before each test.
    static inline int ownAwakeSteps = 0;
    void Awake() override {
        // The base decides here whether this instance is kept. It cannot stop the derived code
        // after the call, which therefore runs for a duplicate too.
        SingletonBehaviour::Awake();
        ++ownAwakeSteps;
    }
};
// Lets the scene files below name the component by its type string.
INKGUARD_REGISTER_COMPONENT(TestSingletonManager);

const std::string kMissing = "TestSingletonManager をアタッチしているSceneObjectはありません";
std::string DuplicateLine(const std::string& keptObject) {
    return "TestSingletonManager "
           "は既に他のSceneObjectにアタッチされているため、コンポーネントを破棄しました. "
           "アタッチされているSceneObjectは " +
           keptObject + " です.";
}

class SingletonBehaviourTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestSingletonManager::ownAwakeSteps = 0;
        WriteContent(
            "Scenes/Main.json",
            R"({"objects": [{"name": "Sound A", "components": [{"type": "TestSingletonManager"}]}]})");
        WriteContent(
            "Scenes/Stage.json",
            R"({"objects": [{"name": "Sound B", "components": [{"type": "TestSingletonManager"}]}]})");
    }
};
} // namespace

TEST_F(SingletonBehaviourTest, FindsTheSceneInstanceOrMakesOneWithAnError) {
    Tests::LogCapture errors;
    TestSingletonManager& made = TestSingletonManager::I();
    EXPECT_EQ(made.Name(), "TestSingletonManager");
    EXPECT_EQ(&TestSingletonManager::I(), &made);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{kMissing});

    Runtime::Reset(); // frees the made instance: I() must not hand it out again
    SceneManager::LoadScene("Main");
    Runtime::RunFrame();
    EXPECT_EQ(TestSingletonManager::I().Name(), "Sound A");
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST_F(SingletonBehaviourTest, LaterDuplicatesRemoveThemselvesAndTheFirstSurvivesLoads) {
    Tests::LogCapture errors;
    SceneManager::LoadScene("Main");
    Runtime::RunFrame();
    // A Ref turns false once its object is destroyed, so it can be tested safely after the loads
    // below.
    Ref<TestSingletonManager> first(&TestSingletonManager::I());

    SceneManager::LoadScene("Stage", LoadSceneMode::Additive);
    Runtime::RunFrame();
    SceneObject* soundB = SceneManager::GetSceneByName("Stage").GetRootObjects().at(0);
    EXPECT_EQ(soundB->GetComponent<TestSingletonManager>(), nullptr) << "the duplicate component is removed";
    EXPECT_EQ(soundB->Name(), "Sound B") << "its object stays";
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{DuplicateLine("Sound A")});
    EXPECT_EQ(TestSingletonManager::ownAwakeSteps, 2) << "derived steps run for the duplicate too";

    SceneManager::LoadScene("Stage"); // single: only kept objects survive
    Runtime::RunFrame();
    ASSERT_TRUE(first);
    EXPECT_EQ(&TestSingletonManager::I(), first.Get());
    // The second load of Stage brings a new duplicate, which logs its own line.
    EXPECT_EQ(errors.Lines().size(), 2u);

    Object::Destroy(first->GetSceneObject());
    // The frame lets the destruction take effect before the reference is checked.
    Runtime::RunFrame();
    EXPECT_FALSE(first);
    EXPECT_EQ(TestSingletonManager::I().Name(), "TestSingletonManager") << "a destroyed instance is replaced";
    EXPECT_EQ(errors.Lines().back(), kMissing);
}
