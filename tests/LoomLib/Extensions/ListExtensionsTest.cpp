/*
 * Checks vector helpers that treat a list as a queue or a stack, and helpers that pick or order
 * elements at random. The random ones are judged over many runs: nothing may be lost, and each
 * possible outcome has to turn up.
 */
#include "LoomLib/Extensions/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using LoomLib::Extensions::ListExtensions;

TEST(ListExtensionsTest, QueueAndStackOperations) {
    std::vector<std::string> list{"b", "c"};
    ListExtensions::Unshift(list, std::string("a"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ListExtensions::Front(list), "a");
    EXPECT_EQ(ListExtensions::Last(list), "c");
    EXPECT_EQ(ListExtensions::Shift(list), "a");
    EXPECT_EQ(ListExtensions::Pop(list), "c");
    EXPECT_EQ(list, std::vector<std::string>{"b"});
    EXPECT_FALSE(ListExtensions::Empty(list));
    ListExtensions::Pop(list);
    EXPECT_TRUE(ListExtensions::Empty(list));
}

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    std::vector<int> one{7};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // A fixed seed starts the engine's random sequence at the same place in each test run.
    Engine::Random::InitState(1234);
    std::set<std::vector<int>> seen;
    for (int run = 0; run < 300; ++run) {
        std::vector<int> list{1, 2, 3};
        ListExtensions::Shuffle(list);
        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    // Three distinct elements have 3! = 6 orders, so a shuffle that could not reach one of them
    // would leave the set short.
    EXPECT_EQ(seen.size(), 6u);

    std::set<int> picked;
    for (int run = 0; run < 200; ++run)
        picked.insert(ListExtensions::RandomOne(std::vector<int>{4, 5, 6}));
    EXPECT_EQ(picked, (std::set<int>{4, 5, 6}));
}
