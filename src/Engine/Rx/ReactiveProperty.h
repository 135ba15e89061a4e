#pragma once

#include "Engine/Core/Assert.h"
#include "Engine/Rx/Disposable.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/SubjectCore.h"

#include <memory>
#include <utility>

namespace Engine::Rx {

// A value that publishes its changes. A new subscriber receives the current value at once; then every
// change, synchronously inside the assignment. Assigning a value equal (operator==) to the current one
// publishes nothing. Publishing follows the rules of Subject.
template <class T> class ReactiveProperty {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : _core(std::make_shared<Detail::SubjectCore<T>>(true)), _observable(_core->MakeObservable()) {
        _core->SetCurrent(std::move(initial));
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&& other) noexcept {
        if (this != &other) {
            Release();
            _core = std::move(other._core);
            _observable = std::move(other._observable);
        }
        return *this;
    }
    // Destroying the property releases its subscribers without completing them.
    ~ReactiveProperty() { Release(); }

    const T& Value() const {
        INKGUARD_ASSERT(_core, "ReactiveProperty used after being moved from");
        return *_core->Current();
    }

    void SetValue(T value) {
        if (!_core || *_core->Current() == value) return;
        SetValueAndForceNotify(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        auto core = _core; // a subscriber may destroy this property while it is notified
        if (!core) return;
        core->SetCurrent(value);
        // Publishes its own copy, so a subscriber that assigns again does not change the value the
        // later subscribers of this round receive.
        core->OnNext(value);
    }

    Observable<T> AsObservable() const { return _observable; }
    template <class... Args> Disposable Subscribe(Args&&... args) const {
        return _observable.Subscribe(std::forward<Args>(args)...);
    }
    bool HasObservers() const { return _core && _core->HasObservers(); }

    // Completes and releases the subscribers; the value can still be read and set, but nothing more
    // is published.
    void Dispose() {
        if (auto core = _core) core->OnCompleted();
    }

private:
    void Release() {
        if (auto core = _core) core->Dispose();
    }

    std::shared_ptr<Detail::SubjectCore<T>> _core;
    Observable<T> _observable;
};

} // namespace Engine::Rx
