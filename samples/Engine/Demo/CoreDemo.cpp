/*
 * Exercises the engine core from one component and logs progress with game-time stamps. Start
 * launches three independent strands that overlap in time: a scale tween on an instantiated
 * object, the Sequence routine, and a timer. The timer leads on to the scene work, where each step
 * begins in the completion callback of the one before: load, then unload, then the final count.
 */
#include "Engine/Demo/CoreDemo.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Rx/Timer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tween/TransformTweens.h"

#include <cstdio>

namespace Engine::Demo {

namespace {
// Times are padded to five characters, so 1.25 gives "[demo  1.25s] "; snprintf cuts a longer
// stamp to fit the buffer.
void Say(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[demo %5.2fs] ", Time::GameTime());
    Debug::Log(stamp + what);
}
} // namespace

void CoreDemo::Fields(FieldVisitor& v) {
    v.Field("_Template", _Template);
    v.Field("_AdditiveScene", _AdditiveScene);
    v.Field("_TimerSeconds", _TimerSeconds);
}

void CoreDemo::Start() {
    // Without a template the ball stays null and only the tween is left out.
    SceneObject* ball = _Template ? Instantiate(_Template, GetTransform()) : nullptr;
    Say(ball ? "instantiated '" + ball->Name() + "' from " + _Template->Path()
             : "no template to instantiate");
    if (ball) {
        // Two yoyo loops of 0.5 s each: one up to the target scale, one back.
        Tween::TransformTweens::Scale(ball->GetTransform(), 2.0f, 0.5f)
            .SetLoops(2, Tween::LoopType::Yoyo)
            .OnComplete([] { Say("tween finished: scaled up and back"); });
    }
    StartRoutine(Sequence());
    // The handler captures this, so AddTo ties the subscription to the component.
    Rx::Timer(_TimerSeconds)
        .Subscribe([this](const Rx::Unit&) {
            char line[160];
            std::snprintf(line, sizeof line, "timer fired after %.2f s; loading '%s' additively",
                          _TimerSeconds, _AdditiveScene.c_str());
            Say(line);
            SceneManager::LoadSceneAsync(_AdditiveScene, LoadSceneMode::Additive)
                ->OnCompleted([](AsyncOperation& op) {
                    if (!op.Error().empty()) return Say("additive load failed: " + op.Error());
                    Say("loaded '" + op.GetScene().Name() +
                        "'; scenes: " + std::to_string(SceneManager::SceneCount()));
                    Scene extra = op.GetScene();
                    SceneManager::UnloadSceneAsync(extra)->OnCompleted([](AsyncOperation&) {
                        Say("unloaded it; scenes: " + std::to_string(SceneManager::SceneCount()));
                    });
                });
        })
        .AddTo(this);
}

// Runs as a coroutine: each co_await hands control back to the engine until its condition is met.
Routine CoreDemo::Sequence() {
    Say("routine started");
    co_await NextFrame{};
    Say("routine: next frame (" + std::to_string(Time::FrameCount()) + ")");
    co_await WaitForSeconds(0.25f);
    Say("routine: waited 0.25 s of game time");
}

void CoreDemo::OnDestroy() {
    Say("demo ends");
}

INKGUARD_REGISTER_COMPONENT(Engine::Demo::CoreDemo);

} // namespace Engine::Demo
