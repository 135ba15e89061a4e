#pragma once

#include "Engine/Core/Delegate.h"

#include <cstdint>
#include <functional>

namespace Engine {

enum class ClockMode {
    Wall,     // the game: real time, frames paced to the target frame rate
    Simulated // tests and headless runs: each frame advances exactly 1/frame-rate, no sleeping
};

// The stages of a frame, in order, and two that are not: Reset runs ResetScenes, then Reset.
// Each system hooks itself into its stage; the frame loop knows none of them.
enum class FrameStage {
    Input,          // platform events into input
    InputState,     // the input state of this frame
    SceneLoads,     // pending scene loads
    Start,          // Start of new behaviours (before and after the fixed steps)
    FixedUpdate,    // each fixed step: FixedUpdate
    FixedStep,      // each fixed step: the physics step and its callbacks
    AfterFixedStep, // each fixed step: what waits for the fixed step (routines)
    Update,
    Routines,
    Timers,
    Tweens,
    Services, // web requests and platform services, after the posted functions
    LateUpdate,
    Destroys,     // pending destroys (runs again after the unloads)
    SceneUnloads, // pending scene unloads
    Render,       // after the frame's changes are done
    FrameEnd,     // after render
    ResetScenes,  // Reset: every scene and object
    Reset,        // Reset: every system's state
    Count
};

// The frame loop: the clock, the stages and frame pacing.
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

    static Delegate<void()>& Hook(FrameStage stage);
    static Delegate<void()>& OnInput() { return Hook(FrameStage::Input); }
    static Delegate<void()>& OnFixedStep() { return Hook(FrameStage::FixedStep); }
    static Delegate<void()>& OnServices() { return Hook(FrameStage::Services); }
    static Delegate<void()>& OnRender() { return Hook(FrameStage::Render); }
    static Delegate<void()>& OnFrameEnd() { return Hook(FrameStage::FrameEnd); }
    static Delegate<void()>& OnReset() { return Hook(FrameStage::Reset); }

    // Runs fn on the main thread in the services stage of the next frame. Safe from any thread.
    static void Post(std::function<void()> fn);

    // Destroys every scene and object and clears routines, timers and tweens; time restarts.
    static void Reset();

    static std::uint64_t FixedStepCount();

private:
    static void FixedSteps();
    static void RunPosted();
};

} // namespace Engine
