#pragma once

#include "Engine/Rendering/AnimatorState.h"
#include "Engine/Rendering/StateMachineBehaviour.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A small state machine of clips over its object and the children the tracks name. Each Update it
// takes at most one transition (any-state ones first, then the current state's, in order), then
// advances the current state's clip by Time::DeltaTime times both speeds, firing the frame events
// the playhead passes, and writes the pose. It starts in defaultState (the first state when
// empty) on its first Update. There is no blending: a transition switches at once.
class Animator : public Behaviour {
public:
    // Enters the state now (leaving the current one, even for the same state) at a fraction of
    // its length. An unknown name logs an error and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    // Stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Parameters need no declaring; an unknown one reads 0.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    bool HasState(std::string_view name) const { return Find(name) >= 0; }
    // Empty before the first state is entered.
    const std::string& CurrentStateName() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    // For building a state machine in code; states added after the first Update are usable too.
    void AddState(AnimatorState state);
    void AddAnyStateTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }
    // Attaches a behaviour to a state by name; false when there is no such state.
    bool AddStateBehaviour(std::string_view state, std::shared_ptr<StateMachineBehaviour> behaviour);
    // The first state behaviour of type T, on any state.
    template <class T> T* GetBehaviour() const {
        for (const auto& s : _runtime)
            for (const auto& b : s.behaviours)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    struct StateRuntime {
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
        std::vector<Ref<SceneObject>> targets;
        bool bound = false;
    };

    int Find(std::string_view name) const;
    void Prepare();
    void Enter(int state, float normalizedTime, bool useOffset);
    bool TryTransitions();
    bool Holds(const AnimatorTransition& t) const;
    float Length() const;
    AnimatorStateInfo Info(int state) const;
    void SampleCurrent();

    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyStateTransitions;
    std::vector<AnimatorParameter> _parameters;
    std::string _defaultState;
    float _speed = 1.0f;

    std::vector<StateRuntime> _runtime;
    std::vector<std::string> _triggers;
    int _current = -1;
    float _elapsed = 0.0f;
    bool _prepared = false;
    unsigned _generation = 0; // bumped by every state entry
};

} // namespace Engine
