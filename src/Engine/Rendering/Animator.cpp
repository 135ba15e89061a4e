/*
 * Runs a state machine in which each state plays one clip. Update enters a start state if there is
 * none, tries the transitions, advances the current clip so its events fire, then samples the
 * pose. Enter switches states and bumps _generation; code that calls hooks or events compares the
 * counter afterwards and gives up if a nested switch took over. _states and _runtime are parallel
 * lists, so they must keep the same order and size.
 */
#include "Engine/Rendering/Animator.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Time.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

INKGUARD_REGISTER_COMPONENT(Engine::Animator);

namespace Engine {

// Records and the state behaviour registry.

void AnimatorTransition::Fields(FieldVisitor& v) {
    v.Field("to", to);
    v.Field("trigger", trigger);
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
    v.Field("hasExitTime", hasExitTime);
    v.Field("exitTime", exitTime);
}

void AnimatorState::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("clip", clip);
    v.Field("loop", loop);
    v.Field("speed", speed);
    v.Field("cycleOffset", cycleOffset);
    v.Field("cycleOffsetParameter", cycleOffsetParameter);
    v.Field("transitions", transitions);
    v.Field("behaviours", behaviours);
}

void AnimatorParameter::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
}

namespace {
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
    return factories;
}
} // namespace

void StateMachineBehaviour::Register(std::string_view name, Factory factory) {
    Factories()[std::string(name)] = std::move(factory);
}

// Null for an unknown name, which Prepare reports and skips.
std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

// Animator.

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Prepare() {
    if (_prepared) return;
    // Play and Update also call this, as either may come before Awake. The flag keeps a second run
    // from adding every named behaviour again.
    _prepared = true;
    _runtime.resize(_states.size());
    for (size_t i = 0; i < _states.size(); ++i) {
        AnimatorState& s = _states[i];
        s.clip.Prepare();
        for (const auto& name : s.behaviours) {
            auto behaviour = StateMachineBehaviour::Create(name);
            if (!behaviour) {
                Debug::LogError("Animator '" + Name() + "': state '" + s.name +
                                "' names unknown behaviour '" + name + "'");
                continue;
            }
            _runtime[i].behaviours.push_back(std::move(behaviour));
        }
        // Faulty transitions are only reported here and stay in the list; TryTransitions passes
        // over them.
        for (const auto& t : s.transitions)
            if (Find(t.to) < 0 || !t.HasCondition())
                Debug::LogError(
                    "Animator '" + Name() + "': a transition of '" + s.name + "' to '" + t.to +
                    (Find(t.to) < 0 ? "' goes to no state" : "' has no condition and is never taken"));
    }
}

void Animator::AddState(AnimatorState state) {
    // Prepare may have run already, so the clip is sorted here too.
    state.clip.Prepare();
    _states.push_back(std::move(state));
    _runtime.resize(_states.size());
}

void Animator::AddAnyStateTransition(AnimatorTransition transition) {
    _anyStateTransitions.push_back(std::move(transition));
}

bool Animator::AddStateBehaviour(std::string_view state, std::shared_ptr<StateMachineBehaviour> behaviour) {
    int index = Find(state);
    if (index < 0 || !behaviour) return false;
    // Before Prepare has run there may be no runtime slot for the state yet.
    _runtime.resize(_states.size());
    _runtime[static_cast<size_t>(index)].behaviours.push_back(std::move(behaviour));
    return true;
}

// A trigger stays set until a transition uses it or ResetTrigger clears it; setting it twice
// counts as once.
void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) _triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(_triggers, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::SetFloat(std::string_view name, float value) {
    for (auto& p : _parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    // An unknown name becomes a new parameter, while reading one gives 0.
    _parameters.push_back({std::string(name), value});
}

float Animator::GetFloat(std::string_view name) const {
    for (const auto& p : _parameters)
        if (p.name == name) return p.value;
    return 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return _current >= 0 ? _states[static_cast<size_t>(_current)].name : none;
}

float Animator::Length() const {
    return _current >= 0 ? _states[static_cast<size_t>(_current)].clip.Length() : 0.0f;
}

AnimatorStateInfo Animator::Info(int state) const {
    if (state < 0) return {};
    const AnimatorState& s = _states[static_cast<size_t>(state)];
    float len = s.clip.Length();
    // Not wrapped: a looping 2 s clip after 5 s reports 2.5. A state other than the current one
    // reports 0.
    return {s.name, len, state == _current && len > 0.0f ? _elapsed / len : 0.0f};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Info(_current);
}

// Starts at the given share of the clip and ignores the state's cycle offset. Naming the current
// state restarts it, exit and enter hooks included.
void Animator::Play(std::string_view state, float normalizedTime) {
    Prepare();
    int index = Find(state);
    if (index < 0) {
        Debug::LogError("Animator '" + Name() + "': no state '" + std::string(state) + "'");
        return;
    }
    Enter(index, normalizedTime, false);
}

void Animator::Enter(int state, float normalizedTime, bool useOffset) {
    unsigned generation = ++_generation;
    if (_current >= 0) {
        AnimatorStateInfo old = Info(_current);
        // Copies: a hook may add behaviours.
        auto hooks = _runtime[static_cast<size_t>(_current)].behaviours;
        for (auto& b : hooks) {
            b->OnStateExit(*this, old);
            // The hook switched states itself, and that inner call has already finished the job;
            // going on would overwrite its choice.
            if (generation != _generation) return;
        }
    }
    _current = state;
    // Zeroed before the enter hooks so they see a normalized time of 0; the real start time is set
    // after them.
    _elapsed = 0.0f;
    StateRuntime& rt = _runtime[static_cast<size_t>(state)];
    const AnimatorState& s = _states[static_cast<size_t>(state)];
    // Paths are looked up on the first entry only, and later entries reuse the targets.
    if (!rt.bound) {
        s.clip.Bind(GetSceneObject(), rt.targets);
        rt.bound = true;
    }
    auto hooks = rt.behaviours;
    for (auto& b : hooks) {
        b->OnStateEnter(*this, Info(state));
        if (generation != _generation) return;
    }
    float offset = normalizedTime;
    if (useOffset) offset = s.cycleOffsetParameter.empty() ? s.cycleOffset : GetFloat(s.cycleOffsetParameter);
    // An offset of 0.25 on a 2 s clip starts at 0.5 s, and events before that point are not fired.
    // Negative or non-finite offsets start at 0.
    _elapsed = std::isfinite(offset) ? std::max(offset, 0.0f) * s.clip.Length() : 0.0f;
    SampleCurrent();
}

// Every condition that is set must hold together.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (!t.HasCondition()) return false;
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
    if (!t.parameter.empty()) {
        float v = GetFloat(t.parameter);
        // Written as a negated comparison so that a NaN parameter fails in both modes.
        if (t.mode == AnimatorConditionMode::Greater ? !(v > t.threshold) : !(v < t.threshold)) return false;
    }
    if (t.hasExitTime) {
        float len = Length();
        // Compared with the unwrapped time, so an exit time of 1.5 on a looping state means
        // halfway through its second round. A clip of no length counts as played once.
        float normalized = len > 0.0f ? _elapsed / len : 1.0f;
        if (normalized < t.exitTime) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    auto take = [this](const AnimatorTransition& t, bool fromAnyState) {
        int to = Find(t.to);
        // An any-state transition may not re-enter the current state, or one whose condition keeps
        // holding would restart it on every update. A state's own transition may lead back to
        // itself.
        if (to < 0 || (fromAnyState && to == _current) || !Holds(t)) return false;
        // Used up before Enter, so a hook that sets the trigger again keeps it for a later
        // transition.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        Enter(to, 0.0f, true);
        return true;
    };
    // These come before the state's own transitions; within each list the first that holds wins.
    for (const auto& t : _anyStateTransitions)
        if (take(t, true)) return true;
    if (_current < 0) return false;
    // Index, not reference: entering a state may add states.
    const auto& list = _states[static_cast<size_t>(_current)].transitions;
    for (size_t i = 0; i < list.size(); ++i)
        if (take(_states[static_cast<size_t>(_current)].transitions[i], false)) return true;
    return false;
}

void Animator::SampleCurrent() {
    if (_current < 0) return;
    const AnimatorState& s = _states[static_cast<size_t>(_current)];
    s.clip.Sample(_runtime[static_cast<size_t>(_current)].targets,
                  s.clip.SampleTime(_elapsed, s.loop ? WrapMode::Loop : WrapMode::ClampForever));
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("states", _states);
    v.Field("anyStateTransitions", _anyStateTransitions);
    v.Field("parameters", _parameters);
    v.Field("defaultState", _defaultState);
    v.Field("speed", _speed);
}

void Animator::Awake() {
    Prepare();
}

void Animator::Update() {
    Prepare();
    if (_current < 0 && !_states.empty()) {
        int start = _defaultState.empty() ? 0 : Find(_defaultState);
        if (start < 0) {
            Debug::LogError("Animator '" + Name() + "': no default state '" + _defaultState + "'");
            // Falls back to the first state and forgets the bad name, so the error is not
            // repeated.
            start = 0;
            _defaultState.clear();
        }
        // Entered before the transitions are tried, so one that already holds can leave the start
        // state in this same update.
        Enter(start, 0.0f, true);
    }
    TryTransitions();
    if (_current < 0 || IsBeingDestroyed()) return;

    const AnimatorState& s = _states[static_cast<size_t>(_current)];
    // Both speeds multiply and the sign is dropped: 0.5 and -2 play forwards at normal rate.
    float delta = Time::DeltaTime() * std::fabs(_speed * s.speed);
    unsigned generation = _generation;
    // The result is not needed, since neither mode reports an end; a finished clip holds its last
    // pose until a transition or Play moves on.
    s.clip.Advance(GetSceneObject(), _elapsed, delta, s.loop ? WrapMode::Loop : WrapMode::ClampForever);
    // An event that changed the state wins over this step.
    if (generation != _generation || IsBeingDestroyed()) return;
    // Keeps growing past the end of a clip that does not loop, which lets exit times above 1 be
    // reached.
    _elapsed += delta;
    SampleCurrent();
}

} // namespace Engine
