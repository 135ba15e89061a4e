/*
 * Checks a component that walks its object along waypoints at a constant speed. SetPositions takes
 * the route, Play starts the walk and each frame moves the object by speed times frame time,
 * carrying any rest over a corner. The loop mode decides what happens at the end: stop and report
 * arrival, go back to the first waypoint, or turn round. The fixture records arrivals and turns
 * through the two delegates, so a test can compare them with the position after a known time.
 */
#include "LoomLib/MoveAlongPositionsController.h"

#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Vector3;
using LoomLib::MoveAlongPositionsController;
using Mode = MoveAlongPositionsController::kLoopMode;

// The tolerance covers rounding that adds up over many steps, as well as expected values written
// with four decimals.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 5e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 5e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 5e-3f) << what;
}

class MoveAlongPositionsControllerTest : public Tests::EngineFixture {
protected:
    // Ten frames a second, so that each step is 0.1 s.
    MoveAlongPositionsController* Make(Mode mode, Vector3 start = {}) {
        Engine::Application::SetTargetFrameRate(10);
        auto* object = Engine::SceneObject::Create("Mover");
        object->GetTransform()->SetPosition(start);
        auto* mover = object->AddComponent<MoveAlongPositionsController>();
        // Mode and delegates are set before the caller hands over a route, because SetPositions
        // itself may already report arrival.
        mover->_LoopMode = mode;
        mover->DelegateOnReached = [this] { ++reached; };
        // The flag is the new direction: false when the walk turns toward lower indexes, true when
        // it turns toward higher ones.
        mover->DelegateOnReverse = [this](bool plus) { reverses.push_back(plus); };
        return mover;
    }
    Vector3 Position(MoveAlongPositionsController* m) { return m->GetTransform()->Position(); }
    int reached = 0;
    std::vector<bool> reverses;
    // Two legs of 10 units with a right-angled corner, so movement along x and along y tells which
    // leg the mover is on.
    const std::vector<Vector3> kRoute{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
};

TEST_F(MoveAlongPositionsControllerTest, WalksAtSpeedAndCarriesTheOvershootOntoTheNextLeg) {
    auto* m = Make(Mode::None);
    m->SetPositions(kRoute);
    // Index 0 is where it stands: the walk starts toward (10, 0, 0).
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 1);
    m->Play();
    // At 5 units a second a frame covers 0.5 units, so 20 frames end exactly on the corner.
    Engine::Runtime::RunFrames(20);
    ExpectNear(Position(m), {10, 0, 0}, "after 2 s");
    Engine::Runtime::RunFrames(1);
    ExpectNear(Position(m), {10, 0.5f, 0}, "0.1 s past the corner carries 0.5 units up");
    EXPECT_EQ(m->CurrentTargetPositionIndex(), 2);
    // These frames could cover 15 units but just 9.5 are left, so the mover must stop at the end
    // and not run past it.
    Engine::Runtime::RunFrames(30);
    ExpectNear(Position(m), {10, 10, 0}, "stands on the last waypoint");
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_EQ(reached, 1) << "reached once";
}

TEST_F(MoveAlongPositionsControllerTest, EndModes) {
    struct Case {
        Mode mode;
        float seconds;
        Vector3 where;
        std::vector<bool> reverses;
        bool playing;
    };
    // Legs of 10, 10 and (back to the start) 14.14 units at 5 units a second.
    const std::vector<Case> cases = {
        {Mode::None, 5.0f, {10, 10, 0}, {}, false},
        // Back to the start at 6.83 s, then on along the first leg.
        {Mode::Loop, 6.0f, {2.9289f, 2.9289f, 0}, {}, true},
        {Mode::Loop, 7.0f, {0.8579f, 0, 0}, {}, true},
        {Mode::Loop, 8.0f, {5.8579f, 0, 0}, {}, true},
        {Mode::Reverse, 5.0f, {10, 5, 0}, {false}, true},
        {Mode::Reverse, 8.0f + 1.0f, {5, 0, 0}, {false, true}, true},
    };
    // Loop at 6 s has walked 30 units: 20 on the two legs and 10 of the 14.14 back, which leaves
    // 10 - 7.071 = 2.929 on both axes. Reverse at 9 s has walked 45: 40 there and back, then 5
    // along the first leg again, with two turns.
    for (const auto& c : cases) {
        // The cases share one fixture, so the scene, the arrival count and the recorded turns are
        // all cleared between them.
        Engine::Runtime::Reset();
        reached = 0;
        reverses.clear();
        auto* m = Make(c.mode);
        m->SetPositions(kRoute);
        m->Play();
        Engine::Runtime::RunSeconds(c.seconds);
        std::string what =
            "mode " + std::to_string(static_cast<int>(c.mode)) + " after " + std::to_string(c.seconds);
        ExpectNear(Position(m), c.where, what);
        EXPECT_EQ(reverses, c.reverses) << what;
        EXPECT_EQ(m->IsPlaying(), c.playing) << what;
        // Arrival is reported when the walk ends, not when a loop passes the first waypoint or a
        // reversing walk turns.
        EXPECT_EQ(reached, c.playing ? 0 : 1) << what;
    }
}

TEST_F(MoveAlongPositionsControllerTest, ZeroLengthLegsAheadAreWalkedAtMostOncePerStep) {
    for (Mode mode : {Mode::Loop, Mode::Reverse}) {
        Engine::Runtime::Reset();
        auto* m = Make(mode, {1, 0, 0});
        // Every leg after the first has no length.
        m->SetPositions({{2, 0, 0}, {2, 0, 0}, {2, 0, 0}});
        m->Play();
        // The mover gets there in two frames, and from then on every leg ahead has zero length. A
        // step that went on looking for a leg to spend its distance on would not return.
        Engine::Runtime::RunFrames(30);
        ExpectNear(Position(m), {2, 0, 0}, "waits on the waypoint");
        EXPECT_TRUE(m->IsPlaying());
    }
    // A speed of 0 goes nowhere and never divides by zero.
    Engine::Runtime::Reset();
    auto* still = Make(Mode::Loop);
    still->SetSpeed(0.0f);
    still->SetPositions(kRoute);
    still->Play();
    Engine::Runtime::RunFrames(5);
    ExpectNear(Position(still), {0, 0, 0}, "speed 0");
}

TEST_F(MoveAlongPositionsControllerTest, NoWaypointAwayFromTheStartReachesAtOnce) {
    auto* m = Make(Mode::Loop, {3, 3, 0});
    m->SetPositions({{3, 3, 0}, {3, 3, 0}});
    // Both waypoints lie where the mover stands, so arrival is reported by SetPositions, before
    // Play.
    EXPECT_EQ(reached, 1);
    m->Play();
    EXPECT_FALSE(m->IsPlaying()) << "nothing left to walk";
}

TEST_F(MoveAlongPositionsControllerTest, IgnoreYKeepsTheHeightAndReverseStartWalksBackwards) {
    auto* m = Make(Mode::None, {0, 2, 0});
    m->_IgnoreY = true;
    m->_ReverseStart = true;
    m->SetPositions({{5, 9, 5}, {0, 0, 0}});
    m->Play();
    // Ignoring height, the way is 7.07 units long and takes about 1.4 s, so the walk has ended by
    // now.
    Engine::Runtime::RunSeconds(3.0f);
    ExpectNear(Position(m), {5, 2, 5}, "x and z follow, y stays");
    std::vector<Vector3> rest = m->GetRestPositions();
    ASSERT_EQ(rest.size(), 2u);
    // The stored waypoint keeps its height of 9 although the mover stayed at 2: _IgnoreY affects
    // the movement, not the list.
    ExpectNear(m->ReachPoint(), {5, 9, 5}, "the reversed list ends at the first given point");
}

} // namespace
