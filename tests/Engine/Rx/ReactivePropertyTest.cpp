/*
 * Checks a value holder that passes its current value to each new subscriber and afterwards
 * notifies on changes. The tests cover equal and forced assignments, assignment from inside a
 * notification, and what remains after completion or disposal.
 */
#include "Engine/Rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine::Rx;

TEST(ReactiveProperty, NewSubscriberGetsTheCurrentValueThenOnlyChanges) {
    ReactiveProperty<int> status(3);
    std::vector<int> first, second;
    status.Subscribe([&](const int& v) { first.push_back(v); });
    status.SetValue(3);
    status.SetValue(4);
    status.SetValue(4);
    status.AsObservable().Subscribe([&](const int& v) { second.push_back(v); });
    // An equal value is normally dropped, so the second 4 above reached nobody. Forcing sends it
    // to both subscribers, which gives each list its last 4.
    status.SetValueAndForceNotify(4);
    EXPECT_EQ(first, (std::vector<int>{3, 4, 4}));
    EXPECT_EQ(second, (std::vector<int>{4, 4}));
    EXPECT_EQ(status.Value(), 4);
}

TEST(ReactiveProperty, AssignmentInsideANotificationKeepsEachRoundsValue) {
    // The first subscriber answers 1 with 2, as a controller answers a status with the next one.
    ReactiveProperty<int> status(0);
    std::vector<int> seen;
    status.Subscribe([&](const int& v) {
        if (v == 1) status.SetValue(2);
    });
    status.Subscribe([&](const int& v) { seen.push_back(v); });
    // The nested assignment runs a full round with 2 before the outer round goes on with 1. The
    // second subscriber thus ends on 1 while the property holds 2: the last notification need not
    // match the current value.
    status.SetValue(1);
    EXPECT_EQ(status.Value(), 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 1}));
}

TEST(ReactiveProperty, FirstOnAPropertyTakesTheCurrentValueAndLetsGo) {
    ReactiveProperty<int> value(7);
    std::vector<int> seen;
    int completions = 0;
    value.AsObservable().First().Subscribe([&](const int& v) { seen.push_back(v); }, [&] { ++completions; });
    value.SetValue(8);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(value.HasObservers());
}

TEST(ReactiveProperty, DisposeCompletesSubscribers) {
    ReactiveProperty<int> value(1);
    int values = 0, completions = 0;
    value.Subscribe([&](const int&) { ++values; }, [&] { ++completions; });
    value.Dispose();
    // Disposal ends the notifications but not the storage: the value still changes, and the only
    // value delivered is the one from subscribing.
    value.SetValue(2);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value.Value(), 2);
}
