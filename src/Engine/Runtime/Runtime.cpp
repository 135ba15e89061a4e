/*
 * Drives the frame loop: RunFrame works out the frame's delta, invokes the stage hooks in a fixed
 * order and, on the wall clock, sleeps until the next frame is due. Other systems take part by
 * adding themselves to a stage through Hook. RunFrames, RunSeconds and Run repeat RunFrame until
 * their own limit or a quit request. All of it shares one state object, in which a mutex guards
 * only the queue that Post fills.
 */
#include "Engine/Runtime/Runtime.h"

#include "Engine/Device/Application.h"
#include "Engine/Runtime/Time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <thread>

namespace Engine {

namespace {
using Clock = std::chrono::steady_clock;

struct RuntimeState {
    ClockMode mode = ClockMode::Simulated;
    // Frame time not yet used up by fixed steps, carried from frame to frame.
    double accumulator = 0.0;
    Clock::time_point lastFrame{};
    bool hasLastFrame = false;
    std::array<Delegate<void()>, static_cast<size_t>(FrameStage::Count)> hooks;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
};

// Built on first use, because other source files add their hooks during static initialisation, in
// no set order relative to this one.
RuntimeState& S() {
    static RuntimeState state;
    return state;
}

void Invoke(FrameStage stage) {
    S().hooks[static_cast<size_t>(stage)].Invoke();
}

constexpr int kMaxFixedStepsPerFrame = 8;

// Frame delta: exact on the simulated clock, measured (and capped) on the wall clock.
double NextDelta(RuntimeState& s, Clock::time_point frameStart, int fps) {
    // The nominal length also serves the first wall clock frame, which has no earlier frame to
    // measure from.
    double dt = 1.0 / fps;
    if (s.mode == ClockMode::Wall && s.hasLastFrame)
        dt = std::chrono::duration<double>(frameStart - s.lastFrame).count();
    s.lastFrame = frameStart;
    s.hasLastFrame = true;
    return std::min<double>(dt, Time::MaximumDeltaTime());
}
} // namespace

void Runtime::SetClockMode(ClockMode mode) {
    S().mode = mode;
    // The next frame then takes the nominal delta, so the time around the switch is not measured
    // as one long frame.
    S().hasLastFrame = false;
}
ClockMode Runtime::GetClockMode() {
    return S().mode;
}

Delegate<void()>& Runtime::Hook(FrameStage stage) {
    return S().hooks[static_cast<size_t>(stage)];
}

std::uint64_t Runtime::FixedStepCount() {
    return Time::FixedStepCount();
}

void Runtime::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(S().postMutex);
    S().posted.push_back(std::move(fn));
}

void Runtime::RunPosted() {
    auto& s = S();
    {
        // The queue is swapped out under the lock and run without it, so a posted function may
        // call Post itself; what it adds waits for the next RunPosted.
        std::lock_guard lock(s.postMutex);
        s.running.swap(s.posted);
    }
    for (auto& fn : s.running)
        fn();
    s.running.clear();
}

void Runtime::FixedSteps() {
    auto& s = S();
    float fixed = Time::FixedDeltaTime();
    s.accumulator += Time::DeltaTime();
    int steps = 0;
    // With steps of 0.02, an accumulator of 0.05 gives two steps and keeps 0.01. One of 0.3 stops
    // after eight steps with 0.14 left, which is then cut to 0.02. The small slack absorbs
    // rounding, so a step is not put off for a hair's breadth.
    while (s.accumulator >= fixed - 1e-7 && steps < kMaxFixedStepsPerFrame) {
        s.accumulator -= fixed;
        ++steps;
        Time::BeginFixedStep();
        Invoke(FrameStage::FixedUpdate);
        Time::EndFixedStep(fixed);
        Invoke(FrameStage::FixedStep);
        Time::LeaveFixedStep();
        Invoke(FrameStage::AfterFixedStep);
    }
    // A long stall does not leave a backlog of steps for the frames after it.
    if (steps == kMaxFixedStepsPerFrame) s.accumulator = std::min<double>(s.accumulator, fixed);
}

void Runtime::RunFrame() {
    auto& s = S();
    Clock::time_point frameStart = Clock::now();
    int fps = Application::EffectiveFrameRate();
    Time::BeginFrame(NextDelta(s, frameStart, fps));

    // Stage: input, scene loads, physics.
    Invoke(FrameStage::Input);
    Invoke(FrameStage::InputState);
    Invoke(FrameStage::SceneLoads);
    Invoke(FrameStage::Start);
    FixedSteps();
    // A Start hook must cope with two calls a frame: this one follows the fixed steps and precedes
    // Update.
    Invoke(FrameStage::Start);

    // Stage: game logic.
    Invoke(FrameStage::Update);
    Invoke(FrameStage::Routines);
    Invoke(FrameStage::Timers);
    Invoke(FrameStage::Tweens);
    // This comes after the Routines stage, so a routine started by a posted function runs to its
    // first wait here and is not looked at again until the next frame.
    RunPosted();
    Invoke(FrameStage::Services);
    Invoke(FrameStage::LateUpdate);

    // Stage: end of frame. OnDestroy of an unloaded scene's objects may destroy more.
    Invoke(FrameStage::Destroys);
    Invoke(FrameStage::SceneUnloads);
    Invoke(FrameStage::Destroys);
    Invoke(FrameStage::Render);
    Invoke(FrameStage::FrameEnd);

    // Stage: pacing.
    if (s.mode == ClockMode::Wall) {
        // Counted from the frame's start, so the work done is part of the interval: at 50 fps, a
        // frame that took 5 ms sleeps about 15 ms more. A late frame does not sleep.
        auto target = frameStart +
                      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(target);
    }
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !Application::IsQuitRequested(); ++i)
        RunFrame();
}

void Runtime::RunSeconds(float seconds) {
    // Seconds arrive as floats: allow for their rounding, not for a whole frame.
    double end = Time::UnscaledTimeAsDouble() + seconds - 1e-5;
    // 0.1f is slightly above 0.1, so on a clock advancing 0.01 a frame an exact comparison could
    // ask for an eleventh frame; the allowance ends it after ten.
    while (Time::UnscaledTimeAsDouble() < end && !Application::IsQuitRequested())
        RunFrame();
}

// An empty `keepRunning` means running until a quit is requested.
void Runtime::Run(const std::function<bool()>& keepRunning) {
    while (!Application::IsQuitRequested() && (!keepRunning || keepRunning()))
        RunFrame();
}

// Scenes go first, so that functions posted while they are torn down are dropped with the rest of
// the queue. The clock mode and the hooks stay, as the hooks added at static initialisation would
// not be added again.
void Runtime::Reset() {
    auto& s = S();
    Invoke(FrameStage::ResetScenes);
    {
        std::lock_guard lock(s.postMutex);
        s.posted.clear();
    }
    Invoke(FrameStage::Reset);
    s.accumulator = 0.0;
    s.hasLastFrame = false;
    Time::Restart();
}

} // namespace Engine
