#pragma once

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/Component.h"

#include <functional>
#include <string_view>

namespace Engine {

class SceneObject;

// Methods that animation frame events may call, by name. Register from a .cpp:
//   INKGUARD_REGISTER_ANIMATION_EVENT(App::Game::View::AnimationEventTrigger, OnFrameEvent);
// The method takes no arguments; it is found on the behaviours of the animated object through
// any base class it was registered for.
class AnimationEventRegistry {
public:
    // Calls the method on `component` when it is of the registered type; says whether it was.
    using Invoker = std::function<bool(Component*)>;
    static void Register(std::string_view function, Invoker invoker);
    // Calls `function` on every behaviour of `object` that has it, in component order; returns
    // how many were called. An event nobody receives logs an error once per name.
    static int Invoke(SceneObject* object, std::string_view function);
};

namespace Detail {
template <class T> struct AnimationEventRegistration {
    AnimationEventRegistration(std::string_view function, void (T::*method)()) {
        AnimationEventRegistry::Register(function, [method](Component* c) {
            auto* t = dynamic_cast<T*>(c);
            if (!t) return false;
            (t->*method)();
            return true;
        });
    }
};
} // namespace Detail

} // namespace Engine

#define INKGUARD_REGISTER_ANIMATION_EVENT(Type, Method)                                                      \
    static const ::Engine::Detail::AnimationEventRegistration<Type> INKGUARD_CONCAT(                         \
        g_animationEventRegistration_, __LINE__) {                                                           \
#Method, &Type::Method                                                                               \
    }
