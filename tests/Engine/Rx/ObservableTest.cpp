/*
 * Pushes values by hand into a subject and checks what comes out of the operators chained onto it.
 * A table covers the operators that keep the element type; separate tests cover type changes and
 * disposal. Beyond the values, the tests watch whether the source still has observers, which shows
 * if a finished or disposed chain let go of it.
 */
#include "Engine/Rx/Subject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine::Rx;

TEST(Observable, Operators) {
    struct Case {
        const char* name;
        std::function<Observable<int>(Observable<int>)> apply;
        std::vector<int> expected;
        // True when the operator itself ends the stream; the subject in this test never completes,
        // so no completion can come from there.
        bool completes;
    };
    const std::vector<int> input{1, 1, 2, 3, 3, 4};
    const Case cases[] = {
        {"Where",
         [](Observable<int> o) { return o.Where([](const int& v) { return v % 2 == 1; }); },
         {1, 1, 3, 3},
         false},
        {"Select",
         [](Observable<int> o) { return o.Select([](const int& v) { return v * 10; }); },
         {10, 10, 20, 30, 30, 40},
         false},
        {"Skip", [](Observable<int> o) { return o.Skip(4); }, {3, 4}, false},
        {"Take", [](Observable<int> o) { return o.Take(3); }, {1, 1, 2}, true},
        {"TakeNone", [](Observable<int> o) { return o.Take(0); }, {}, true},
        {"First", [](Observable<int> o) { return o.First(); }, {1}, true},
        {"Distinct", [](Observable<int> o) { return o.DistinctUntilChanged(); }, {1, 2, 3, 4}, false},
        {"Chain", [](Observable<int> o) { return o.DistinctUntilChanged().Skip(1).Take(2); }, {2, 3}, true},
    };
    for (const Case& c : cases) {
        Subject<int> subject;
        std::vector<int> seen;
        bool completed = false;
        // The returned handle is dropped on purpose: that does not unsubscribe, and the values
        // below still arrive. In "Chain" the input shrinks to 1, 2, 3, 4, then 2, 3, 4, and
        // Take(2) completes on 3.
        c.apply(subject.AsObservable())
            .Subscribe([&](const int& v) { seen.push_back(v); }, [&] { completed = true; });
        for (int v : input)
            subject.OnNext(v);
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_EQ(completed, c.completes) << c.name;
        if (c.completes) {
            EXPECT_FALSE(subject.HasObservers()) << c.name;
        }
    }
}

TEST(Observable, SelectToAnotherTypeAndUnit) {
    Subject<int> subject;
    std::vector<std::string> texts;
    int signals = 0;
    subject.AsObservable()
        .Select<std::string>([](const int& v) { return std::to_string(v); })
        .Subscribe([&](const std::string& s) { texts.push_back(s); });
    subject.AsObservable().AsUnitObservable().Subscribe([&] { ++signals; });
    subject.OnNext(5);
    EXPECT_EQ(texts, (std::vector<std::string>{"5"}));
    EXPECT_EQ(signals, 1);
}

TEST(Observable, DisposingAnOperatorChainReleasesTheSource) {
    Subject<int> subject;
    int calls = 0;
    // Take(5) has passed only one value by the time of Dispose, so the chain is released by the
    // disposal and not by completing.
    Disposable d =
        subject.AsObservable().Where([](const int&) { return true; }).Take(5).Subscribe([&](const int&) {
            ++calls;
        });
    subject.OnNext(1);
    d.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(subject.HasObservers());
    // A default-constructed observable has no source, so subscribing hands back a handle that is
    // already disposed.
    EXPECT_EQ(Observable<int>().Subscribe([&](const int&) { ++calls; }).IsDisposed(), true);
}
