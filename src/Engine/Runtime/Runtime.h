#pragma once

#include "Engine/Core/Delegate.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Behaviour;
class Component;
class Object;

enum class ClockMode {
    Wall,     // the game: real time, frames paced to the target frame rate
    Simulated // tests and headless runs: each frame advances exactly 1/frame-rate, no sleeping
};

// The frame loop. One frame: input; pending scene loads; Start; fixed steps (FixedUpdate, physics,
// contact callbacks); Start; Update; routines, timers, tweens, services; LateUpdate; destroys and
// unloads; render; pacing.
class Runtime {
public:
    static void SetClockMode(ClockMode mode);
    static ClockMode GetClockMode();

    static void RunFrame();
    static void RunFrames(int count);
    // Simulated clock: runs frames until the given seconds of unscaled time have passed.
    static void RunSeconds(float seconds);
    // Runs until the predicate says stop or a quit is requested.
    static void Run(const std::function<bool()>& keepRunning);

    // Hooks for the platform parts.
    static Delegate<void()>& OnInput();     // start of frame: events into input
    static Delegate<void()>& OnFixedStep(); // after FixedUpdate: the physics step and its callbacks
    static Delegate<void()>& OnServices();  // after routines: web requests and platform services
    static Delegate<void()>& OnRender();    // after the frame's changes are done
    static Delegate<void()>& OnFrameEnd();  // after render

    // Runs fn on the main thread in the services stage of the next frame. Safe from any thread.
    static void Post(std::function<void()> fn);

    // Destroys every scene and object and clears routines, timers and tweens; time restarts.
    static void Reset();

    static std::uint64_t FixedStepCount();

    // Engine internals.
    static void RegisterAwoken(Behaviour* behaviour);
    static void Forget(Behaviour* behaviour);
    static void QueueDestroy(Object* object, float delay);
    static bool IsAwakeSuspended();
    static void SuspendAwake(bool suspend);
    static void Awaken(Component* component);

private:
    static void StartPending();
    static void FixedSteps();
    static void ProcessDestroys();
};

} // namespace Engine
