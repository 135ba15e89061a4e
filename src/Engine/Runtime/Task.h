#pragma once

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/Runtime.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

// Work that finishes later with a value: a coroutine that co_returns it, or the task of a
// TaskCompletionSource completed by a callback. Awaiting tasks resume on the main thread in the next
// frame's services stage; an awaiting routine resumes from the frame loop once the result is there.
template <class T> class Task {
public:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> continuation;
        std::vector<std::function<void(const T&)>> callbacks;

        void Complete(T v) {
            if (value) return; // the first result stands
            value = std::move(v);
            auto waiting = std::move(callbacks);
            callbacks.clear();
            for (auto& cb : waiting)
                cb(*value);
            if (auto h = std::exchange(continuation, {})) Runtime::Post([h] { h.resume(); });
        }
    };

    struct promise_type {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_value(T v) { state->Complete(std::move(v)); }
        void unhandled_exception() { Debug::ForceError("A task ended with an exception"); }
    };

    Task() : _state(std::make_shared<State>()) {}
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsDone() const { return _state->value.has_value(); }
    // Only valid once IsDone().
    const T& Result() const { return *_state->value; }
    // Runs fn with the result, at once when it is already there.
    void Then(std::function<void(const T&)> fn) const {
        if (!fn) return;
        if (IsDone())
            fn(*_state->value);
        else
            _state->callbacks.push_back(std::move(fn));
    }

    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const { _state->continuation = h; }
    // Routines stay with the routine runner, which polls for the result.
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().until = [state = _state] { return state->value.has_value(); };
    }
    T await_resume() const { return *_state->value; }

private:
    std::shared_ptr<State> _state;
};

// Completes a task from a callback (an SDK's answer, a dialog's choice). Call on the main thread.
template <class T> class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<typename Task<T>::State>()) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    void SetResult(T value) const { _state->Complete(std::move(value)); }
    bool IsDone() const { return _state->value.has_value(); }

private:
    std::shared_ptr<typename Task<T>::State> _state;
};

} // namespace Engine
