/*
 * Checks delivery order and lifetime for subjects, and the handles that end subscriptions.
 * Observers write to a log or a counter, so each expected list shows exactly who received what and
 * when. Many tests act from inside a notification, by publishing, subscribing, disposing or
 * destroying the subject, because that changes the set of observers while it is being walked. The
 * last tests cover the bag that disposes handles together and the wrapping of a disposable object.
 */
#include "Engine/Rx/Subject.h"
#include "Engine/Rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine::Rx;

namespace {

// Records "<observer>:<value>" in delivery order.
struct Log {
    std::vector<std::string> lines;
    // The returned function keeps a pointer to this Log, so the Log must stay in place as long as
    // the subject may publish.
    std::function<void(const int&)> Record(const std::string& who) {
        return [this, who](const int& v) { lines.push_back(who + ":" + std::to_string(v)); };
    }
};

} // namespace

TEST(Subject, DeliversInSubscriptionOrderAndStopsAfterDispose) {
    Subject<int> subject;
    Log log;
    Disposable a = subject.Subscribe(log.Record("a"));
    subject.Subscribe(log.Record("b"));
    subject.OnNext(1);
    a.Dispose();
    // Disposing twice is allowed and must not disturb b, whose own handle was dropped without
    // ending its subscription.
    a.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
    EXPECT_TRUE(subject.HasObservers());
}

TEST(Subject, NestedPublishReachesEveryObserverBeforeReturning) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](const int& v) {
        log.lines.push_back("a:" + std::to_string(v));
        // The check on 1 keeps the nested publish from recursing. The inner round finishes first,
        // so b receives 2 before 1.
        if (v == 1) subject.OnNext(2);
    });
    subject.Subscribe(log.Record("b"));
    subject.OnNext(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST(Subject, ObserverAddedDuringPublishWaitsForTheNextValue) {
    Subject<int> subject;
    Log log;
    bool added = false;
    subject.Subscribe([&](const int& v) {
        log.lines.push_back("a:" + std::to_string(v));
        if (!added) {
            added = true;
            // The new observer misses the 1 being delivered and joins at the end of the order for
            // 2.
            subject.Subscribe(log.Record("late"));
        }
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
}

TEST(Subject, DisposedObserverIsSkippedInTheSameRound) {
    Subject<int> subject;
    Log log;
    // Declared ahead of the subscriptions because the first callback refers to both; they are
    // assigned before anything is published.
    Disposable self, other;
    self = subject.Subscribe([&](const int& v) {
        log.lines.push_back("self:" + std::to_string(v));
        self.Dispose();
        // The round is already under way, yet "other" is passed over while "third" still gets its
        // value.
        other.Dispose();
    });
    other = subject.Subscribe(log.Record("other"));
    subject.Subscribe(log.Record("third"));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"self:1", "third:1", "third:2"}));
}

TEST(Subject, DisposingTheSubjectInsideANotificationStopsTheRound) {
    auto subject = std::make_unique<Subject<int>>();
    Log log;
    subject->Subscribe([&](const int& v) {
        log.lines.push_back("a:" + std::to_string(v));
        // Ends the running round, so b never sees 1, and turns the later OnNext(2) into a no-op.
        subject->Dispose();
    });
    subject->Subscribe(log.Record("b"));
    subject->OnNext(1);
    subject->OnNext(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:1"}));
    EXPECT_FALSE(subject->HasObservers());

    // Destroying the owner while it publishes is harmless too.
    auto owned = std::make_unique<Subject<int>>();
    int calls = 0;
    owned->Subscribe([&](const int&) {
        ++calls;
        // Destroys the subject in the middle of its own publish; the second observer is then not
        // called, which leaves the count at 1.
        owned.reset();
    });
    owned->Subscribe([&](const int&) { ++calls; });
    owned->OnNext(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owned, nullptr);
}

TEST(Subject, HandlesOutliveTheSubject) {
    Disposable handle;
    Observable<int> stream;
    {
        Subject<int> subject;
        stream = subject.AsObservable();
        handle = stream.Subscribe([](const int&) {});
    }
    // The subject is gone by now. The old handle can still be disposed, and the stream still
    // accepts a subscriber and returns a handle for it.
    handle.Dispose();
    int calls = 0;
    Disposable late = stream.Subscribe([&](const int&) { ++calls; });
    late.Dispose();
    EXPECT_EQ(calls, 0);
}

TEST(Subject, CompletionReleasesObserversAndCompletesLateSubscribers) {
    Subject<int> subject;
    int values = 0, completions = 0;
    auto observer = [&](const int&) { ++values; };
    auto completed = [&] { ++completions; };
    subject.Subscribe(observer, completed);
    subject.OnCompleted();
    subject.OnNext(1);
    EXPECT_FALSE(subject.HasObservers());
    // Subscribing after completion calls the completion handler right away, which makes the second
    // of the two completions. The value sent after OnCompleted reached nobody.
    subject.Subscribe(observer, completed);
    EXPECT_EQ(values, 0);
    EXPECT_EQ(completions, 2);
}

TEST(Subject, UnitStreamsTakeArgumentlessHandlers) {
    Subject<Unit> clicks;
    int count = 0;
    clicks.Subscribe([&] { ++count; });
    clicks.OnNext();
    clicks.OnNext(Unit{});
    EXPECT_EQ(count, 2);
}

TEST(CompositeDisposable, DisposesItemsAndEverythingAddedLater) {
    Subject<int> subject;
    int calls = 0;
    CompositeDisposable bag;
    subject.Subscribe([&](const int&) { ++calls; }).AddTo(bag);
    Disposable action = Disposable::Create([&] { ++calls; });
    bag.Add(action);
    EXPECT_EQ(bag.Count(), 2u);

    bag.Clear();
    // Clear disposes the subscription too, but only the action counts its own disposal.
    EXPECT_EQ(calls, 1); // the action ran once
    EXPECT_TRUE(action.IsDisposed());
    subject.OnNext(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(subject.HasObservers());

    subject.Subscribe([&](const int&) { ++calls; }).AddTo(bag); // still open after Clear
    bag.Dispose();
    // A disposed bag keeps nothing: it disposes a newcomer at once, so the action runs here and
    // takes the count from 1 to 11.
    Disposable late = Disposable::Create([&] { calls += 10; }).AddTo(bag);
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(late.IsDisposed());
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposable, WrapsIDisposableOnce) {
    struct Counter : Engine::IDisposable {
        int disposed = 0;
        void Dispose() override { ++disposed; }
    };
    auto counter = std::make_shared<Counter>();
    Disposable handle(counter);
    // Copies share one disposed state, so whichever is disposed first calls the wrapped object and
    // the other does nothing.
    Disposable copy = handle;
    copy.Dispose();
    handle.Dispose();
    EXPECT_EQ(counter->disposed, 1);
    EXPECT_TRUE(Disposable::Empty().IsDisposed());
    Disposable::Empty().Dispose();
}
