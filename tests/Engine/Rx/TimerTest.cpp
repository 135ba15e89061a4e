/*
 * Drives timers with hand-fed time steps, so no test waits for a real clock. Subscribing to a
 * timer queues an entry in a shared scheduler, and each Tick takes a scaled and an unscaled step
 * and fires the entries that have come due. The count of pending entries shows whether fired and
 * cancelled timers leave the queue. Since the scheduler is global, the fixture resets it around
 * each test.
 */
#include "Engine/Rx/Timer.h"
#include "Engine/Rx/CompositeDisposable.h"
#include "Engine/Rx/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine::Rx;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Reset(); }
    // Timers left pending hold references to locals of the finished test, so they must go before
    // another test ticks.
    void TearDown() override { Scheduler::Reset(); }
};

} // namespace

TEST_F(TimerTest, FiresOnceAfterItsDelayThenCompletes) {
    int fired = 0, completed = 0;
    Timer(0.5f).Subscribe([&](const Unit&) { ++fired; }, [&] { ++completed; });
    EXPECT_EQ(Scheduler::PendingCount(), 1u);
    // 24 steps reach only 0.48 s, short of the 0.5 s delay.
    for (int i = 0; i < 24; ++i)
        Scheduler::Tick(0.02f, 0.02f);
    EXPECT_EQ(fired, 0);
    Scheduler::Tick(0.02f, 0.02f); // 25 float steps of 0.02 sum to just under 0.5
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completed, 1);
    for (int i = 0; i < 50; ++i)
        Scheduler::Tick(0.02f, 0.02f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(TimerTest, ZeroSecondsFiresOnTheNextTick) {
    int fired = 0;
    Timer(0.0f).Subscribe([&] { ++fired; });
    Timer(-1.0f).Subscribe([&] { ++fired; });
    EXPECT_EQ(fired, 0);
    // A zero or negative delay still does not fire inside Subscribe; it waits for a Tick, and even
    // one of zero length will do.
    Scheduler::Tick(0.0f, 0.0f);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, DisposingCancelsAndFreesTheSlot) {
    int fired = 0;
    CompositeDisposable bag;
    Timer(1.0f).Subscribe([&] { ++fired; }).AddTo(bag);
    Disposable other = Timer(1.0f).Subscribe([&] { ++fired; });
    EXPECT_EQ(Scheduler::PendingCount(), 2u);
    bag.Dispose();
    EXPECT_EQ(Scheduler::PendingCount(), 1u);
    // Long enough for both timers, so a count of 1 proves the bag cancelled the first.
    Scheduler::Tick(2.0f, 2.0f);
    EXPECT_EQ(fired, 1);
    other.Dispose(); // after firing: harmless
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(TimerTest, GameTimeFollowsTheScaledDeltaAndRealtimeTheUnscaled) {
    struct Case {
        const char* name;
        float scaled, unscaled;
        bool gameFires, realFires;
    };
    // Each timer is due at 1 s on its own clock. In "fast forward" the scaled step of 2.0 fires
    // the game timer, while the unscaled 0.5 leaves the realtime one waiting.
    const Case cases[] = {
        {"paused game", 0.0f, 1.0f, false, true},
        {"slow motion", 0.5f, 1.0f, false, true},
        {"fast forward", 2.0f, 0.5f, true, false},
        {"normal", 1.0f, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        // Drops what the previous case left unfired, such as the game timer of "paused game",
        // whose callback refers to a local of that ended iteration.
        Scheduler::Reset();
        bool game = false, real = false;
        Timer(1.0f).Subscribe([&] { game = true; });
        TimerRealtime(1.0f).Subscribe([&] { real = true; });
        Scheduler::Tick(c.scaled, c.unscaled);
        EXPECT_EQ(game, c.gameFires) << c.name;
        EXPECT_EQ(real, c.realFires) << c.name;
    }
}

TEST_F(TimerTest, CallbacksMayScheduleCancelOrResetSafely) {
    std::vector<std::string> log;
    Disposable victim;
    Timer(0.1f).Subscribe([&] {
        log.push_back("first");
        victim.Dispose(); // due in the same Tick, not yet run
        // A timer created while a Tick is running waits for the next one, even with no delay.
        Timer(0.0f).Subscribe([&] { log.push_back("scheduled inside"); });
    });
    victim = Timer(0.2f).Subscribe([&] { log.push_back("victim"); });
    // One step of 1 s makes both timers due. The one at 0.1 s runs first and cancels the one at
    // 0.2 s.
    Scheduler::Tick(1.0f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Scheduler::Tick(0.0f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "scheduled inside"}));

    Timer(0.0f).Subscribe([&] {
        log.push_back("reset");
        // Also discards the timer below, which is due in this same Tick.
        Scheduler::Reset();
    });
    Timer(0.0f).Subscribe([&] { log.push_back("dropped"); });
    Scheduler::Tick(0.0f, 0.0f);
    EXPECT_EQ(log.back(), "reset");
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(TimerTest, AnObserverDisposedWhileFiringIsNotCompleted) {
    int completed = 0;
    Disposable d;
    // The handle is disposed while the value is being delivered, which suppresses the completion
    // that would normally follow it.
    d = Timer(0.0f).Subscribe([&](const Unit&) { d.Dispose(); }, [&] { ++completed; });
    Scheduler::Tick(0.0f, 0.0f);
    EXPECT_EQ(completed, 0);
}
