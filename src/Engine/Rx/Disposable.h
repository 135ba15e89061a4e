#pragma once

#include "Engine/Core/IDisposable.h"

#include <functional>
#include <memory>

namespace Engine {
class Behaviour;
}

namespace Engine::Rx {

class CompositeDisposable;

// A shared handle to something that can be released: a subscription, a timer, an IDisposable.
// Copies share one state, so disposing through any copy releases it once. An empty handle is valid.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<IDisposable> target);

    static Disposable Create(std::function<void()> action);
    static Disposable Empty() { return {}; }

    // Runs the release the first time; later calls do nothing.
    void Dispose() const;
    // True once disposed through any copy, and for an empty handle.
    bool IsDisposed() const;

    // Hands the subscription to a bag that ends it with its owner; returns this handle.
    Disposable AddTo(CompositeDisposable& bag) const;
    // Ties the subscription to a scene component: it ends when the component is destroyed.
    Disposable AddTo(Behaviour* owner) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace Engine::Rx
