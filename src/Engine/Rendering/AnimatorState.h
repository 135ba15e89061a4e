#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Rendering/AnimationClip.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FieldVisitor;

enum class AnimatorConditionMode { Greater, Less };
template <> struct EnumTraits<AnimatorConditionMode> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Greater"}, {1, "Less"}}};
};

// A way out of a state. It is taken when every condition it has holds: the trigger is set (and is
// then used up), the float parameter compares with the threshold, the state has played exitTime
// of its length (0.5 is half way; past 1 counts later loops). One without any condition is never
// taken.
struct AnimatorTransition {
    std::string to;
    std::string trigger;
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Greater;
    float threshold = 0.0f;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    void Fields(FieldVisitor& v);
    bool HasCondition() const { return !trigger.empty() || !parameter.empty() || hasExitTime; }
};

// A clip the animator plays, with its ways out and the names of the state behaviours attached
// to it (StateMachineBehaviour types). A state starts at cycleOffset of its length, or at the
// value of the float parameter cycleOffsetParameter when one is named (read after the state
// behaviours' OnStateEnter, so they may set it).
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    bool loop = true; // else it holds its last pose
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    std::string cycleOffsetParameter;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> behaviours;
    void Fields(FieldVisitor& v);
};

struct AnimatorParameter {
    std::string name;
    float value = 0.0f;
    void Fields(FieldVisitor& v);
};

// The state an animator is in, as its state behaviours and callers see it.
struct AnimatorStateInfo {
    std::string_view name;
    float length = 0.0f;
    // Time over length, not wrapped (1.5 is half way through the second loop).
    float normalizedTime = 0.0f;
    bool IsName(std::string_view n) const { return name == n; }
};

} // namespace Engine
