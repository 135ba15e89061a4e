/*
 * Checks a delayed call that is tied to an owner component: it fires once, after a delay counted
 * in scaled game time, and is dropped for good when the owner is destroyed or its object stops
 * being active. The tests drive the clock themselves by running the engine for set spans, so each
 * check falls clearly before or after the moment the call is due.
 */
#include "LoomLib/Extensions/BehaviourExtensions.h"

#include "Engine/Probe.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using LoomLib::Extensions::BehaviourExtensions;
using Tests::Probe;

namespace {
class BehaviourExtensionsTest : public Tests::EngineFixture {};
} // namespace

TEST_F(BehaviourExtensionsTest, CallAfterRunsOnceAfterTheDelayInGameTime) {
    auto* owner = SceneObject::Create("owner")->AddComponent<Probe>();
    Time::SetTimeScale(0.5f);
    int calls = 0;
    BehaviourExtensions::CallAfter(owner, 0.5f, [&] { ++calls; });
    Runtime::RunSeconds(0.9f);
    EXPECT_EQ(calls, 0) << "0.9 s of real time is only 0.45 s of game time";
    // This brings the total to 1.1 s of real time, or 0.55 s of game time, just past the delay of
    // 0.5 s.
    Runtime::RunSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    Runtime::RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(BehaviourExtensionsTest, CallAfterNeverRunsOnceItsOwnerIsGoneOrInactive) {
    struct Case {
        const char* name;
        void (*end)(Probe*);
    };
    const Case cases[] = {
        {"owner destroyed", [](Probe* p) { Object::Destroy(p); }},
        {"object destroyed", [](Probe* p) { Object::Destroy(p->GetSceneObject()); }},
        {"object deactivated", [](Probe* p) { p->GetSceneObject()->SetActive(false); }},
        {"parent deactivated",
         [](Probe* p) { p->GetTransform()->Parent()->GetSceneObject()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        Ref<SceneObject> parent(SceneObject::Create("parent"));
        Ref<SceneObject> child(SceneObject::Create("owner", parent->GetTransform()));
        auto* owner = child->AddComponent<Probe>();
        bool ran = false;
        BehaviourExtensions::CallAfter(owner, 0.2f, [&] { ran = true; });
        // The owner ends at 0.1 s, halfway through the delay, while the call is still pending.
        Runtime::RunSeconds(0.1f);
        c.end(owner);
        Runtime::RunSeconds(0.3f);
        // Coming back does not revive the call: the routine ended, it did not pause.
        if (parent) parent->SetActive(true);
        // The references test false once their object is destroyed, so only the cases that
        // deactivated something are switched on again.
        if (child) child->SetActive(true);
        Runtime::RunSeconds(0.3f);
        EXPECT_FALSE(ran) << c.name;
        Object::Destroy(parent.Get());
        Runtime::RunFrame();
    }
}
