/*
 * Drives sequences through TweenManager::Tick by hand and checks the tweened floats, the callback
 * log and the handle state at chosen times. A sequence is built in one chain, becomes a single
 * entry of the manager, and from then on moves the tweens placed in it. The manager is static
 * state shared by all tests, so the fixture empties it before and after each one. Most targets are
 * locals captured by reference, which must live as long as a tween may still write to them.
 */
#include "Engine/Core/Debug.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Tween;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::KillAll(); }
    void TearDown() override { TweenManager::KillAll(); }

    // Passes the same delta as game time and as real time, so a tween moves alike whichever clock
    // it follows.
    static void Step(float seconds) { TweenManager::Tick(seconds, seconds); }
    // Linear easing keeps the expected values simple fractions: after a quarter of the duration
    // the target has gone a quarter of the way. The target is captured by reference, and its start
    // value is not given here but read through the getter.
    static Engine::Tween::Tween Linear(float& target, float end, float duration) {
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

} // namespace

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacks) {
    // 0–1 s: a 0 -> 10 joined by b 0 -> 4 (0.5 s); 1–1.5 s: interval; 1.5 s: callback; 1.5–2.5 s: a -> 20.
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> log;
    auto seq = Tweens::Sequence()
                   .Append(Linear(a, 10.0f, 1.0f))
                   .Join(Linear(b, 4.0f, 0.5f).OnComplete([&] { log.push_back("b done"); }))
                   .AppendInterval(0.5f)
                   .AppendCallback([&] { log.push_back("callback"); })
                   .Append(Linear(a, 20.0f, 1.0f))
                   .InsertCallback(0.25f, [&] { log.push_back("inserted"); })
                   .OnComplete([&] { log.push_back("sequence done"); });
    // 1.0 for the first tween, 0.5 for the interval and 1.0 for the last tween; the joined tween
    // and the callback inserted at 0.25 lie inside that span and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(TweenManager::ActiveCount(), 1u); // the placed tweens belong to the sequence

    // b runs for 0.5 s, so at 0.25 s it is half way to 4 while a is a quarter of the way to 10. A
    // callback placed exactly at the time reached has already run.
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted"}));
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_FLOAT_EQ(b, 4.0f);
    Step(0.5f); // 1.25: in the interval
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "b done"}));
    Step(0.75f); // 2.0: the second tween of a started from 10 at 1.5
    EXPECT_FLOAT_EQ(a, 15.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "b done", "callback"}));
    // Takes the time to 3.0, past the end at 2.5: the surplus is dropped, a rests on its end
    // value, and OnComplete comes after everything on the timeline.
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 20.0f);
    EXPECT_EQ(log.back(), "sequence done");
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, PrependIntervalAndPlacedDelayShiftTheTimeline) {
    float a = 0.0f;
    int calls = 0;
    auto seq = Tweens::Sequence()
                   .AppendCallback([&] { ++calls; })
                   .Append(Linear(a, 1.0f, 1.0f).SetDelay(0.5f))
                   .PrependInterval(1.0f);
    // Before the prepend the callback sits at 0 and the tween runs from 0.5 to 1.5 because of its
    // delay. The prepended second moves both, giving a callback at 1.0 and a tween from 1.5 to
    // 2.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Step(0.9f);
    EXPECT_EQ(calls, 0);
    // The callback has been passed but the tween's own delay is still running, so a is compared
    // exactly: nothing may have been written to it.
    Step(0.2f); // 1.1
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a, 0.0f);
    Step(0.9f); // 2.0
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    // The roulette needle: from where it is to the far end, endlessly to and fro.
    float x = 3.0f;
    std::vector<std::string> log;
    auto seq = Tweens::Sequence()
                   .Append(Linear(x, -3.0f, 0.6f))
                   .InsertCallback(0.3f, [&] { log.push_back("middle"); })
                   .SetLoops(-1, LoopType::Yoyo);
    struct Expect {
        float step, x;
    };
    // The times reached are 0.3, 0.6, 0.75, 1.2 and 1.5, with a turn at every multiple of 0.6. At
    // 0.75 the needle is 0.15 s into the way back, a quarter of 6 units from -3, hence -1.5. The
    // step from 0.75 to 1.2 jumps over 0.9, where the callback must still fire.
    const Expect expect[] = {{0.3f, 0.0f}, {0.3f, -3.0f}, {0.15f, -1.5f}, {0.45f, 3.0f}, {0.3f, 0.0f}};
    for (const Expect& e : expect) {
        Step(e.step);
        EXPECT_NEAR(x, e.x, 1e-4f);
    }
    EXPECT_EQ(log.size(), 3u); // passed the middle going, coming back and going again
    seq.Kill();
    Step(0.3f);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksAgain) {
    float a = 0.0f;
    int starts = 0;
    // The handle is thrown away at once; the manager keeps the sequence running without it.
    Tweens::Sequence().AppendCallback([&] { ++starts; }).Append(Linear(a, 1.0f, 1.0f)).SetLoops(2);
    Step(0.5f);
    EXPECT_EQ(starts, 1);
    Step(0.75f); // into the second loop: rewound to 0, then 0.25 on
    EXPECT_EQ(starts, 2);
    EXPECT_FLOAT_EQ(a, 0.25f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillingTheSequenceKillsWhatItHolds) {
    float a = 0.0f;
    std::vector<std::string> log;
    auto inner = Linear(a, 1.0f, 1.0f).OnKill([&] { log.push_back("inner killed"); });
    auto seq = Tweens::Sequence().Append(inner).OnKill([&] { log.push_back("sequence killed"); });
    Step(0.5f);
    // Both calls must be ignored: if the kill took effect IsActive would turn false, and if the
    // pause did, a would not follow the sequence.
    inner.Kill(); // placed tweens are driven by the sequence only
    inner.Pause();
    EXPECT_TRUE(inner.IsActive());
    // The held tween is killed before the sequence reports its own end, which the order of the log
    // fixes. a stays where the kill found it, at 0.5.
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"inner killed", "sequence killed"}));
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, KillWithCompleteRunsThroughToTheEnd) {
    float a = 0.0f;
    std::vector<std::string> log;
    auto seq = Tweens::Sequence()
                   .Append(Linear(a, 2.0f, 1.0f))
                   .AppendCallback([&] { log.push_back("callback"); })
                   .OnComplete([&] { log.push_back("complete"); });
    // No Tick has run yet, so this one call has to play the whole timeline: write the end value,
    // run the callback, then OnComplete.
    seq.Kill(true);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(SequenceTest, CallbackKillingItsOwnSequenceStopsIt) {
    float a = 0.0f;
    // Declared before the chain because the callback captures it by reference; by the time a Step
    // runs the callback, it holds the finished handle.
    Engine::Tween::Sequence seq;
    int after = 0;
    seq = Tweens::Sequence()
              .AppendCallback([&] { seq.Kill(); })
              .AppendCallback([&] { ++after; })
              .Append(Linear(a, 1.0f, 1.0f));
    // Both callbacks sit at time 0 and the tween starts there too, so all three are due in this
    // step. Once the first has killed the sequence, the other two must be skipped.
    Step(0.5f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, NestedSequenceInsideAYoyoLoop) {
    float a = 0.0f, b = 0.0f;
    auto inner = Tweens::Sequence().Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f));
    Tweens::Sequence().Append(inner).SetLoops(2, LoopType::Yoyo);
    // The inner sequence lasts 2 s, a in the first second and b in the second. Times 1.5 and 2.5
    // are mirror images around the turn at 2.0 and must give the same values; 3.5 mirrors 0.5,
    // where b has not begun and must be back at 0.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1.0f); // 2.5: half a second back from the end
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1.0f); // 3.5
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, RefusesChangesOnceStarted) {
    std::vector<std::string> errors;
    // SetSink hands back the sink it replaces. The new one refers to the local vector, so the old
    // one is put back before that vector goes out of scope.
    auto previous = Debug::SetSink([&](LogType type, std::string_view line) {
        if (type == LogType::Error) errors.emplace_back(line);
    });
    float a = 0.0f, b = 0.0f;
    auto running = Linear(b, 1.0f, 1.0f);
    auto seq = Tweens::Sequence().Append(Linear(a, 1.0f, 1.0f));
    Step(0.1f);
    // A sequence that has been stepped takes no more tweens: this logs an error and leaves the
    // duration at 1.0.
    seq.Append(Linear(a, 5.0f, 1.0f));
    Tweens::Sequence().Append(running); // already started on its own
    Debug::SetSink(previous);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(b, 0.2f); // still driven by the manager
}
