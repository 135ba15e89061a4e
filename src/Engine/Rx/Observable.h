/*
 * Builds push streams from sources and chains of operators. Operators return a new Observable made
 * by Create, usually around a copy of the handle they were called on, so building a chain
 * subscribes to nothing. Subscribe then runs from the last operator up to the source, while values
 * and completion come back down through the nested observers. State such as Skip's counter is
 * created inside the subscribe function, so two subscribers of one Observable do not disturb each
 * other.
 */
#pragma once

#include "Engine/Rx/Disposable.h"
#include "Engine/Rx/Observer.h"
#include "Engine/Rx/Unit.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Engine::Rx {

// A shared, cheaply copied handle to a stream. Subscribing returns the handle that ends the
// subscription. An empty Observable never calls its observers. Values are delivered synchronously on
// the thread that publishes them (the main thread).
template <class T> class Observable {
public:
    class Source {
    public:
        virtual ~Source() = default;
        virtual Disposable Subscribe(Observer<T> observer) const = 0;
    };
    using SubscribeFunction = std::function<Disposable(Observer<T>)>;

    Observable() = default;
    explicit Observable(std::shared_ptr<const Source> source) : _source(std::move(source)) {}

    // A stream whose every subscription runs `subscribe`.
    static Observable Create(SubscribeFunction subscribe);

    Disposable Subscribe(Observer<T> observer) const {
        // A local reference keeps the source alive if a subscriber drops the handle it came from.
        auto source = _source;
        if (!source) return Disposable::Empty();
        return source->Subscribe(std::move(observer));
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }
    // Lets listeners of a Unit stream omit the parameter. An empty function becomes an observer
    // with no onNext, because wrapping it would call an empty std::function and throw on the first
    // value.
    Disposable Subscribe(std::function<void()> onNext) const requires std::same_as<T, Unit> {
        if (!onNext) return Subscribe(Observer<T>{});
        return Subscribe(Observer<T>{[onNext = std::move(onNext)](const Unit&) { onNext(); }, {}});
    }

    Observable Where(std::function<bool(const T&)> predicate) const;
    // Select<U>(fn) converts to U; Select(fn) takes the result type of fn.
    template <class U = void, class F> auto Select(F selector) const;
    Observable Skip(int count) const;
    // The first `count` values, then completion; the upstream subscription ends at once.
    Observable Take(int count) const;
    Observable First() const { return Take(1); }
    // Drops a value equal (operator==) to the one delivered before it.
    Observable DistinctUntilChanged() const;
    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

    explicit operator bool() const { return _source != nullptr; }

private:
    std::shared_ptr<const Source> _source;
};

template <class T> Observable<T> Observable<T>::Create(SubscribeFunction subscribe) {
    class FunctionSource final : public Source {
    public:
        explicit FunctionSource(SubscribeFunction fn) : _fn(std::move(fn)) {}
        Disposable Subscribe(Observer<T> observer) const override {
            // Without a function the observer is dropped: it gets neither values nor a completion.
            return _fn ? _fn(std::move(observer)) : Disposable::Empty();
        }

    private:
        SubscribeFunction _fn;
    };
    return Observable(std::make_shared<FunctionSource>(std::move(subscribe)));
}

template <class T> Observable<T> Observable<T>::Where(std::function<bool(const T&)> predicate) const {
    return Create([self = *this, predicate = std::move(predicate)](Observer<T> down) {
        // Copied before `down` is moved into the value lambda below; read afterwards, the callback
        // could be empty and completion would be lost. Select, Skip and DistinctUntilChanged do
        // the same.
        auto onCompleted = down.onCompleted;
        return self.Subscribe(Observer<T>{[down = std::move(down), predicate](const T& value) {
                                              // An empty predicate lets every value through.
                                              if (!predicate || predicate(value)) down.OnNext(value);
                                          },
                                          std::move(onCompleted)});
    });
}

// U left as void means the result type is deduced and decayed: on an Observable<int>, a selector
// returning const float& gives Observable<float>. Naming U converts each result to it explicitly.
template <class T> template <class U, class F> auto Observable<T>::Select(F selector) const {
    using R = std::conditional_t<std::is_void_v<U>, std::decay_t<std::invoke_result_t<F&, const T&>>, U>;
    return Observable<R>::Create([self = *this, selector = std::move(selector)](Observer<R> down) {
        auto onCompleted = down.onCompleted;
        // The lambda is mutable so that a selector with a non-const call operator can be used.
        return self.Subscribe(Observer<T>{
            [down = std::move(down), selector](const T& value) mutable { down.OnNext(R(selector(value))); },
            std::move(onCompleted)});
    });
}

template <class T> Observable<T> Observable<T>::Skip(int count) const {
    return Create([self = *this, count](Observer<T> down) {
        // Held by pointer so that copies of the observer count down together. Skip(2) on 1, 2, 3
        // goes from 2 to 1 to 0, then delivers 3. A count of zero or less skips nothing.
        auto left = std::make_shared<int>(count);
        auto onCompleted = down.onCompleted;
        return self.Subscribe(Observer<T>{[down = std::move(down), left](const T& value) {
                                              if (*left > 0) {
                                                  --*left;
                                                  return;
                                              }
                                              down.OnNext(value);
                                          },
                                          std::move(onCompleted)});
    });
}

template <class T> Observable<T> Observable<T>::Take(int count) const {
    // Completes inside Subscribe, without ever subscribing upstream.
    if (count <= 0) {
        return Create([](Observer<T> down) {
            down.OnCompleted();
            return Disposable::Empty();
        });
    }
    return Create([self = *this, count](Observer<T> down) {
        struct State {
            int left = 0;
            bool done = false;
            Disposable upstream;
        };
        auto state = std::make_shared<State>();
        state->left = count;
        Disposable upstream = self.Subscribe(Observer<T>{[state, down](const T& value) {
                                                             if (state->done) return;
                                                             const bool last = --state->left <= 0;
                                                             // Set before delivery, so a value published from
                                                             // inside the last onNext is ignored. Take(2) on 5,
                                                             // 6, 7 leaves 1 after 5; 6 brings it to 0, is
                                                             // delivered, and completion follows.
                                                             if (last) state->done = true;
                                                             down.OnNext(value);
                                                             if (!last) return;
                                                             down.OnCompleted();
                                                             // Does nothing while self.Subscribe is still
                                                             // running, since the upstream handle is not stored
                                                             // yet; the check after that call covers this case.
                                                             state->upstream.Dispose();
                                                         },
                                                         [state, down] {
                                                             // Reached when upstream ends before `count` values
                                                             // have arrived. The flag keeps completion from being
                                                             // sent twice.
                                                             if (state->done) return;
                                                             state->done = true;
                                                             down.OnCompleted();
                                                         }});
        // A source that replays its current value may have finished us inside Subscribe.
        state->upstream = upstream;
        // With First() on a ReactiveProperty, the current value sets `done` before the handle
        // exists, so the upstream subscription is ended here.
        if (state->done) upstream.Dispose();
        // Disposing early stops delivery without completing the observer. The flag also blocks
        // values that upstream may still send.
        return Disposable::Create([state] {
            state->done = true;
            state->upstream.Dispose();
        });
    });
}

template <class T> Observable<T> Observable<T>::DistinctUntilChanged() const {
    return Create([self = *this](Observer<T> down) {
        // Empty until the first value, so that one always passes, even if it equals T{}. The
        // sequence 1, 1, 2, 1 comes out as 1, 2, 1, because only neighbours are compared.
        auto last = std::make_shared<std::optional<T>>();
        auto onCompleted = down.onCompleted;
        return self.Subscribe(Observer<T>{[down = std::move(down), last](const T& value) {
                                              if (*last && **last == value) return;
                                              *last = value;
                                              // Delivered after `last` is updated, so a value
                                              // published from inside this call is compared with
                                              // the one being delivered.
                                              down.OnNext(value);
                                          },
                                          std::move(onCompleted)});
    });
}

} // namespace Engine::Rx
