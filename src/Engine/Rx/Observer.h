#pragma once

#include <functional>

namespace Engine::Rx {

// What a stream calls: each value, then at most one completion. Either part may be empty.
template <class T> struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    void OnNext(const T& value) const {
        if (onNext) onNext(value);
    }
    void OnCompleted() const {
        if (onCompleted) onCompleted();
    }
};

} // namespace Engine::Rx
