/*
 * Checks the position shake by running frames and measuring how far a transform strays from its
 * start. Both variants are held to the same rules: stay within the given strength, last half a
 * second, return to the start and then call back once. A second test covers a transform that is
 * destroyed during the shake or is null from the beginning.
 */
#include "LoomLib/Helper/ShakeHelper.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using LoomLib::Helper::ShakeHelper;

namespace {
class ShakeHelperTest : public Tests::EngineFixture {};
} // namespace

TEST_F(ShakeHelperTest, ShakesOnTheGivenAxesForHalfASecondThenCallsBack) {
    struct Case {
        const char* name;
        bool fixY;
        bool movesY;
        bool movesZ;
    };
    // Execute moves x and y; ExecuteFixY leaves y alone and moves x and z.
    for (const Case& c : {Case{"Execute", false, true, false}, Case{"ExecuteFixY", true, false, true}}) {
        auto* object = Engine::SceneObject::Create(c.name);
        Engine::Transform* t = object->GetTransform();
        const Engine::Vector3 start{1, 2, 3};
        t->SetLocalPosition(start);
        int calls = 0;
        auto done = [&] { ++calls; };
        auto sequence =
            c.fixY ? ShakeHelper::ExecuteFixY(t, 0.5f, done) : ShakeHelper::Execute(t, 0.5f, done);
        EXPECT_TRUE(sequence.IsActive()) << c.name;

        float maxX = 0, maxY = 0, maxZ = 0;
        for (int frame = 0; frame < 27; ++frame) { // 0.45 s at 60 frames a second
            Engine::Runtime::RunFrame();
            Engine::Vector3 d = t->LocalPosition() - start;
            // The largest offset is kept because the shake may pass close to the start in a single
            // frame.
            maxX = std::max(maxX, std::abs(d.x));
            maxY = std::max(maxY, std::abs(d.y));
            maxZ = std::max(maxZ, std::abs(d.z));
        }
        EXPECT_GT(maxX, 0.05f) << c.name;
        EXPECT_LE(maxX, 0.5f + 1e-4f) << c.name;
        EXPECT_EQ(maxY > 0.05f, c.movesY) << c.name;
        EXPECT_EQ(maxZ > 0.05f, c.movesZ) << c.name;
        // At 0.45 s the shake is still running, so the callback must not have come yet.
        EXPECT_EQ(calls, 0) << c.name;
        // This goes on to 0.55 s, past the end of the shake.
        Engine::Runtime::RunSeconds(0.1f);
        EXPECT_EQ(t->LocalPosition(), start) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
    }
}

TEST_F(ShakeHelperTest, ARemovedTransformStopsTheShakeWithoutTheCallback) {
    auto* object = Engine::SceneObject::Create("Camera");
    int calls = 0;
    ShakeHelper::Execute(object->GetTransform(), 1.0f, [&] { ++calls; });
    Engine::Runtime::RunSeconds(0.1f);
    Engine::Object::Destroy(object);
    // Runs well past the time at which the callback would have been due.
    Engine::Runtime::RunSeconds(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ShakeHelper::Execute(nullptr, 1.0f, [&] { ++calls; }).IsActive());
}
