#pragma once

#include "Engine/Content/ComponentRegistry.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to an animator state: told when the animator enters and leaves it. Each animator
// makes its own instances, by the names its states list; register types from a .cpp with
// INKGUARD_REGISTER_STATE_MACHINE_BEHAVIOUR(Namespace::Type) (the name is the unqualified one).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(std::string_view name, Factory factory);
    // Nullptr when no type has that name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

namespace Detail {
template <class T> struct StateMachineBehaviourRegistration {
    explicit StateMachineBehaviourRegistration(std::string_view qualified) {
        auto pos = qualified.rfind("::");
        StateMachineBehaviour::Register(pos == std::string_view::npos ? qualified : qualified.substr(pos + 2),
                                        [] { return std::make_unique<T>(); });
    }
};
} // namespace Detail

} // namespace Engine

#define INKGUARD_REGISTER_STATE_MACHINE_BEHAVIOUR(Type)                                                      \
    static const ::Engine::Detail::StateMachineBehaviourRegistration<Type> INKGUARD_CONCAT(                  \
        g_stateMachineBehaviourRegistration_, __LINE__) {                                                    \
#Type                                                                                                \
    }
