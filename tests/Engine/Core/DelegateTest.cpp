#include "Engine/Core/Delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Delegate;

TEST(Delegate, ChangesDuringAnInvocation) {
    Delegate<void(int)> d;
    std::vector<std::string> log;
    Delegate<void(int)>::Token second = 0;
    d += [&](int v) {
        log.push_back("first " + std::to_string(v));
        d -= second; // not called again, not even this round
        d += [&](int w) { log.push_back("late " + std::to_string(w)); }; // from the next round on
    };
    second = d += [&](int v) { log.push_back("second " + std::to_string(v)); };
    d.Invoke(1);
    d.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    d.Clear();
    d.Invoke(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(d.Empty());
}

TEST(Delegate, AHandlerMayRemoveItselfAndStillUseWhatItHolds) {
    // Removed by its token or by clearing, the running handler's own state stays valid to its end.
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "Clear" : "-=");
        Delegate<void()> d;
        std::vector<std::string> log;
        Delegate<void()>::Token self = 0;
        self = d += [&, held = std::string(64, 'x')] {
            if (clear)
                d.Clear();
            else
                d -= self;
            log.push_back(held);
        };
        d.Invoke();
        d.Invoke();
        EXPECT_EQ(log, (std::vector<std::string>{std::string(64, 'x')}));
        EXPECT_EQ(d.Count(), 0u);
    }
}
