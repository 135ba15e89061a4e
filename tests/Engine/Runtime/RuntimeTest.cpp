/*
 * Checks the frame loop from outside by hooking callbacks to its stages and comparing the order in
 * which they write to a shared log. Recording a stage also stores its token, and teardown uses the
 * tokens to unhook everything. Other tests count fixed steps over a second of frames and check
 * that a refused destroy leaves its object whole.
 */
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {
class RuntimeTest : public Tests::EngineFixture {
protected:
    // The hooks belong to the runtime and outlive the test, while the callbacks hold a pointer to
    // this fixture. They must come off here, before the base teardown, or a later frame would call
    // into a dead object.
    void TearDown() override {
        for (auto& [stage, token] : _tokens)
            Runtime::Hook(stage) -= token;
        EngineFixture::TearDown();
    }
    void Record(FrameStage stage, std::string name) {
        _tokens.emplace_back(
            stage, Runtime::Hook(stage) += [this, name] { _log.push_back(name); });
    }
    std::vector<std::string> _log;
    std::vector<std::pair<FrameStage, Delegate<void()>::Token>> _tokens;
};
} // namespace

TEST_F(RuntimeTest, AFrameRunsItsStagesInOrder) {
    // With a step as long as the frame, the three fixed stages each show up exactly once in the
    // log.
    Time::SetFixedDeltaTime(1.0f / 60.0f); // one fixed step a frame at 60 frames a second
    const std::vector<std::pair<FrameStage, std::string>> stages = {
        {FrameStage::FrameEnd, "frame end"},   {FrameStage::Render, "render"},
        {FrameStage::SceneUnloads, "unloads"}, {FrameStage::Destroys, "destroys"},
        {FrameStage::LateUpdate, "late"},      {FrameStage::Services, "services"},
        {FrameStage::Tweens, "tweens"},        {FrameStage::Timers, "timers"},
        {FrameStage::Routines, "routines"},    {FrameStage::Update, "update"},
        {FrameStage::AfterFixedStep, "after"}, {FrameStage::FixedStep, "physics"},
        {FrameStage::FixedUpdate, "fixed"},    {FrameStage::Start, "start"},
        {FrameStage::SceneLoads, "loads"},     {FrameStage::InputState, "input state"},
        {FrameStage::Input, "input"}};
    for (auto& [stage, name] : stages) // registered backwards: the order comes from the stages
        Record(stage, name);
    Runtime::Post([this] { _log.push_back("posted"); });
    Runtime::RunFrame();
    Time::SetFixedDeltaTime(0.02f);
    // Seventeen stages are hooked but twenty entries come out: the posted callback adds one,
    // "start" runs before both the fixed step and the update, and "destroys" runs on both sides of
    // the unloads.
    EXPECT_EQ(_log, (std::vector<std::string>{
                        "input", "input state", "loads",    "start",    "fixed",  "physics",  "after",
                        "start", "update",      "routines", "timers",   "tweens", "posted",   "services",
                        "late",  "destroys",    "unloads",  "destroys", "render", "frame end"}));
}

TEST_F(RuntimeTest, ResetTearsDownScenesBeforeTheSystems) {
    // Hooked in the opposite order to the expected one, so registration order cannot produce the
    // result.
    Record(FrameStage::Reset, "systems");
    Record(FrameStage::ResetScenes, "scenes");
    Runtime::Reset();
    EXPECT_EQ(_log, (std::vector<std::string>{"scenes", "systems"}));
}

TEST_F(RuntimeTest, FixedStepsFollowGameTimeAndCountInTime) {
    // Only the difference is compared, so the count need not start at zero: 1 s / 0.02 s = 50
    // steps.
    std::uint64_t before = Time::FixedStepCount();
    Runtime::RunSeconds(1.0f);
    EXPECT_EQ(Time::FixedStepCount() - before, 50u) << "0.02 s steps over one second";
    EXPECT_EQ(Runtime::FixedStepCount(), Time::FixedStepCount());
}

TEST_F(RuntimeTest, DestroyingATransformIsRefusedAndTheObjectStays) {
    Tests::LogCapture log;
    SceneObject* object = SceneObject::Create("Kept");
    Object::Destroy(object->GetTransform());
    Runtime::RunFrame();
    // Stops the test here if nothing was logged, since the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Destroying a Transform is not allowed"), std::string::npos);
    EXPECT_NE(object->GetTransform(), nullptr);
    EXPECT_FALSE(object->IsDestroying());
}
