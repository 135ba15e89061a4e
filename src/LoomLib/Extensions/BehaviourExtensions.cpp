/*
 * Delays a callback by running it as a routine on a component. CallAfter rejects a missing or
 * inactive component with a log line and an empty handle, then hands the wait to DelayMethod.
 */
#include "LoomLib/Extensions/BehaviourExtensions.h"

#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"

namespace LoomLib::Extensions {

Engine::RoutineHandle BehaviourExtensions::CallAfter(Engine::Behaviour* self, float delay,
                                                     std::function<void()> action) {
    if (!self) {
        Engine::Debug::LogError("CallAfter: no component to run the call on; it is dropped");
        return {};
    }
    if (!self->GetSceneObject() || !self->GetSceneObject()->ActiveInHierarchy()) {
        Engine::Debug::LogError("CallAfter: " + self->Name() + " is inactive; the call is dropped");
        return {};
    }
    return self->StartRoutine(DelayMethod(delay, std::move(action)));
}

// The callback is taken by value so that the suspended routine owns it after the caller has
// returned.
Engine::Routine BehaviourExtensions::DelayMethod(float waitTime, std::function<void()> action) {
    co_await Engine::WaitForSeconds(waitTime);
    if (action) action();
}

} // namespace LoomLib::Extensions
