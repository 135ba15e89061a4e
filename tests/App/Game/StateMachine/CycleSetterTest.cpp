/*
 * Checks the state behaviours that put a random start offset into an Animator's float parameter.
 * The first test calls each behaviour directly and looks at the values it writes; the second lets
 * a real state run one, to show that the offset is written in time for the state to start from it.
 */
#include "App/Game/StateMachine/GladCycleSetter.h"
#include "App/Game/StateMachine/IdleCycleSetter.h"
#include "App/Game/StateMachine/RunCycleSetter.h"
#include "App/Game/StateMachine/SadCycleSetter.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Random.h"
#include "Engine/Rendering/Animator.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace {
class CycleSetterTest : public Tests::EngineFixture {};
} // namespace

TEST_F(CycleSetterTest, EachSetsItsOffsetToATenthBetweenZeroAndAHalf) {
    struct Case {
        const char* type;
        const char* parameter;
    };
    for (const Case& c : {Case{"GladCycleSetter", "GladOffset"}, Case{"IdleCycleSetter", "IdleOffset"},
                          Case{"RunCycleSetter", "RunOffset"}, Case{"SadCycleSetter", "SadOffset"}}) {
        auto setter = Engine::StateMachineBehaviour::Create(c.type);
        ASSERT_TRUE(setter) << c.type << " is registered by name";
        // This animator is given no states, so OnStateEnter is called by hand with a default state
        // info.
        auto* animator = Engine::SceneObject::Create(c.type)->AddComponent<Engine::Animator>();
        std::set<int> tenths;
        // If the six values are equally likely, 300 draws make missing one of them practically
        // impossible, so the exact set can be compared without fixing a seed.
        for (int i = 0; i < 300; ++i) {
            setter->OnStateEnter(*animator, Engine::AnimatorStateInfo{});
            const float v = animator->GetFloat(c.parameter);
            // Rounding matters because a float tenth times 10 may land just below the whole
            // number, where a plain cast would lose one.
            const int tenth = static_cast<int>(std::lround(v * 10));
            EXPECT_NEAR(v, tenth * 0.1f, 1e-6f) << c.type;
            tenths.insert(tenth);
        }
        EXPECT_EQ(tenths, (std::set<int>{0, 1, 2, 3, 4, 5})) << c.type;
    }
}

TEST_F(CycleSetterTest, EnteringTheStateStartsItAtTheOffset) {
    // The fixed seed makes the offset drawn on entering Run the same each time.
    Engine::Random::InitState(1);
    WriteContent("Runner.json", R"({"name": "Runner", "components": [{"type": "Animator", "states": [
        {"name": "Run", "clip": {"length": 1, "tracks": [{"property": "Scale", "keys": [
            {"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]},
         "cycleOffsetParameter": "RunOffset", "behaviours": ["RunCycleSetter"]}]}]})");
    Engine::SceneObject* runner = Engine::Instantiate(Engine::Resources::LoadTemplate("Runner"));
    ASSERT_TRUE(runner);
    Engine::Runtime::RunFrame();
    auto* animator = runner->GetComponent<Engine::Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // With an offset of 0 the comparison below would pass even if the state ignored the parameter.
    ASSERT_GT(animator->GetFloat("RunOffset"), 0.05f) << "the seed is chosen for an offset other than 0";
    // The clip lasts one second, so normalized time equals seconds played, and the tolerance
    // leaves room for up to 20 ms of playback in the frame just run.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, animator->GetFloat("RunOffset"),
                0.02f);
}
