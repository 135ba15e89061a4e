#include "Engine/Runtime/Runtime.h"

#include "Engine/Content/Detail/SceneBuilder.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Rx/Scheduler.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/TweenManager.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace Engine {

namespace {
using Clock = std::chrono::steady_clock;

struct DestroyEntry {
    Object* object;
    std::shared_ptr<LifeToken> life;
    double due;
};

struct RuntimeState {
    ClockMode mode = ClockMode::Simulated;
    std::vector<Behaviour*> behaviours;
    std::vector<Behaviour*> pendingStart;
    bool needsCompact = false;
    std::vector<DestroyEntry> destroyQueue;
    std::vector<DestroyEntry> delayed;
    int suspendAwake = 0;
    double accumulator = 0.0;
    std::uint64_t fixedSteps = 0;
    Clock::time_point lastFrame{};
    bool hasLastFrame = false;
    Delegate<void()> onInput, onFixedStep, onServices, onRender, onFrameEnd;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
};

RuntimeState& S() {
    static RuntimeState state;
    return state;
}

constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

void Runtime::SetClockMode(ClockMode mode) {
    S().mode = mode;
    S().hasLastFrame = false;
}
ClockMode Runtime::GetClockMode() {
    return S().mode;
}

Delegate<void()>& Runtime::OnInput() {
    return S().onInput;
}
Delegate<void()>& Runtime::OnFixedStep() {
    return S().onFixedStep;
}
Delegate<void()>& Runtime::OnServices() {
    return S().onServices;
}
Delegate<void()>& Runtime::OnRender() {
    return S().onRender;
}
Delegate<void()>& Runtime::OnFrameEnd() {
    return S().onFrameEnd;
}
std::uint64_t Runtime::FixedStepCount() {
    return S().fixedSteps;
}

void Runtime::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(S().postMutex);
    S().posted.push_back(std::move(fn));
}

void Runtime::RegisterAwoken(Behaviour* b) {
    auto& s = S();
    b->_updateSlot = static_cast<int>(s.behaviours.size());
    s.behaviours.push_back(b);
    if (!b->_started) s.pendingStart.push_back(b);
}

void Runtime::Forget(Behaviour* b) {
    auto& s = S();
    int slot = b->_updateSlot;
    if (slot >= 0 && slot < static_cast<int>(s.behaviours.size()) && s.behaviours[slot] == b) {
        s.behaviours[slot] = nullptr;
        s.needsCompact = true;
    }
    b->_updateSlot = -1;
    if (!b->_started)
        for (auto& p : s.pendingStart)
            if (p == b) p = nullptr;
}

bool Runtime::IsAwakeSuspended() {
    return S().suspendAwake > 0;
}
void Runtime::SuspendAwake(bool suspend) {
    S().suspendAwake += suspend ? 1 : -1;
}

void Runtime::Awaken(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!c->_awoken) {
        c->_awoken = true;
        if (b) {
            RegisterAwoken(b);
            b->Awake();
        }
    }
    if (b && b->_enabled && !b->_enabledCalled && !b->IsDestroying() && b->GetSceneObject() &&
        b->GetSceneObject()->ActiveInHierarchy()) {
        b->_enabledCalled = true;
        b->OnEnable();
    }
}

void Runtime::QueueDestroy(Object* object, float delay) {
    auto& s = S();
    if (dynamic_cast<Transform*>(object)) {
        Debug::ForceError("Destroying a Transform is not allowed; destroy its scene object instead");
        object->_destroying = false;
        return;
    }
    DestroyEntry entry{object, object->Life(), Time::GameTimeAsDouble() + delay};
    if (delay > 0.0f)
        s.delayed.push_back(std::move(entry));
    else
        s.destroyQueue.push_back(std::move(entry));
}

void Runtime::StartPending() {
    auto& s = S();
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Behaviour* b = s.pendingStart[i];
        if (!b || !b->IsActiveAndEnabled()) continue;
        s.pendingStart[i] = nullptr;
        b->_started = true;
        b->Start();
    }
    std::erase(s.pendingStart, nullptr);
}

void Runtime::FixedSteps() {
    auto& s = S();
    float fixed = Time::FixedDeltaTime();
    s.accumulator += Time::DeltaTime();
    int steps = 0;
    while (s.accumulator >= fixed - 1e-7 && steps < kMaxFixedStepsPerFrame) {
        s.accumulator -= fixed;
        ++steps;
        Time::_inFixedStep = true;
        for (size_t i = 0; i < s.behaviours.size(); ++i) {
            Behaviour* b = s.behaviours[i];
            if (b && b->_started && b->IsActiveAndEnabled()) b->FixedUpdate();
        }
        Time::_fixedTime += fixed;
        ++s.fixedSteps;
        s.onFixedStep.Invoke();
        Time::_inFixedStep = false;
        RoutineRunner::Tick(true);
    }
    if (steps == kMaxFixedStepsPerFrame) s.accumulator = std::min<double>(s.accumulator, fixed);
}

void Runtime::ProcessDestroys() {
    auto& s = S();
    double now = Time::GameTimeAsDouble();
    if (!s.delayed.empty()) {
        for (auto& d : s.delayed)
            if (d.life->alive && d.due <= now && !d.object->_destroying) {
                d.object->OnDestroyRequested();
                d.object->_destroying = true;
                s.destroyQueue.push_back(d);
                d.life = nullptr;
            } else if (!d.life->alive) {
                d.life = nullptr;
            }
        std::erase_if(s.delayed, [](const DestroyEntry& d) { return !d.life; });
    }
    // OnDestroy callbacks may destroy more; keep going until the queue is empty.
    for (int round = 0; round < 64 && !s.destroyQueue.empty(); ++round) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& entry : queue) {
            if (!entry.life->alive) continue;
            if (auto* object = dynamic_cast<SceneObject*>(entry.object)) {
                SceneBuilder::TearDown(object);
                if (!entry.life->alive) continue;
                std::unique_ptr<SceneObject> owned = object->Detach();
                owned.reset();
            } else if (auto* component = dynamic_cast<Component*>(entry.object)) {
                if (auto* b = dynamic_cast<Behaviour*>(component)) {
                    RoutineRunner::StopAll(b);
                    if (b->_enabledCalled) {
                        b->_enabledCalled = false;
                        b->OnDisable();
                    }
                    if (b->_awoken) b->OnDestroy();
                }
                if (!entry.life->alive) continue;
                SceneObject* owner = component->GetSceneObject();
                if (!owner) continue;
                auto& list = owner->_components;
                auto it =
                    std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
                if (it != list.end()) {
                    std::unique_ptr<Component> doomed = std::move(*it);
                    list.erase(it);
                    doomed.reset();
                }
            }
        }
    }
}

void Runtime::RunFrame() {
    auto& s = S();
    // Stage: the clock.
    double dt;
    Clock::time_point frameStart = Clock::now();
    int fps = Application::EffectiveFrameRate();
    if (s.mode == ClockMode::Simulated || !s.hasLastFrame) {
        dt = 1.0 / fps;
    } else {
        dt = std::chrono::duration<double>(frameStart - s.lastFrame).count();
    }
    s.lastFrame = frameStart;
    s.hasLastFrame = true;
    dt = std::min<double>(dt, Time::MaximumDeltaTime());
    Time::_delta = dt;
    Time::_unscaledTime += dt;
    Time::_gameTime += dt * Time::TimeScale();
    ++Time::_frameCount;

    // Stage: input, scene loads, physics.
    s.onInput.Invoke();
    Input::BeginFrame();
    SceneManager::ProcessPendingLoads();
    StartPending();
    FixedSteps();
    StartPending();

    // Stage: game logic.
    for (size_t i = 0; i < s.behaviours.size(); ++i) {
        Behaviour* b = s.behaviours[i];
        if (b && b->_started && b->IsActiveAndEnabled()) b->Update();
    }
    RoutineRunner::Tick(false);
    Rx::Scheduler::Tick(Time::DeltaTime(), Time::UnscaledDeltaTime());
    Tween::TweenManager::Tick(Time::DeltaTime(), Time::UnscaledDeltaTime());
    {
        std::lock_guard lock(s.postMutex);
        s.running.swap(s.posted);
    }
    for (auto& fn : s.running)
        fn();
    s.running.clear();
    s.onServices.Invoke();
    for (size_t i = 0; i < s.behaviours.size(); ++i) {
        Behaviour* b = s.behaviours[i];
        if (b && b->_started && b->IsActiveAndEnabled()) b->LateUpdate();
    }

    // Stage: end of frame.
    ProcessDestroys();
    SceneManager::ProcessPendingUnloads();
    ProcessDestroys();
    if (s.needsCompact) {
        std::erase(s.behaviours, nullptr);
        for (size_t i = 0; i < s.behaviours.size(); ++i)
            s.behaviours[i]->_updateSlot = static_cast<int>(i);
        s.needsCompact = false;
    }
    s.onRender.Invoke();
    s.onFrameEnd.Invoke();

    // Stage: pacing.
    if (s.mode == ClockMode::Wall) {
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
    while (Time::UnscaledTimeAsDouble() < end && !Application::IsQuitRequested())
        RunFrame();
}

void Runtime::Run(const std::function<bool()>& keepRunning) {
    while (!Application::IsQuitRequested() && (!keepRunning || keepRunning()))
        RunFrame();
}

void Runtime::Reset() {
    auto& s = S();
    SceneManager::Reset();
    {
        std::lock_guard lock(s.postMutex);
        s.posted.clear();
    }
    RoutineRunner::Reset();
    Rx::Scheduler::Reset();
    Tween::TweenManager::KillAll();
    Input::Reset();
    s.destroyQueue.clear();
    s.delayed.clear();
    s.behaviours.clear();
    s.pendingStart.clear();
    s.needsCompact = false;
    s.accumulator = 0.0;
    s.fixedSteps = 0;
    s.hasLastFrame = false;
    Time::_delta = 0.0;
    Time::_gameTime = 0.0;
    Time::_unscaledTime = 0.0;
    Time::_fixedTime = 0.0;
    Time::_frameCount = 0;
    Time::_timeScale = 1.0f;
}

} // namespace Engine
