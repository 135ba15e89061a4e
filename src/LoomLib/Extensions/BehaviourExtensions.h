#pragma once

#include "Engine/Runtime/Routine.h"
#include "Engine/Scene/Behaviour.h"

#include <functional>

namespace LoomLib::Extensions {

class BehaviourExtensions {
public:
    // Runs action once, delay seconds of game time from now, as a routine of self: it never runs
    // when self is destroyed or its object deactivated before then.
    static Engine::RoutineHandle CallAfter(Engine::Behaviour* self, float delay,
                                           std::function<void()> action);
    // Waits waitTime seconds of game time, then invokes action.
    static Engine::Routine DelayMethod(float waitTime, std::function<void()> action);
};

} // namespace LoomLib::Extensions
