#pragma once

#include "Engine/Rx/Disposable.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/SubjectCore.h"
#include "Engine/Rx/Unit.h"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace Engine::Rx {

// A stream that its owner publishes to by hand. Each value goes synchronously to the observers
// subscribed when it is published, in the order they subscribed. Subscribers may publish, subscribe,
// dispose subscriptions or dispose or destroy the subject from inside a notification. Subscriptions
// and observables taken from it do not keep it alive: once the subject is gone they are inert.
template <class T> class Subject {
public:
    Subject()
        : _core(std::make_shared<Detail::SubjectCore<T>>(false)), _observable(_core->MakeObservable()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&& other) noexcept {
        if (this != &other) {
            Dispose();
            _core = std::move(other._core);
            _observable = std::move(other._observable);
        }
        return *this;
    }
    // Destroying the subject releases its observers, also in the middle of a publish.
    ~Subject() { Dispose(); }

    void OnNext(const T& value) {
        // A local reference: a subscriber may destroy this subject while the value is delivered.
        if (auto core = _core) core->OnNext(value);
    }
    void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }
    // Completes every observer and releases them; later values are ignored and later subscribers
    // complete at once.
    void OnCompleted() {
        if (auto core = _core) core->OnCompleted();
    }
    // Releases every observer without completing them; later values and subscriptions are ignored.
    void Dispose() {
        if (auto core = _core) core->Dispose();
    }

    Observable<T> AsObservable() const { return _observable; }
    template <class... Args> Disposable Subscribe(Args&&... args) const {
        return _observable.Subscribe(std::forward<Args>(args)...);
    }
    bool HasObservers() const { return _core && _core->HasObservers(); }

private:
    std::shared_ptr<Detail::SubjectCore<T>> _core;
    Observable<T> _observable;
};

} // namespace Engine::Rx
