/*
 * Checks the variant that drives a Rigidbody along waypoints. SetPositions takes the route, a loop
 * flag, a direction flag and a start index, and places the object on that waypoint; Play then
 * moves it through physics, so most position checks allow a margin. The tests cover braking at the
 * end of an open route, looping backwards, and waypoints so close together that all are within
 * reach at once.
 */
#include "LoomLib/MoveBodyAlongPositionsController.h"

#include "Engine/Device/Application.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;
using LoomLib::MoveBodyAlongPositionsController;

class MoveBodyAlongPositionsControllerTest : public Tests::EngineFixture {
protected:
    MoveBodyAlongPositionsController* Make() {
        Engine::Application::SetTargetFrameRate(50);
        auto* object = Engine::SceneObject::Create("Mover");
        object->GetTransform()->SetPosition({0, 0, 2});
        object->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
        // Without gravity the body does not fall off the route. Collider and body are added before
        // the controller, so it can find them from the start.
        object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        return object->AddComponent<MoveBodyAlongPositionsController>();
    }
    // At the mover's depth: the stored waypoints take the object's z before it is placed.
    const std::vector<Vector3> kSquare{{0, 0, 2}, {6, 0, 2}, {6, 6, 2}, {0, 6, 2}};
};

TEST_F(MoveBodyAlongPositionsControllerTest, StartsWherePlacedKeepsItsDepthAndBrakesAtTheEnd) {
    auto* m = Make();
    // No loop, toward higher indexes, starting on waypoint 1.
    m->SetPositions(kSquare, false, true, 1);
    auto* t = m->GetTransform();
    // Placed on waypoint 1, facing up toward waypoint 2.
    EXPECT_EQ(t->Position(), Vector3(6, 0, 2));
    EXPECT_NEAR(t->Forward().y, 1.0f, 1e-4f);
    m->Play();
    Engine::Runtime::RunSeconds(6.0f);
    EXPECT_FALSE(m->IsPlaying()) << "past the last waypoint without a loop";
    // Passing the end raises the drag, which slows the body down instead of stopping it dead.
    EXPECT_FLOAT_EQ(m->GetComponent<Engine::Rigidbody>()->Drag(), 5.0f);
    EXPECT_NEAR(t->Position().z, 2.0f, 1e-3f) << "no drift in depth";
    EXPECT_LT((t->Position() - Vector3(0, 6, 2)).Magnitude(), 4.5f) << "braked past the last waypoint";
    EXPECT_LT(m->GetComponent<Engine::Rigidbody>()->Velocity().Magnitude(), 1.0f);
}

TEST_F(MoveBodyAlongPositionsControllerTest, LoopsAndWalksBackwardsWithReverseRotation) {
    auto* m = Make();
    m->_ReverseRotation = true;
    m->SetPositions(kSquare, true, false, 0);
    bool overFlow = false;
    // Going backwards from index 0 wraps round to the last of the four waypoints, and the flag
    // reports the wrap.
    EXPECT_EQ(m->NextIndex(overFlow), 3);
    EXPECT_TRUE(overFlow);
    m->Play();
    Engine::Runtime::RunSeconds(8.0f);
    EXPECT_TRUE(m->IsPlaying()) << "a loop never ends";
    m->Stop();
    EXPECT_FALSE(m->IsPlaying());
    // Stop clears the velocity at once, unlike the gradual braking at the end of an open route.
    EXPECT_EQ(m->GetComponent<Engine::Rigidbody>()->Velocity(), Vector3::Zero());
}

TEST_F(MoveBodyAlongPositionsControllerTest, EveryWaypointWithinReachWaitsInsteadOfSpinning) {
    auto* m = Make();
    // All three points lie within 0.3 units of the first, so in a loop, skipping every waypoint in
    // reach would go round without end.
    m->SetPositions({{0, 0, 0}, {0.2f, 0, 0}, {0, 0.3f, 0}}, true, false, 0);
    m->Play();
    Engine::Runtime::RunFrames(10);
    EXPECT_TRUE(m->IsPlaying());
    // The object keeps its depth of 2, so a distance of 2.1 from the origin allows about 0.64
    // units of sideways movement.
    EXPECT_LT(m->GetTransform()->Position().Magnitude(), 2.1f);
}

} // namespace
