/*
 * Steps the frame loop by hand to check when coroutines started on a component advance, nest and
 * end. Each routine reports through references to locals of its test, so those locals must outlive
 * it. The tests compare that trace with the frames or seconds run so far, and several also check
 * that no routine is left in the runner.
 */
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class RoutineTest : public Tests::EngineFixture {};

struct Host : Behaviour {};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitForSeconds(0.5f);
    log.push_back("seconds");
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-begin");
    co_await NextFrame{};
    log.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-begin");
    // Awaiting a routine runs it inline: Inner starts at once, and when it ends Outer goes on
    // within the same frame.
    co_await Inner(log);
    log.push_back("outer-end");
}
} // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesFromTheLoop) {
    std::vector<std::string> log;
    auto* host = SceneObject::Create("H")->AddComponent<Host>();
    host->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Runtime::RunFrame();
    EXPECT_EQ(log.back(), "frame");
    // 0.45 s falls short of the 0.5 s wait; the further 0.1 s brings the total to about 0.55 s and
    // passes it.
    Runtime::RunSeconds(0.45f);
    EXPECT_EQ(log.back(), "frame");
    Runtime::RunSeconds(0.1f);
    EXPECT_EQ(log.back(), "seconds");
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsAStep) {
    std::vector<std::string> log;
    SceneObject::Create("H")->AddComponent<Host>()->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    Runtime::RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, EndsWhenTheOwnerIsDestroyedOrDeactivated) {
    for (bool destroy : {true, false}) {
        std::vector<std::string> log;
        SceneObject* o = SceneObject::Create("H");
        o->AddComponent<Host>()->StartRoutine(Steps(log));
        if (destroy)
            Object::Destroy(o);
        else
            o->SetActive(false);
        Runtime::RunSeconds(1.0f);
        // Deactivation ends the routine and does not pause it, so switching the object back on
        // must leave the log at "begin".
        if (!destroy) o->SetActive(true);
        Runtime::RunSeconds(1.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << (destroy ? "destroyed" : "deactivated");
    }
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
    auto* host = SceneObject::Create("H")->AddComponent<Host>();
    bool game = false, real = false;
    // The flag is a parameter and not a capture: a coroutine keeps its parameters in its frame,
    // while captures stay in the lambda object, which is gone once this statement ends.
    host->StartRoutine([](bool& flag) -> Routine {
        co_await WaitForSeconds(1.0f);
        flag = true;
    }(game));
    host->StartRoutine([](bool& flag) -> Routine {
        co_await WaitForSecondsRealtime(1.0f);
        flag = true;
    }(real));
    Time::SetTimeScale(0.5f);
    // Real time reaches 1.05 s here, but game time at half speed only about 0.525 s. The next
    // second takes game time to about 1.025 s.
    Runtime::RunSeconds(1.05f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Runtime::RunSeconds(1.0f);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, StopFromInsideAndWaitUntil) {
    auto* host = SceneObject::Create("H")->AddComponent<Host>();
    int counter = 0;
    bool go = false;
    host->StartRoutine([](Host* h, int& n) -> Routine {
        for (;;) {
            ++n;
            // n is 1 on start, 2 after one frame and 3 after two. Stopping does not cut the body
            // short: it runs on to the co_await below and is not resumed, so the other three
            // frames add nothing.
            if (n == 3) h->StopAllRoutines();
            co_await NextFrame{};
        }
    }(host, counter));
    bool released = false;
    host->StartRoutine([](bool& g, bool& r) -> Routine {
        co_await WaitUntil([&g] { return g; });
        r = true;
    }(go, released));
    Runtime::RunFrames(5);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(RoutineRunner::Count(), 0u) << "stopping all also ended the waiting routine";
    EXPECT_FALSE(released);
}

TEST_F(RoutineTest, FixedUpdateWaitResumesAfterAPhysicsStep) {
    auto* host = SceneObject::Create("H")->AddComponent<Host>();
    std::uint64_t seen = 0;
    host->StartRoutine([](std::uint64_t& s) -> Routine {
        co_await WaitForFixedUpdate{};
        s = Runtime::FixedStepCount();
    }(seen));
    Runtime::RunFrames(3);
    EXPECT_EQ(seen, 1u);
}
