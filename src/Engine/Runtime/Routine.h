#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Component;

// Identifies a started routine so that it can be stopped; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A routine that waits across frames: a C++20 coroutine that co_awaits NextFrame, WaitForSeconds,
// WaitForSecondsRealtime, WaitForFixedUpdate, WaitUntil, WaitWhile or another Routine.
class Routine {
public:
    enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedStep, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;
        std::int64_t suspendFrame = 0;
        std::uint64_t fixedStepsAtSuspend = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it as a step of the awaiting one.
    bool await_ready() const noexcept { return !_handle; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of game time: follows the time scale.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of real time: ignores the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// NOTE: GCC 12 can destroy a co_await temporary's captures twice; capture references or plain
// values here, not owners such as shared_ptr (a Task is awaited directly instead).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Drives every started routine, from the frame loop's routine stages. A routine ends with its owner
// (a behaviour): when it is destroyed, or stopped on the way out.
class RoutineRunner {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    // Resumes the routines whose wait is over: once per frame and after each fixed step.
    static void Tick(bool afterFixedStep);
    static std::size_t Count();
    static void Reset();
};

} // namespace Engine
