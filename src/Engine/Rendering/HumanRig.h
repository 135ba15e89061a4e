#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

#include <array>
#include <cstdint>

namespace Engine {

class Transform;

enum class AvatarIKGoal : std::int32_t { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// A humanoid rig of named bones under its object ("Hips", "Spine", "Head", "LeftUpperArm",
// "LeftLowerArm", "LeftHand", "RightUpperArm", …, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", …).
// After the frame's animation (LateUpdate) it runs its inverse-kinematics pass: `OnAnimatorIK`
// lets its users set goals, then each limb with a weighted goal is bent by an analytic two-bone
// solve and the head is turned toward the look-at point. Goals last one pass.
class HumanRig final : public Behaviour {
public:
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    // Weights in [0, 1]; clamp 0 lets the head turn all the way, 1 not at all.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetLookAtPosition(Vector3 position);

    // The bone of that name under the object, or nullptr.
    Transform* GetBone(const char* name) const;

    Delegate<void()>& OnAnimatorIK() { return _onAnimatorIK; }
    // Runs the pass now (LateUpdate does this every frame).
    void Solve();

    void LateUpdate() override;

private:
    struct Goal {
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Vector3 position;
        Quaternion rotation;
    };
    void SolveLimb(AvatarIKGoal goal, const char* upper, const char* lower, const char* end);
    void SolveLookAt();

    Delegate<void()> _onAnimatorIK;
    std::array<Goal, 4> _goals{};
    float _lookWeight = 0.0f, _bodyWeight = 0.0f, _headWeight = 1.0f, _eyesWeight = 0.0f, _clampWeight = 0.5f;
    Vector3 _lookAt;
};

} // namespace Engine
