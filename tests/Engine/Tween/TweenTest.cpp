/*
 * Exercises single tweens: values over time, delays, loops, the ways to end one, callbacks,
 * clocks, links and the value types. Tweens::To builds a tween from a getter, a setter, an end
 * value and a duration, and hands it to the static TweenManager, where Tick advances it. Handles
 * are light references used to configure or stop it, and they may be dropped or outlive the tween.
 * The fixture clears the manager around each test, since leftovers would go on writing to their
 * targets and change ActiveCount.
 */
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Tween;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::KillAll(); }
    void TearDown() override { TweenManager::KillAll(); }

    // Ticks in small steps rather than one large one, with both clocks alike. Sums of 0.1f are not
    // exact, so checks after a partial run mostly allow a small tolerance.
    static void Run(int frames, float delta = 0.1f) {
        for (int i = 0; i < frames; ++i)
            TweenManager::Tick(delta, delta);
    }
    // A tween of `value` from its current value to `end`.
    Engine::Tween::Tween FloatTo(float end, float duration) {
        // Captures the fixture itself, so the tween may outlive the test body; TearDown kills it
        // while value still exists.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    float value = 0.0f;
};

} // namespace

TEST_F(TweenTest, ValuesOverTimeWithLinearAndTheDefaultEase) {
    struct Case {
        bool linear;
        float at, expected;
    };
    // For the default ease at 0.25 the formula gives 0.25 * 1.75 = 0.4375, so 4.375 of 10; linear
    // would give 2.5, which tells the two apart.
    const Case cases[] = {
        {true, 0.25f, 2.5f},
        {true, 0.5f, 5.0f},
        {true, 1.0f, 10.0f},
        // The default is out-quad: t(2 - t).
        {false, 0.25f, 4.375f},
        {false, 0.5f, 7.5f},
        {false, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        // The cases share value. The tweens stopped at 0.25 and 0.5 are still alive and would
        // write to it during the next case if they were not killed.
        TweenManager::KillAll();
        value = 0.0f;
        auto t = FloatTo(10.0f, 1.0f);
        if (c.linear) t.SetEase(Ease::Linear);
        TweenManager::Tick(c.at, c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.linear << " at " << c.at;
        // Reaching the end kills the tween by default, so its handle is active in the cases before
        // 1.0 and inactive at 1.0.
        EXPECT_EQ(t.IsActive(), c.at < 1.0f);
    }
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
    int completed = 0;
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });
    Run(3);
    EXPECT_EQ(value, 0.0f); // still waiting, nothing written
    value = 6.0f;           // moved by someone else before the start
    Run(2);                 // 0.5 s delay over, first step
    // Half a second after the delay the tween is half way from 6, not from 0: 6 + 4 * 0.5 = 8.
    // Reading the start value when the tween is created would give 5.
    Run(5);
    EXPECT_NEAR(value, 6.0f + 4.0f * 0.5f, 1e-4f);
    Run(5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> expected; // after each 0.5 s step of a 1 s linear tween 0 -> 10, two loops
    };
    // The second entry is 10 for each type: a step landing exactly on a loop's end shows that end,
    // not the start of the next loop. Incremental then adds the distance again, from 10 to 20,
    // while Yoyo comes back to 0.
    const Case cases[] = {
        {LoopType::Restart, {5, 10, 5, 10}},
        {LoopType::Yoyo, {5, 10, 5, 0}},
        {LoopType::Incremental, {5, 10, 15, 20}},
    };
    for (const Case& c : cases) {
        TweenManager::KillAll();
        value = 0.0f;
        auto t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            TweenManager::Tick(0.5f, 0.5f);
            seen.push_back(value);
        }
        // Compared without tolerance; steps of 0.5 and these values are exact in binary floating
        // point.
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndUsesItsEaseBothWays) {
    auto t = FloatTo(10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo); // out-quad
    // 0.25 s into the way back, the time is mirrored to 0.75 before easing: 0.75 * 1.25 = 0.9375.
    // Easing the way back as a fresh run would give 10 - 4.375 = 5.625 instead.
    TweenManager::Tick(1.25f, 1.25f);
    EXPECT_NEAR(value, 10.0f * 0.9375f, 1e-4f); // way back at u = 0.75
    Run(100);
    EXPECT_TRUE(t.IsPlaying());
    // With endless loops the total duration is infinite, while Elapsed goes on counting over the
    // turns: 1.25 + 100 * 0.1.
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_NEAR(t.Elapsed(), 11.25f, 1e-3f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    std::vector<std::string> log;
    auto plain = FloatTo(10.0f, 1.0f).OnComplete([&] { log.push_back("complete A"); }).OnKill([&] {
        log.push_back("kill A");
    });
    float other = 0.0f;
    auto completing = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 4.0f, 1.0f)
                          .SetLoops(3, LoopType::Yoyo)
                          .OnComplete([&] { log.push_back("complete B"); })
                          .OnKill([&] { log.push_back("kill B"); });
    Run(2);
    const float before = value;
    // A plain kill leaves the value where it is and runs OnKill without OnComplete. Kill(true)
    // first moves to the end of all loops and runs OnComplete, then OnKill.
    plain.Kill();
    completing.Kill(true);
    EXPECT_EQ(value, before);
    EXPECT_EQ(other, 4.0f); // three legs of a to-and-fro end on the end value
    EXPECT_EQ(log, (std::vector<std::string>{"kill A", "complete B", "kill B"}));
    // The tween is already dead, so asking for completion now must neither move the value nor log
    // anything.
    plain.Kill(true);
    Run(20);
    EXPECT_EQ(value, before);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, CompleteWithoutAutoKillStaysActive) {
    auto t = FloatTo(3.0f, 2.0f).SetAutoKill(false).SetDelay(5.0f);
    // Jumps over both the 5 s delay and the 2 s duration without a Tick. With auto-kill off the
    // finished tween still counts as active and stays in the manager until it is killed
    // explicitly.
    t.Complete();
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(TweenManager::ActiveCount(), 1u);
    t.Kill();
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    std::vector<std::string> log;
    float b = 0.0f;
    // Empty at first so that the callback of first can capture it by reference; it gets its tween
    // before any Tick runs.
    Engine::Tween::Tween second;
    auto first = FloatTo(1.0f, 1.0f);
    first.OnUpdate([&] {
        log.push_back("update first");
        first.Kill();  // its own callback
        second.Kill(); // a later one in the same Tick
    });
    second = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnUpdate([&] {
        log.push_back("update second");
    });
    // Tweens are advanced in the order they were made. The first kills itself and the second
    // during the first frame, so the second never writes b and its OnUpdate never runs.
    Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"update first"}));
    EXPECT_EQ(b, 0.0f);

    // KillAll from a completion callback, while other tweens still wait their turn in the Tick.
    int kills = 0;
    // Made before the three tweens so that its turn comes first, and its delay equals one frame of
    // Run. Each of the three must report its kill exactly once, though the manager is being
    // emptied in the middle of its own loop.
    Tweens::DelayedCall(0.1f, [] { TweenManager::KillAll(); });
    for (int i = 0; i < 3; ++i)
        FloatTo(5.0f, 1.0f).OnKill([&] { ++kills; });
    Run(1);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensCreatedInCallbacksStartOnTheNextTick) {
    float late = 0.0f;
    Engine::Tween::Tween spawned;
    Tweens::DelayedCall(0.0f, [&] {
        spawned =
            Tweens::To([&] { return late; }, [&](float v) { late = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    // The delayed call fires inside this Tick, and the tween it creates must not receive any of
    // the same 0.5 s; its Elapsed is still exactly 0.
    TweenManager::Tick(0.5f, 0.5f);
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(spawned.Elapsed(), 0.0f);
    TweenManager::Tick(0.5f, 0.5f);
    EXPECT_NEAR(late, 0.5f, 1e-5f);
}

TEST_F(TweenTest, GameTimeAndRealTime) {
    float real = 0.0f;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // The first argument is game time and the second real time. SetUpdate(true) puts a tween on
    // real time, so it goes on while the game stands still.
    TweenManager::Tick(0.0f, 0.5f); // time scale 0
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-5f);
}

TEST_F(TweenTest, PauseAndPlay) {
    auto t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Run(2);
    t.Pause();
    Run(5);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    // Play resumes from 0.2; the 0.5 s that passed during the pause are not made up, so one more
    // frame gives 0.3.
    t.Play();
    Run(1);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
}

TEST_F(TweenTest, LinkedTweenStopsSilentlyWhenItsOwnerGoes) {
    auto owner = std::make_shared<int>(0);
    int callbacks = 0;
    // Two forms of link: an owner whose life is watched without prolonging it, as resetting the
    // only shared_ptr must end the tween, and a predicate that is asked whether to go on.
    auto t = FloatTo(1.0f, 1.0f)
                 .SetLink(owner)
                 .OnUpdate([&] { ++callbacks; })
                 .OnComplete([&] { ++callbacks; })
                 .OnKill([&] { ++callbacks; });
    bool alive = true;
    auto checked = FloatTo(1.0f, 1.0f).SetLink([&] { return alive; }).OnKill([&] { ++callbacks; });
    Run(1);
    // Counted after one living frame. From here nothing may be added, not even by OnKill, unlike
    // with an explicit Kill.
    const int seen = callbacks;
    const float at = value;
    owner.reset();
    alive = false;
    Run(20);
    EXPECT_EQ(callbacks, seen);
    EXPECT_EQ(value, at);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(checked.IsActive());
}

TEST_F(TweenTest, VectorsAndColours) {
    Vector3 position(1, 2, 3);
    Color colour = Color::White();
    Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3(3, 2, 1), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    // Half way, each component has gone half its own distance: x from 1 to 2, z from 3 to 2, y
    // unmoved. Alpha fades along with the three colour channels.
    Run(5);
    EXPECT_TRUE(position == Vector3(2, 2, 2));
    EXPECT_TRUE(colour == Color(0.5f, 0.5f, 0.5f, 0.5f));
    Run(5);
    EXPECT_TRUE(colour == Color::Clear());
}

TEST_F(TweenTest, ShakeWandersAndEndsExactlyAtTheStart) {
    const Vector3 start(1.5f, -2.0f, 0.25f);
    Vector3 position = start;
    float farthest = 0.0f;
    bool movedInZ = false;
    auto t = Tweens::Shake([&] { return position; }, [&](Vector3 v) { position = v; }, 0.5f,
                           Vector3(0.3f, 0.3f, 0.0f), 10)
                 .OnUpdate([&] {
                     farthest = std::max(farthest, (position - start).Magnitude());
                     movedInZ = movedInZ || position.z != start.z;
                 });
    // Thirty frames of 1/60 s cover the 0.5 s duration, so the shake is over afterwards.
    for (int i = 0; i < 30; ++i)
        TweenManager::Tick(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_FALSE(t.IsActive());
    // Exact equality on purpose: a shake that left a tiny remainder would make an object drift
    // when shaken repeatedly.
    EXPECT_EQ(position.x, start.x);
    EXPECT_EQ(position.y, start.y);
    EXPECT_EQ(position.z, start.z);
    EXPECT_GT(farthest, 0.05f);
    // x and y can each be off by up to 0.3 at once, so the farthest point is the corner at 0.3 *
    // sqrt(2), about 0.424. A strength of 0 keeps z still.
    EXPECT_LE(farthest, 0.3f * std::sqrt(2.0f) + 1e-4f);
    EXPECT_FALSE(movedInZ);
}

// A default-made handle refers to no tween. Configuring it, chaining on it, ending it or placing
// it in a sequence must do nothing, so callers need not check a handle first.
TEST_F(TweenTest, EmptyHandlesIgnoreEveryCall) {
    Engine::Tween::Tween none;
    none.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Pause().Play();
    none.Kill(true);
    none.Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0f);
    Tweens::Sequence().Append(none).Join(Engine::Tween::Tween());
}
