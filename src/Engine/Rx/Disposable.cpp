/*
 * Implements a release-once handle on a shared State, which holds the action and a flag. A handle
 * without a State reports itself disposed and ignores Dispose.
 */
#include "Engine/Rx/Disposable.h"

#include "Engine/Scene/Behaviour.h"

#include <utility>

namespace Engine::Rx {

struct Disposable::State {
    std::function<void()> action;
    bool disposed = false;
};

Disposable::Disposable(std::shared_ptr<IDisposable> target) {
    if (!target) return;
    _state = std::make_shared<State>();
    _state->action = [target = std::move(target)] { target->Dispose(); };
}

Disposable Disposable::Create(std::function<void()> action) {
    Disposable d;
    d._state = std::make_shared<State>();
    d._state->action = std::move(action);
    return d;
}

void Disposable::Dispose() const {
    if (!_state || _state->disposed) return;
    _state->disposed = true;
    // Moved out first: the action may dispose this handle again or drop the last copy of it.
    auto action = std::move(_state->action);
    _state->action = nullptr;
    if (action) action();
}

bool Disposable::IsDisposed() const {
    return !_state || _state->disposed;
}

namespace {
// Lets a Behaviour own the handle through IDisposable. It holds a copy sharing the same State, so
// if the subscription was ended earlier, the owner's later Dispose does nothing.
struct OwnedDisposable final : IDisposable {
    explicit OwnedDisposable(Disposable d) : disposable(std::move(d)) {}
    void Dispose() override { disposable.Dispose(); }
    Disposable disposable;
};
} // namespace

Disposable Disposable::AddTo(Behaviour* owner) const {
    if (!owner) {
        // With no owner to end it, the subscription is released at once.
        Dispose();
        return *this;
    }
    owner->AddOwned(std::make_shared<OwnedDisposable>(*this));
    return *this;
}

} // namespace Engine::Rx
